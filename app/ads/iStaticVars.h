// iStaticVars: the advertising switches, the banner's place and size, and the
// advert unit identifiers, read by name from anywhere. The app never writes
// them; tests flip the switches to reach the other paths.
#pragma once

#include <string>

#include "platform/ads/AdTypes.h"

class iStaticVars {
  public:
    iStaticVars() = delete;

    // True: test-device configuration at start and test units for every request.
    static inline bool IsTestAds = false;
    // True: the banner is requested as soon as the SDK has initialised.
    static inline bool AutoShowAdsBanner = true;
    // True: opening an element runs the advert interlude.
    static inline bool ShowAds = true;
    static inline pt::AdPosition BannerAdPosition = pt::AdPosition::Bottom;
    static inline pt::AdSize BannerAdSize = pt::AdSize::SmartBanner;

    // Unit identifiers are public (every advert request carries them), so they
    // live here in plain sight rather than in a secret store.
    // placeholder: the publisher's own unit
    static inline const std::string Id_Android_Banner_App =
        "ca-app-pub-0000000000000000/0000000001";
    // placeholder: the publisher's own unit
    static inline const std::string Id_iOS_Banner_App = "ca-app-pub-0000000000000000/0000000002";
    // placeholder: the publisher's own unit
    static inline const std::string Id_Android_Interstitial_App =
        "ca-app-pub-0000000000000000/0000000003";
    // placeholder: the publisher's own unit
    static inline const std::string Id_iOS_Interstitial_App =
        "ca-app-pub-0000000000000000/0000000004";
    // placeholder: the publisher's own unit
    static inline const std::string Id_Android_ReVideo_App =
        "ca-app-pub-0000000000000000/0000000005";
    // placeholder: the publisher's own unit
    static inline const std::string Id_iOS_ReVideo_App = "ca-app-pub-0000000000000000/0000000006";

    // The network's published test units.
    static inline const std::string Id_Android_Banner_Test =
        "ca-app-pub-3940256099942544/6300978111";
    static inline const std::string Id_iOS_Banner_Test = "ca-app-pub-3940256099942544/2934735716";
    static inline const std::string Id_Android_Interstitial_Test =
        "ca-app-pub-3940256099942544/1033173712";
    static inline const std::string Id_iOS_Interstitial_Test =
        "ca-app-pub-3940256099942544/4411468910";
    static inline const std::string Id_Android_ReVideo_Test =
        "ca-app-pub-3940256099942544/5224354917";
    static inline const std::string Id_iOS_ReVideo_Test = "ca-app-pub-3940256099942544/1712485313";
};
