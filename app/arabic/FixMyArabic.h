// FixMyArabic: shapes the Arabic text of the UI text on its own object for
// display, once at start and, while autoFix is on, on the first frame after
// other code changed it. Writers only ever write logical-order text.
#pragma once

#include <string>
#include <string_view>
#include <tuple>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/ui/Widgets.h"

class FixMyArabic : public pt::Component {
    PT_COMPONENT(FixMyArabic)
  public:
    // Start hook: takes the UI text of this object, then FixMe.
    void Start() override;
    // Per-frame hook: shapes again when the text differs from the last shaped one.
    void Update() override;
    // Shapes the text now, if it is Arabic.
    void FixMe();

    void Describe(nlohmann::json& out) const override;

    bool ShowTashkeel = true;
    bool UseHinduNumbers = true;
    bool autoFix = true;

    // The letter test, reachable by tests without a scene.
    static bool IsArabicText(std::string_view aText);

  private:
    bool IsArabic(const std::string& aText) const { return IsArabicText(aText); }

    pt::Text* textTarget = nullptr;
    // Unset until the first shaping: no value differs from every text.
    bool hasStratedValue_ = false;
    std::string StratedValue;

  public:
    // The members the scene dump shows and unset references are named by.
    static constexpr auto Fields() {
        return std::tuple{PT_FIELD(FixMyArabic, textTarget), PT_FIELD(FixMyArabic, ShowTashkeel),
                          PT_FIELD(FixMyArabic, UseHinduNumbers), PT_FIELD(FixMyArabic, autoFix)};
    }
};
