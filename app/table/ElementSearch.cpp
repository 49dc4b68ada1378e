/*
 * Finds elements by comparing a folded query with folded symbols and names, byte for byte. Both
 * sides go through FoldForSearch, which decodes UTF-8, folds each code point and joins blanks, so
 * a change to the folding reaches query and table alike. SearchElements gives each element its
 * best rank and sorts by it. The folded table is built at the first search that gets past the
 * empty-query check and is shared by later ones.
 */
#include "app/table/ElementSearch.h"

#include <algorithm>
#include <array>
#include <utility>

#include "app/atom/ElementTables.h"

namespace ptable {

namespace {

// Reads one code point; false at an invalid sequence, which is skipped a byte at a time.
bool NextCodePoint(std::string_view s, size_t& i, char32_t& cp) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    size_t len = b < 0x80           ? 1
                 : (b >> 5) == 0x6  ? 2
                 : (b >> 4) == 0xE  ? 3
                 : (b >> 3) == 0x1E ? 4
                                    : 0;
    if (len == 0 || i + len > s.size()) {
        ++i;
        return false;
    }
    // The mask keeps the lead byte's payload: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    // For C3 A9 that leaves 3, and the loop makes (3 << 6) | 0x29 = 0xE9.
    cp = len == 1 ? b : b & (0x7F >> len);
    for (size_t k = 1; k < len; ++k) {
        unsigned char c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) {
            // Steps over the lead byte alone, since the byte that broke the sequence may start a
            // character: in C3 41 the C3 is dropped and the A is read next.
            ++i;
            return false;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    i += len;
    return true;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Latin-1 letters U+00C0 to U+00FF without their accents, lower case; null keeps the
// character (the multiplication and division signs), "ss" and "th" are spelled out.
// clang-format off
constexpr std::array<const char*, 64> kLatin1Letters = {
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",   // U+00C0
    "d", "n", "o", "o", "o", "o", "o", nullptr, "o", "u", "u", "u", "u", "y", "th", "ss",  // U+00D0
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",   // U+00E0
    "d", "n", "o", "o", "o", "o", "o", nullptr, "o", "u", "u", "u", "u", "y", "th", "y",  // U+00F0
};
// clang-format on

// Base letters of Latin Extended-A, U+0100 to U+017F, one a code point;
// '1' stands for "ij" and '2' for "oe".
constexpr std::string_view kExtendedABase =
    "aaaaaa"
    "cccccccc"
    "dddd"
    "eeeeeeeeee"
    "gggggggg"
    "hhhh"
    "iiiiiiiiii"
    "11"
    "jj"
    "kkk"
    "llllllllll"
    "nnnnnnn"
    "nn"
    "oooooo"
    "22"
    "rrrrrr"
    "ssssssss"
    "tttttt"
    "uuuuuuuuuuuu"
    "ww"
    "yyy"
    "zzzzzz"
    "s";
static_assert(kExtendedABase.size() == 0x80, "one base letter per code point");

// Folds one code point; appends nothing for what the search ignores.
void Fold(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        char c = static_cast<char>(cp);
        out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        return;
    }
    if (cp >= 0xC0 && cp <= 0xFF) {
        if (const char* base = kLatin1Letters[cp - 0xC0])
            out += base;
        else
            AppendUtf8(out, cp);
        return;
    }
    if (cp >= 0x100 && cp <= 0x17F) {
        char base = kExtendedABase[cp - 0x100];
        // Digits can serve as markers because no base letter is a digit; U+0153 finds '2' and
        // becomes "oe".
        out += base == '1' ? "ij" : base == '2' ? "oe" : std::string(1, base);
        return;
    }
    // Combining accents (decomposed input) and Arabic vowel marks, tatweel.
    if ((cp >= 0x300 && cp <= 0x36F) || (cp >= 0x64B && cp <= 0x65F) || cp == 0x670 || cp == 0x640)
        return;
    switch (cp) {
        case 0x622:  // alef with madda
        case 0x623:  // alef with hamza above
        case 0x625:  // alef with hamza below
        case 0x671:  // alef wasla
            return AppendUtf8(out, 0x627);
        case 0x624:  // waw with hamza
            return AppendUtf8(out, 0x648);
        case 0x626:  // yeh with hamza
        case 0x649:  // alef maksura
            return AppendUtf8(out, 0x64A);
        case 0x621:  // hamza on its own
            return;
        default:
            break;
    }
    // Both ranges of Arabic digits become ASCII, so that U+0663 turns into '3' and can match an
    // atomic number.
    if (cp >= 0x660 && cp <= 0x669) return void(out += static_cast<char>('0' + (cp - 0x660)));
    if (cp >= 0x6F0 && cp <= 0x6F9) return void(out += static_cast<char>('0' + (cp - 0x6F0)));
    AppendUtf8(out, cp);
}

// The hyphen counts as a blank, so the parts of a hyphenated name are words that can be found
// separately.
bool IsBlank(char32_t cp) {
    return cp == ' ' || cp == '\t' || cp == '\n' || cp == '\r' || cp == 0xA0 || cp == 0x200B ||
           cp == '-';
}

bool AllDigits(const std::string& s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The views point into the caller's text, which must outlive them. The loop runs one step past the
// end to close the last word.
std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> out;
    size_t start = 0;
    for (size_t i = 0; i <= s.size(); ++i) {
        if (i == s.size() || s[i] == ' ') {
            if (i > start) out.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    }
    return out;
}

// The order is the ranking, best first: std::min and the final sort rely on it, and kNoMatch must
// stay last.
enum Rank { kNumber, kSymbol, kWholeWord, kWordStart, kNoMatch };

// The query must not be empty, or it would match every name. The test on the whole name catches
// queries of several words, which no single word can equal: "ab c" ranks as a word start in "ab
// cd".
Rank NameRank(const std::string& name, const std::string& query) {
    Rank best = kNoMatch;
    if (name.rfind(query, 0) == 0) best = name == query ? kWholeWord : kWordStart;
    for (std::string_view w : Words(name)) {
        if (w == query) return kWholeWord;
        if (w.substr(0, query.size()) == query) best = std::min(best, kWordStart);
    }
    return best;
}

struct FoldedElement {
    std::string symbol;
    std::array<std::string, kLanguageCount> names;
};

// The static local is filled once, on first use. Row r belongs to atomic number r + 1; column 3 of
// the source table is read as the symbol.
const std::array<FoldedElement, kElementCount>& FoldedElements() {
    static const auto table = [] {
        std::array<FoldedElement, kElementCount> t;
        for (size_t r = 0; r < kElementCount; ++r) {
            t[r].symbol = FoldForSearch(kElementsNames[r][3]);
            for (size_t l = 0; l < kLanguageCount; ++l)
                t[r].names[l] = FoldForSearch(kElementsNames[r][l]);
        }
        return t;
    }();
    return table;
}

}  // namespace

std::string FoldForSearch(std::string_view text) {
    std::string out;
    bool pendingBlank = false;
    for (size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        if (!NextCodePoint(text, i, cp)) continue;
        if (IsBlank(cp)) {
            // A blank is only noted here and written before the next character, so a run of blanks
            // becomes one and leading blanks leave nothing.
            pendingBlank = !out.empty();
            continue;
        }
        if (pendingBlank) out += ' ';
        pendingBlank = false;
        Fold(cp, out);
    }
    return out;
}

std::vector<int> SearchElements(std::string_view query) {
    std::string q = FoldForSearch(query);
    if (q.empty()) return {};
    std::vector<std::pair<Rank, int>> found;
    const auto& elements = FoldedElements();
    for (size_t r = 0; r < kElementCount; ++r) {
        int z = static_cast<int>(r) + 1;
        Rank rank = kNoMatch;
        // Compared as text, so "8" matches atomic number 8 but "08" does not, and a very long
        // number cannot overflow.
        if (AllDigits(q) && q == std::to_string(z))
            rank = kNumber;
        else if (q == elements[r].symbol)
            rank = kSymbol;
        for (const auto& name : elements[r].names) rank = std::min(rank, NameRank(name, q));
        if (rank != kNoMatch) found.emplace_back(rank, z);
    }
    // Pairs compare by rank first and then by atomic number, and each element was added at most
    // once, so the result has no duplicates.
    std::sort(found.begin(), found.end());
    std::vector<int> out;
    for (auto& f : found) out.push_back(f.second);
    return out;
}

}  // namespace ptable
