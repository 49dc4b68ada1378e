/*
 * Fills the advert notice with text in the interface language and asks for the first interstitial
 * when the scene starts. WarningLanguage remembers the language it last wrote and compares it on
 * each frame, so the strings are written again only after a change.
 */
#include "app/ads/AdvertWarning.h"

#include <nlohmann/json.hpp>

#include "app/ads/GoogleAdMobController.h"
#include "app/shell/Languages.h"
#include "app/shell/StartPtableApp.h"
#include "platform/core/Fields.h"

namespace ptable {

namespace {

constexpr const char* kTitleKey = "advert.title";
constexpr const char* kBodyKey = "advert.body";

}  // namespace

const std::string& AdvertNoticeTitle(int language) {
    return InterfaceText(language, kTitleKey);
}

const std::string& AdvertNoticeBody(int language) {
    return InterfaceText(language, kBodyKey);
}

void WarningLanguage::Start() {
    Apply();
}

void WarningLanguage::Update() {
    if (Language() != written_) Apply();
}

void WarningLanguage::Describe(nlohmann::json& out) const {
    pt::WriteFields(*this, out);
    out["language"] = written_;
}

int WarningLanguage::Language() const {
    const int id = app ? app->currentLangID : FallbackLanguage();
    // An id without a language becomes the fallback before Update compares it, so an unknown id
    // does not differ from written_ on every frame and cause endless rewriting.
    return FindLanguage(id) ? id : FallbackLanguage();
}

void WarningLanguage::Apply() {
    written_ = Language();
    pt::Use(*this, &WarningLanguage::title).text = AdvertNoticeTitle(written_);
    pt::Use(*this, &WarningLanguage::body).text = AdvertNoticeBody(written_);
}

void InterstitialAtStart::Start() {
    pt::Use(*this, &InterstitialAtStart::controller).RequestAndLoadInterstitialAd();
}

void InterstitialAtStart::Describe(nlohmann::json& out) const {
    pt::WriteFields(*this, out);
}

}  // namespace ptable
