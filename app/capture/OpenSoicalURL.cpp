#include "app/capture/OpenSoicalURL.h"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"

namespace {

// Publisher settings. PLACEHOLDERS: each is an address of the right kind that
// whoever publishes the app replaces with the maker's real page.
constexpr const char* kFacebookPage = "https://www.facebook.com/your-page";
constexpr const char* kYouTubeChannel = "https://www.youtube.com/@your-channel";
constexpr const char* kGooglePlayDeveloperPage =
    "https://play.google.com/store/apps/dev?id=your-developer-id";
constexpr const char* kAppStoreDeveloperPage =
    "https://apps.apple.com/developer/your-developer-name/id0000000000";
constexpr const char* kTwitterAccount = "https://twitter.com/your-account";
constexpr const char* kHomePage = "https://www.example.com/your-home-page";
constexpr const char* kInstagramAccount = "https://www.instagram.com/your-account/";

// The device hands the address to the system as it is, never through a shell.
void Open(const std::string& address) {
    pt::Engine::Current().device.OpenURL(address);
}

}  // namespace

OpenSoicalURL::OpenSoicalURL()
    : FaceLink(kFacebookPage),
      YouTubeLink(kYouTubeChannel),
      GooglePlayLink(kGooglePlayDeveloperPage),
      AppStoreLink(kAppStoreDeveloperPage),
      TwitterLink(kTwitterAccount),
      QMVLink(kHomePage),
      InstagramLink(kInstagramAccount) {}

void OpenSoicalURL::openFacebookURL() {
    Open(FaceLink);
}
void OpenSoicalURL::openYouTubeURL() {
    Open(YouTubeLink);
}
void OpenSoicalURL::openGooglePlayURL() {
    Open(GooglePlayLink);
}
void OpenSoicalURL::openAppStoreURL() {
    Open(AppStoreLink);
}
void OpenSoicalURL::openTwittersURL() {
    Open(TwitterLink);
}
void OpenSoicalURL::openQMVURL() {
    Open(QMVLink);
}
void OpenSoicalURL::openInstagramURL() {
    Open(InstagramLink);
}

void OpenSoicalURL::Describe(nlohmann::json& out) const {
    pt::WriteFields(*this, out);
}
