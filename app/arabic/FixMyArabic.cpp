#include "app/arabic/FixMyArabic.h"

#include <nlohmann/json.hpp>

#include "platform/arabic/ArabicShaper.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"

namespace {

// The letters that mark a text as Arabic, in the order they are tested. Waw
// and yeh with hamza and teh marbuta are deliberately not among them.
constexpr std::string_view kArabicLetters[] = {
    "\u0623", "\u0627", "\u0625", "\u0622", "\u0640", "\u0628", "\u062A", "\u062B", "\u062C",
    "\u062D", "\u062E", "\u062F", "\u0630", "\u0631", "\u0632", "\u0633", "\u0634", "\u0635",
    "\u0636", "\u0637", "\u0638", "\u0639", "\u063A", "\u0641", "\u0642", "\u0643", "\u0644",
    "\u0645", "\u0646", "\u0647", "\u0648", "\u064A", "\u0649", "\u0621",
};
static_assert(std::size(kArabicLetters) == 34);

}  // namespace

bool FixMyArabic::IsArabicText(std::string_view aText) {
    for (auto letter : kArabicLetters)
        if (aText.find(letter) != std::string_view::npos) return true;
    return false;
}

void FixMyArabic::Start() {
    textTarget = &GetObject().Require<pt::Text>();
    FixMe();
}

void FixMyArabic::Update() {
    if (!autoFix || !textTarget) return;
    if (!hasStratedValue_ || StratedValue != textTarget->text) FixMe();
}

void FixMyArabic::FixMe() {
    pt::Text& target = pt::Use(*this, &FixMyArabic::textTarget);
    const std::string current = target.text;
    // Text that is not Arabic leaves the stored value alone, so Update tests it again on each
    // frame while autoFix is on.
    if (!IsArabic(current)) return;
    pt::ShapeOptions options;
    options.keepVowelMarks = ShowTashkeel;
    options.arabicIndicDigits = UseHinduNumbers;
    target.text = pt::ShapeArabic(current, options);
    // The shaped text is stored, not the original; otherwise Update would see a difference on the
    // next frame and shape the output again.
    StratedValue = target.text;
    hasStratedValue_ = true;
}

void FixMyArabic::Describe(nlohmann::json& out) const {
    pt::WriteFields(*this, out);
    out["StratedValue"] = hasStratedValue_ ? nlohmann::json(StratedValue) : nlohmann::json(nullptr);
}
