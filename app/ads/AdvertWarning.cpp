#include "app/ads/AdvertWarning.h"

#include <nlohmann/json.hpp>

#include "app/ads/GoogleAdMobController.h"
#include "app/shell/StartPtableApp.h"
#include "platform/core/Describe.h"

namespace ptable {

namespace {

// The notice by language index. Arabic is written in logical order; the
// fixers on the two texts shape it.
struct WarningTexts {
    const char* title;
    const char* body;
};
constexpr WarningTexts kWarningTexts[3] = {
    {"إعلان", "يلي ذلك إعلان. شكرا لمساعدتك في إبقاء هذا التطبيق مجانيا!"},
    {"Advert", "An advert follows. Thank you for keeping this app free!"},
    {"Publicité",
     "Une publicité va suivre. Merci de nous aider à garder cette application "
     "gratuite !"},
};

}  // namespace

const char* AdvertNoticeTitle(int language) {
    return kWarningTexts[language].title;
}

const char* AdvertNoticeBody(int language) {
    return kWarningTexts[language].body;
}

void WarningLanguage::Start() {
    Apply();
}

void WarningLanguage::Update() {
    if (Language() != written_) Apply();
}

void WarningLanguage::Describe(nlohmann::json& out) const {
    out["app"] = pt::RefJson(app);
    out["title"] = pt::RefJson(title);
    out["body"] = pt::RefJson(body);
    out["language"] = written_;
}

int WarningLanguage::Language() const {
    int id = app ? app->currentLangID : 1;
    return id >= 0 && id < 3 ? id : 1;
}

void WarningLanguage::Apply() {
    written_ = Language();
    pt::Ref(title, "title").text = AdvertNoticeTitle(written_);
    pt::Ref(body, "body").text = AdvertNoticeBody(written_);
}

void InterstitialAtStart::Start() {
    pt::Ref(controller, "controller").RequestAndLoadInterstitialAd();
}

void InterstitialAtStart::Describe(nlohmann::json& out) const {
    out["controller"] = pt::RefJson(controller);
}

}  // namespace ptable
