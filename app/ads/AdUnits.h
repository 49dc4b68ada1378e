// Which unit identifier a request uses: by running platform, advert kind and
// whether test adverts are on. Decided at the moment of each request.
#pragma once

#include <string>

#include "platform/ads/AdTypes.h"
#include "platform/core/Device.h"

namespace ptable {

// What every request uses on a platform that shows no adverts.
inline constexpr const char* kUnusedAdUnit = "unused";

std::string AdUnitFor(pt::AdKind kind, pt::RuntimePlatform platform, bool isTestAds);

}  // namespace ptable
