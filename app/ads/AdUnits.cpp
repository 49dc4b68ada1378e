/*
 * Picks the advert unit identifier for a request by switching first on the running platform and
 * then on the advert kind, with the test flag choosing between the two units of each pair. It
 * keeps no state and reads its identifiers from iStaticVars.
 */
#include "app/ads/AdUnits.h"

#include "app/ads/iStaticVars.h"

namespace ptable {

std::string AdUnitFor(pt::AdKind kind, pt::RuntimePlatform platform, bool isTestAds) {
    using S = iStaticVars;
    switch (platform) {
        case pt::RuntimePlatform::Android:
            switch (kind) {
                case pt::AdKind::Banner:
                    // For example, Android with Banner and isTestAds false gives
                    // Id_Android_Banner_App.
                    return isTestAds ? S::Id_Android_Banner_Test : S::Id_Android_Banner_App;
                case pt::AdKind::Interstitial:
                    return isTestAds ? S::Id_Android_Interstitial_Test
                                     : S::Id_Android_Interstitial_App;
                case pt::AdKind::Rewarded:
                    return isTestAds ? S::Id_Android_ReVideo_Test : S::Id_Android_ReVideo_App;
            }
            break;
        case pt::RuntimePlatform::IPhone:
            switch (kind) {
                case pt::AdKind::Banner:
                    return isTestAds ? S::Id_iOS_Banner_Test : S::Id_iOS_Banner_App;
                case pt::AdKind::Interstitial:
                    return isTestAds ? S::Id_iOS_Interstitial_Test : S::Id_iOS_Interstitial_App;
                case pt::AdKind::Rewarded:
                    return isTestAds ? S::Id_iOS_ReVideo_Test : S::Id_iOS_ReVideo_App;
            }
            break;
        case pt::RuntimePlatform::Desktop:
            break;
    }
    // Desktop ends here. So does a platform or kind value that matches no case, because neither
    // switch has a default.
    return kUnusedAdUnit;
}

}  // namespace ptable
