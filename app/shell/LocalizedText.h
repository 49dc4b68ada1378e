// A UI text that shows one of this project's interface texts in the current
// language, aligned to its reading side; a FixMyArabic beside it shapes the
// Arabic. Rewritten only when the language changes.
#pragma once

#include <string>
#include <tuple>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/ui/Widgets.h"

class StartPtableApp;

namespace ptable {

class LocalizedText : public pt::Component {
    PT_COMPONENT(LocalizedText)
  public:
    StartPtableApp* app = nullptr;  // its currentLangID is the language
    std::string key;                // of the strings files
    pt::TextAnchor leftToRight = pt::TextAnchor::UpperLeft;
    pt::TextAnchor rightToLeft = pt::TextAnchor::UpperRight;

    // Every frame while shown: one comparison unless the language changed.
    void Update() override;
    void Describe(nlohmann::json& out) const override;

  private:
    int shownLanguage_ = -1;

  public:
    // The members the scene dump shows and unset references are named by.
    static constexpr auto Fields() {
        return std::tuple{PT_FIELD(LocalizedText, app), PT_FIELD(LocalizedText, key)};
    }
};

}  // namespace ptable
