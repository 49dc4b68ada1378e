// OpenSoicalURL: the link buttons' component. Each operation hands one of the
// maker's web addresses, unchanged, to the system to open outside the app.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/core/Component.h"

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
};
