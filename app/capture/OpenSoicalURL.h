// OpenSoicalURL: the link buttons' component. Each operation hands one of the
// maker's web addresses, unchanged, to the system to open outside the app.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <tuple>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

class OpenSoicalURL : public pt::Component {
    PT_COMPONENT(OpenSoicalURL)
  public:
    OpenSoicalURL();
    void Describe(nlohmann::json& out) const override;

    // Bound to the link buttons in the scene; the same address on every platform.
    void openFacebookURL();
    void openYouTubeURL();
    void openGooglePlayURL();
    void openAppStoreURL();
    void openTwittersURL();
    void openQMVURL();
    void openInstagramURL();

  private:
    std::string FaceLink;
    std::string YouTubeLink;
    std::string GooglePlayLink;
    std::string AppStoreLink;
    std::string TwitterLink;
    std::string QMVLink;
    std::string InstagramLink;

  public:
    // The members the scene dump shows and unset references are named by.
    static constexpr auto Fields() {
        return std::tuple{
            PT_FIELD(OpenSoicalURL, FaceLink),       PT_FIELD(OpenSoicalURL, YouTubeLink),
            PT_FIELD(OpenSoicalURL, GooglePlayLink), PT_FIELD(OpenSoicalURL, AppStoreLink),
            PT_FIELD(OpenSoicalURL, TwitterLink),    PT_FIELD(OpenSoicalURL, QMVLink),
            PT_FIELD(OpenSoicalURL, InstagramLink)};
    }
};
