// The help panel's own layout: its height on the screen it is on, and its ten
// rows of picture and text.
#pragma once

#include <tuple>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/ui/Placement.h"
#include "platform/ui/Widgets.h"

namespace ptable {

// Row metrics, in canvas units.
inline constexpr int kHelpRows = 10;
inline constexpr float kHelpRowTop = 60;
inline constexpr float kHelpRowBottomPadding = 14;
inline constexpr float kHelpRowPitch = 40;  // at most; a lower panel packs the rows closer
inline constexpr float kHelpRowIcon = 34;
inline constexpr float kHelpRowIconGap = 6;
inline constexpr float kHelpRowIconCentreX = 46;
inline constexpr float kHelpRowTextLeft = 84;
inline constexpr float kHelpRowTextRight = 28;
// A one-line text's top this far above the icon's centre sits level with it.
inline constexpr float kHelpRowTextRise = 13;

// The panel's height on a screen of `screenHeight` canvas units: from under
// the top bar down to above the track title, no taller than on the
// reference screen.
float HelpPanelHeight(float screenHeight);

// Row i's icon and text placements for left-to-right reading, in a panel
// `panelHeight` canvas units tall that holds `rows` rows (the ten help texts,
// and any the app adds after them).
struct HelpRowPlacement {
    pt::RectPlacement icon;
    pt::RectPlacement text;
};
HelpRowPlacement HelpRow(int i, float panelHeight, int rows = kHelpRows);

// Fits the help panel between the top bar and the track name of whatever
// screen it is on, and spreads the ten rows over its height. Each row's icon
// and text keep the side their reading direction gives them: the rows write
// the left-to-right placement that the icon's and text's
// ReadingSidePlacement mirror for Arabic. In every layout pass.
class HelpRowsLayout : public pt::LayoutController {
    PT_COMPONENT(HelpRowsLayout)
  public:
    std::vector<pt::ReadingSidePlacement*> icons, texts;

    void PlaceSelf(pt::RectTransform& own, const pt::LayoutContext& context) override;
    void PlaceChildren(pt::Object&, const pt::Rect& rect,
                       const pt::LayoutContext& context) override;
    void Describe(nlohmann::json& out) const override;
};

// Shows the picture another image shows right now: a help row's icon is the
// current picture of the button it explains (the language button says AR in
// Arabic, the drag button "off" while dragging is off). Every frame while the
// help panel shows.
class SamePictureAs : public pt::Component {
    PT_COMPONENT(SamePictureAs)
  public:
    const pt::Image* source = nullptr;
    void Update() override;
    void Describe(nlohmann::json& out) const override;

  public:
    // The members the scene dump shows and unset references are named by.
    static constexpr auto Fields() { return std::tuple{PT_FIELD(SamePictureAs, source)}; }
};

}  // namespace ptable
