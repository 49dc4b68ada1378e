// The interface languages and this project's interface texts. Both come from
// content/: the language table (languages.tsv), one row per language in the
// order of the language index (currentLangID), and one strings file per
// language (strings/<code>.tsv), compiled in by the build. A language is
// added there, not here.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace ptable {

struct Language {
    const char* code;   // the system language code that names it: "ar"
    bool rightToLeft;   // its texts are aligned right
    bool fromSystem;    // a system language of this code selects it at start
    bool singleClip;    // with Robot_Sound on, narrated by the one English clip
    const char* label;  // the language button's label: "AR"
    pt::Color plate;    // the language button's plate
};

// Every language, in index order.
std::span<const Language> Languages();
// The language of an index; null for an index that names none.
const Language* FindLanguage(int index);
// The index of a language code; -1 when no language has it.
int LanguageIndex(std::string_view code);
// Reading side of an index: only a known right-to-left language reads from
// the right.
bool IsRightToLeft(int index);

// The language a text falls back to where an index names none.
inline constexpr const char* kFallbackLanguageCode = "en";
int FallbackLanguage();

// One of this project's interface texts in the language of `index` (the
// fallback language's where the index names none), as stored: plain Unicode,
// Arabic in logical order for the fixer to shape. An unknown key is a fault
// in the caller and throws.
const std::string& InterfaceText(int index, std::string_view key);

}  // namespace ptable
