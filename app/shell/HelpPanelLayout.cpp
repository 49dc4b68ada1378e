/*
 * Fits the help panel and its rows to the screen during layout, and keeps copied pictures current.
 * PlaceSelf sets the panel's height from its parent's, and PlaceChildren divides the height it is
 * given among the rows through HelpRow. The copying component works apart from this, once per
 * Update.
 */
#include "app/shell/HelpPanelLayout.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/shell/ScreenPlan.h"
#include "platform/core/Fields.h"

namespace ptable {

float HelpPanelHeight(float screenHeight) {
    const ScreenPlan& plan = PlanFor(ScreenShape::Landscape);
    const float room = screenHeight - plan.underTopBar - plan.overlayBottom;
    return std::min(plan.helpPanel.sizeDelta.y, std::max(room, 0.0f));
}

HelpRowPlacement HelpRow(int i, float panelHeight, int rows) {
    // A panel 374 units high with ten rows gives (374 - 60 - 14) / 10 = 30 a row; a taller one
    // stops at 40.
    const float pitch =
        std::clamp((panelHeight - kHelpRowTop - kHelpRowBottomPadding) / static_cast<float>(rows),
                   1.0f, kHelpRowPitch);
    const float icon = std::min(kHelpRowIcon, pitch - kHelpRowIconGap);
    const float top = kHelpRowTop + pitch * static_cast<float>(i);
    const float centre = top + icon / 2;
    // At pitch 40 the first icon's centre is at 77 and its text starts at 64. At pitch 30 the icon
    // shrinks to 24 with its centre at 72, and 59 would rise out of the row, so the text starts at
    // the row's top, 60.
    const float textTop = std::max(top, centre - kHelpRowTextRise);
    return {pt::RectPlacement::At({0, 1}, {kHelpRowIconCentreX, -centre}, {icon, icon}),
            // Stretched across the panel between the icon column and the right margin.
            {{0, 1},
             {1, 1},
             {0, 1},
             {kHelpRowTextLeft, -textTop},
             {-(kHelpRowTextLeft + kHelpRowTextRight), top + pitch - textTop}}};
}

void HelpRowsLayout::PlaceSelf(pt::RectTransform& own, const pt::LayoutContext& context) {
    // Dividing by the scale gives the canvas units that the plan and the row metrics use.
    own.sizeDelta.y = HelpPanelHeight(context.parent.h / context.scale);
}

void HelpRowsLayout::PlaceChildren(pt::Object&, const pt::Rect& rect,
                                   const pt::LayoutContext& context) {
    const float height = rect.h / context.scale;
    for (size_t i = 0; i < icons.size() && i < texts.size(); ++i) {
        const HelpRowPlacement row = HelpRow(
            static_cast<int>(i), height, static_cast<int>(std::max(icons.size(), texts.size())));
        icons[i]->leftToRight = row.icon;
        texts[i]->leftToRight = row.text;
    }
}

void HelpRowsLayout::Describe(nlohmann::json& out) const {
    out["icons"] = icons.size();
    out["texts"] = texts.size();
}

void SamePictureAs::Update() {
    if (source) GetObject().Require<pt::Image>().sprite = source->sprite;
}

void SamePictureAs::Describe(nlohmann::json& out) const {
    pt::WriteFields(*this, out);
}

}  // namespace ptable
