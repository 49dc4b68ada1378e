#include "platform/core/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace pt {

std::string ShortestFloatTextByPrintf(float v) {
    if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    // The fewest significant digits that read back as v: correctly rounded,
    // so also the closest such text.
    char sci[32];
    int digits = 1;
    for (; digits < 9; ++digits) {
        std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(v));
        if (std::strtof(sci, nullptr) == v) break;
    }
    std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(v));

    // sci is [-]d[.ddd]e(+|-)XX: rebuild the same digits in fixed notation.
    std::string s(sci);
    std::string sign = s[0] == '-' ? "-" : "";
    size_t e = s.find('e');
    std::string mantissa = s.substr(sign.size(), e - sign.size());
    int exponent = std::atoi(s.c_str() + e + 1);
    std::string ds;
    for (char c : mantissa)
        if (c != '.') ds += c;
    std::string fixed;
    const int n = static_cast<int>(ds.size());
    if (exponent >= n - 1) {
        // A whole number is written with all its exact digits, as %.0f does;
        // only its length counts in the choice.
        char whole[64];
        std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(std::fabs(v)));
        fixed = whole;
    } else if (exponent >= 0) {
        fixed = ds.substr(0, static_cast<size_t>(exponent + 1)) + "." +
                ds.substr(static_cast<size_t>(exponent + 1));
    } else {
        fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + ds;
    }
    fixed = sign + fixed;
    return fixed.size() <= s.size() ? fixed : s;
}

std::string ShortestFloatText(float v) {
#if defined(__cpp_lib_to_chars)
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
#else
    return ShortestFloatTextByPrintf(v);
#endif
}

}  // namespace pt
