/*
 * Turns a number's text into clip paths in the order they are to be heard. NumberClips splits the
 * text at its first point and passes each part through HundredsRule, which may append a hundreds
 * clip and shorten the part in place; NumberClips then appends what is left. WholeNumber checks a
 * part before it is used, so a malformed one throws and no partial list is returned.
 */
#include "app/narration/NumberClips.h"

#include <charconv>
#include <stdexcept>

#include "platform/core/Log.h"

namespace ptable {

namespace {

constexpr const char* kHasDot = "str.Contains('.')";
constexpr const char* kNoDot = "str NOT Contains('.')";
constexpr const char* kHundreds = "SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS: ";
constexpr const char* kWeAdd = "We Add";
constexpr const char* kNumbers = "Numbers/";
constexpr const char* kDecimalPoint = "Words/Wor011";

long long WholeNumber(const std::string& digits) {
    long long value = 0;
    const char* end = digits.data() + digits.size();
    auto r = std::from_chars(digits.data(), end, value);
    // from_chars accepts a leading minus, so signs are refused separately; trailing characters and
    // values too big for long long throw too, while leading zeros pass.
    if (digits.empty() || r.ec != std::errc() || r.ptr != end || digits[0] == '-' ||
        digits[0] == '+')
        throw std::invalid_argument("not a number in the element table: '" + digits + "'");
    return value;
}

// From 100 up, a leading 1 or 2 becomes its own hundreds clip and leaves the
// remainder with its leading zero; any other leading digit leaves the part whole.
void HundredsRule(std::string& part, const std::string& prefix, std::vector<std::string>& out) {
    // Throws on an empty part, so part[0] below exists; "008" counts as 8 and stays "008".
    if (WholeNumber(part) < 100) return;
    if (part[0] == '1') {
        out.push_back(prefix + kNumbers + "100");
        part.erase(0, 1);
    } else if (part[0] == '2') {
        out.push_back(prefix + kNumbers + "200");
        part.erase(0, 1);
    }
}

}  // namespace

std::vector<std::string> NumberClips(const std::string& str, const std::string& PrefixPath) {
    std::vector<std::string> out;
    std::string whole = str;
    std::string decimal;
    const size_t dot = str.find('.');
    const bool hasDecimal = dot != std::string::npos;
    if (hasDecimal) {
        pt::Log::Write(kHasDot);
        // Without a second point the count below wraps to a huge value, and substr stops at the
        // end of the text.
        whole = str.substr(0, dot);
        // Only the first part after the point counts, as a split at "." gives it.
        decimal = str.substr(dot + 1, str.find('.', dot + 1) - dot - 1);
    } else {
        pt::Log::Write(kNoDot);
    }
    pt::Log::Write(std::string(kHundreds) + (WholeNumber(whole) >= 100 ? "True" : "False"));
    HundredsRule(whole, PrefixPath, out);
    out.push_back(PrefixPath + kNumbers + whole);
    pt::Log::Write(kWeAdd + PrefixPath + kNumbers + whole);
    if (!hasDecimal) return out;
    out.push_back(PrefixPath + kDecimalPoint);
    // A decimal part "125" gives Numbers/100 here, then Numbers/25 below.
    HundredsRule(decimal, PrefixPath, out);
    pt::Log::Write(kWeAdd + PrefixPath + kNumbers + decimal);
    out.push_back(PrefixPath + kNumbers + decimal);
    return out;
}

}  // namespace ptable
