/*
 * Polls the interface language each frame and rewrites the sibling text only when the resolved
 * index differs from the last one shown.
 */
#include "app/shell/LocalizedText.h"

#include <nlohmann/json.hpp>

#include "app/shell/Languages.h"
#include "app/shell/StartPtableApp.h"
#include "platform/core/Describe.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"

namespace ptable {

void LocalizedText::Update() {
    int language = app ? app->currentLangID : FallbackLanguage();
    // Resolved before the comparison: an index of -1 would otherwise equal the initial
    // shownLanguage_ and leave the text unwritten.
    if (!FindLanguage(language)) language = FallbackLanguage();
    if (language == shownLanguage_) return;
    shownLanguage_ = language;
    auto& text = GetObject().Require<pt::Text>();
    text.text = InterfaceText(language, key);
    text.alignment = IsRightToLeft(language) ? rightToLeft : leftToRight;
}

void LocalizedText::Describe(nlohmann::json& out) const {
    pt::WriteFields(*this, out);
    out["language"] = shownLanguage_;
}

}  // namespace ptable
