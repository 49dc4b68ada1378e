/*
 * Translates the controller's status line by looking its English wording up among known keys and
 * writing the matching string in the current language. Update keeps the last line and language it
 * handled and does nothing while both are unchanged.
 */
#include "app/ads/StatusInLanguage.h"

#include <nlohmann/json.hpp>

#include "app/shell/Languages.h"
#include "app/shell/StartPtableApp.h"
#include "platform/core/Fields.h"

namespace ptable {

std::optional<std::string> StatusLineKey(const std::string& line) {
    // The English strings are the controller's own lines, so the keys are found by them.
    for (const char* key :
         {"status.init_complete", "status.requesting_banner", "status.requesting_interstitial",
          "status.requesting_rewarded", "status.interstitial_not_ready",
          "status.interstitial_missing", "status.rewarded_not_ready"})
        if (InterfaceText(LanguageIndex("en"), key) == line) return key;
    return std::nullopt;
}

}  // namespace ptable

void StatusInLanguage::Update() {
    const std::string& line = pt::Use(*this, &StatusInLanguage::source).text;
    const int language = app ? app->currentLangID : ptable::FallbackLanguage();
    if (line == writtenFrom_ && language == writtenLanguage_) return;
    writtenFrom_ = line;
    writtenLanguage_ = language;
    const auto key = ptable::StatusLineKey(line);
    // A line without a key is copied unchanged, so an unfamiliar status still reaches the user.
    pt::Use(*this, &StatusInLanguage::shown).text =
        key ? ptable::InterfaceText(language, *key) : line;
}

void StatusInLanguage::Describe(nlohmann::json& out) const {
    pt::WriteFields(*this, out);
}
