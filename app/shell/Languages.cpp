/*
 * Answers questions about languages and interface texts from two tables built from included row
 * files. A language's position in the first table is the index these functions take and return,
 * and every text row lists its texts in that same order. FindLanguage does the range check for the
 * others, so an unknown index reads left to right and gets the fallback language's texts.
 */
#include "app/shell/Languages.h"

#include <array>
#include <stdexcept>
#include <utility>
#include <vector>

namespace ptable {

namespace {

constexpr Language kLanguages[] = {
#include "app/LanguageRows.inc"
};
constexpr std::size_t kLanguageCount = std::size(kLanguages);

struct StringRow {
    const char* key;
    // Each row needs a text for every language: an entry left out would be a null pointer, which
    // cannot become a std::string.
    std::array<const char*, kLanguageCount> texts;
};
const StringRow kStrings[] = {
#include "app/StringRows.inc"
};

}  // namespace

std::span<const Language> Languages() {
    return kLanguages;
}

const Language* FindLanguage(int index) {
    return index >= 0 && static_cast<std::size_t>(index) < kLanguageCount ? &kLanguages[index]
                                                                          : nullptr;
}

int LanguageIndex(std::string_view code) {
    for (std::size_t i = 0; i < kLanguageCount; ++i)
        if (code == kLanguages[i].code) return static_cast<int>(i);
    // Callers can pass this on as it is, since FindLanguage turns it into null.
    return -1;
}

bool IsRightToLeft(int index) {
    const Language* language = FindLanguage(index);
    return language && language->rightToLeft;
}

int FallbackLanguage() {
    static const int index = LanguageIndex(kFallbackLanguageCode);
    return index;
}

const std::string& InterfaceText(int index, std::string_view key) {
    // Made into strings once, so callers can keep references.
    static const auto table = [] {
        // Split by language, so a lookup searches one language's pairs only.
        std::array<std::vector<std::pair<std::string, std::string>>, kLanguageCount> t;
        for (const StringRow& row : kStrings)
            for (std::size_t i = 0; i < kLanguageCount; ++i)
                t[i].emplace_back(row.key, row.texts[i]);
        return t;
    }();
    const std::size_t language =
        static_cast<std::size_t>(FindLanguage(index) ? index : FallbackLanguage());
    for (const auto& [k, text] : table[language])
        if (k == key) return text;
    // An unknown key throws whatever the language; only an unknown index falls back.
    throw std::out_of_range("no interface text " + std::string(key));
}

}  // namespace ptable
