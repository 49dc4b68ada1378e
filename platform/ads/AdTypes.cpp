/*
 * Turns the advert enums and sizes into text for display or logs, fills the two builders and
 * checks the form of a unit identifier. The builder setters change a private value and return the
 * builder itself, so calls chain until Build copies the result out; a builder can go on being used
 * after that. Ad::LoadAd runs the identifier check and fails the load when it returns false.
 */
#include "platform/ads/AdTypes.h"

#include <cctype>
#include <string_view>

namespace pt {

const char* AdPositionName(AdPosition p) {
    switch (p) {
        case AdPosition::Top:
            return "Top";
        case AdPosition::Bottom:
            return "Bottom";
        case AdPosition::TopLeft:
            return "TopLeft";
        case AdPosition::TopRight:
            return "TopRight";
        case AdPosition::BottomLeft:
            return "BottomLeft";
        case AdPosition::BottomRight:
            return "BottomRight";
        case AdPosition::Center:
            return "Center";
    }
    return "Bottom";
}

// Compares width, height and fullWidth exactly, so 320 x 50 with fullWidth set is "Custom", not
// "Banner".
const char* AdSizeName(const AdSize& s) {
    if (s == AdSize::SmartBanner) return "SmartBanner";
    if (s == AdSize::Banner) return "Banner";
    if (s == AdSize::MediumRectangle) return "MediumRectangle";
    return "Custom";
}

const char* TagName(TagForChildDirectedTreatment t) {
    switch (t) {
        case TagForChildDirectedTreatment::Unspecified:
            return "unspecified";
        case TagForChildDirectedTreatment::True:
            return "true";
        case TagForChildDirectedTreatment::False:
            return "false";
    }
    return "unspecified";
}

RequestConfiguration::Builder& RequestConfiguration::Builder::SetTagForChildDirectedTreatment(
    TagForChildDirectedTreatment tag) {
    config_.tagForChildDirectedTreatment = tag;
    return *this;
}

// Replaces the whole list, unlike AddTestDevice below, which appends.
RequestConfiguration::Builder& RequestConfiguration::Builder::SetTestDeviceIds(
    std::vector<std::string> ids) {
    config_.testDeviceIds = std::move(ids);
    return *this;
}

AdRequest::Builder& AdRequest::Builder::AddTestDevice(std::string deviceId) {
    request_.testDevices.push_back(std::move(deviceId));
    return *this;
}

AdRequest::Builder& AdRequest::Builder::AddKeyword(std::string keyword) {
    request_.keywords.push_back(std::move(keyword));
    return *this;
}

AdRequest::Builder& AdRequest::Builder::TagForChildDirectedTreatment(bool childDirected) {
    request_.tagForChildDirectedTreatment = childDirected;
    return *this;
}

// A key given twice keeps the later value.
AdRequest::Builder& AdRequest::Builder::AddExtra(std::string key, std::string value) {
    request_.extras[std::move(key)] = std::move(value);
    return *this;
}

bool IsAdUnitIdOfNetworkForm(const std::string& id) {
    static constexpr std::string_view kPrefix = "ca-app-pub-";
    constexpr size_t kAccountDigits = 16, kUnitDigits = 10;
    // 11 + 16 + 1 + 10 = 38 characters. Checking the length first keeps the indexing below in
    // range: the slash is at 27 and the unit digits at 28 to 37.
    if (id.size() != kPrefix.size() + kAccountDigits + 1 + kUnitDigits) return false;
    if (id.compare(0, kPrefix.size(), kPrefix) != 0) return false;
    auto digits = [&](size_t from, size_t count) {
        // isdigit is undefined for negative values, which a plain char may hold, hence the cast.
        for (size_t i = from; i < from + count; ++i)
            if (!std::isdigit(static_cast<unsigned char>(id[i]))) return false;
        return true;
    };
    size_t slash = kPrefix.size() + kAccountDigits;
    return digits(kPrefix.size(), kAccountDigits) && id[slash] == '/' &&
           digits(slash + 1, kUnitDigits);
}

}  // namespace pt
