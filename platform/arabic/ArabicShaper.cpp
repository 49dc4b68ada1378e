#include "platform/arabic/ArabicShaper.h"

#include <fribidi.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pt {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
// Marks an alef merged into its lam; above U+10FFFF, so no text can hold it.
constexpr FriBidiChar kMerged = 0xFFFFFFFF;

// Nonspacing marks of the Arabic block that are vowels or reading aids. The
// combining madda and hamzas (U+0653..U+0655, U+065F) are left out on purpose:
// in decomposed text they are half of a letter, and dropping them would turn
// alef with hamza into a bare alef.
bool IsVowelMark(char32_t c) {
    return (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x0652) ||
           (c >= 0x0656 && c <= 0x065E) || c == 0x0670 || (c >= 0x06D6 && c <= 0x06DC) ||
           (c >= 0x06DF && c <= 0x06E4) || c == 0x06E7 || c == 0x06E8 ||
           (c >= 0x06EA && c <= 0x06ED);
}

// Decodes one UTF-8 sequence starting at text[i] and advances i past it. An
// ill-formed sequence yields U+FFFD and consumes only its maximal well-formed
// prefix, so the byte that broke it starts the next sequence.
char32_t DecodeOne(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80) {
        return lead;
    }
    int trail = 0;
    unsigned char low = 0x80;  // range of the first trail byte; later ones are 80..BF
    unsigned char high = 0xBF;
    char32_t c = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        trail = 1;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        trail = 2;
        c = lead & 0x0F;
        if (lead == 0xE0) {
            low = 0xA0;  // overlong below
        } else if (lead == 0xED) {
            high = 0x9F;  // surrogates above
        }
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        trail = 3;
        c = lead & 0x07;
        if (lead == 0xF0) {
            low = 0x90;  // overlong below
        } else if (lead == 0xF4) {
            high = 0x8F;  // beyond U+10FFFF above
        }
    } else {
        return kReplacement;  // continuation byte, C0/C1 overlong lead or F5..FF
    }
    for (int k = 0; k < trail; ++k) {
        if (i >= text.size()) {
            return kReplacement;
        }
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < low || b > high) {
            return kReplacement;
        }
        c = (c << 6) | (b & 0x3F);
        ++i;
        low = 0x80;
        high = 0xBF;
    }
    return c;
}

// Writes c at p (room for 4 bytes) and returns the end.
char* EncodeUtf8(char32_t c, char* p) {
    if (c < 0x80) {
        *p++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *p++ = static_cast<char>(0xC0 | (c >> 6));
        *p++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *p++ = static_cast<char>(0xE0 | (c >> 12));
        *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *p++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *p++ = static_cast<char>(0xF0 | (c >> 18));
        *p++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *p++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return p;
}

// The lam-alef ligature for a joined lam (initial or medial form) and the
// final form of the alef it joins; 0 when the pair has none.
FriBidiChar LamAlefLigature(FriBidiChar lam, FriBidiChar alef) {
    const bool isolated = lam == 0xFEDF;  // initial lam: the ligature stands alone
    if (!isolated && lam != 0xFEE0) {
        return 0;
    }
    switch (alef) {
        case 0xFE82:  // alef with madda above
            return isolated ? 0xFEF5 : 0xFEF6;
        case 0xFE84:  // alef with hamza above
            return isolated ? 0xFEF7 : 0xFEF8;
        case 0xFE88:  // alef with hamza below
            return isolated ? 0xFEF9 : 0xFEFA;
        case 0xFE8E:  // alef
            return isolated ? 0xFEFB : 0xFEFC;
        default:
            return 0;
    }
}

// Per-character arrays of the line being shaped.
struct LineBuffers {
    std::vector<FriBidiChar> chars;
    std::vector<FriBidiCharType> types;
    std::vector<FriBidiBracketType> brackets;
    std::vector<FriBidiLevel> levels;
    std::vector<FriBidiArabicProp> joining;
};

// Replaces each lam that joins an alef by their ligature and drops the alef,
// compacting the arrays. FriBidi's own ligature pass would leave a U+FEFF
// filler where the alef was, and would miss the pair when a vowel mark sits on
// the lam; here the mark stays right after the ligature.
void FormLamAlef(LineBuffers& b) {
    const std::size_t n = b.chars.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (b.chars[i] == kMerged) {
            continue;
        }
        if (b.chars[i] == 0xFEDF || b.chars[i] == 0xFEE0) {
            std::size_t j = i + 1;
            while (j < n && FRIBIDI_IS_JOIN_SKIPPED(b.joining[j])) {
                ++j;
            }
            // The join bit tells an alef shaped here from a presentation
            // form that came in already shaped, which passes through.
            if (j < n && (b.joining[j] & FRIBIDI_MASK_JOINS_RIGHT) != 0) {
                if (const FriBidiChar lig = LamAlefLigature(b.chars[i], b.chars[j])) {
                    b.chars[i] = lig;
                    b.chars[j] = kMerged;
                }
            }
        }
        if (kept != i) {
            b.chars[kept] = b.chars[i];
            b.types[kept] = b.types[i];
            b.levels[kept] = b.levels[i];
        }
        ++kept;
    }
    b.chars.resize(kept);
    b.types.resize(kept);
    b.levels.resize(kept);
}

void ShapeLine(std::string_view line, const ShapeOptions& options, bool fastPath, LineBuffers& b,
               std::string& out) {
    b.chars.clear();
    bool plain = true;  // below U+0590 everything is left-to-right or neutral
    for (std::size_t i = 0; i < line.size();) {
        char32_t c = DecodeOne(line, i);
        if (!options.keepVowelMarks && IsVowelMark(c)) {
            continue;
        }
        if (options.arabicIndicDigits && c >= U'0' && c <= U'9') {
            c = 0x0660 + (c - U'0');
        }
        plain = plain && c < 0x0590;
        b.chars.push_back(c);
    }

    const auto emitChars = [&] {
        const std::size_t start = out.size();
        out.resize(start + 4 * b.chars.size());
        char* end = out.data() + start;
        for (const FriBidiChar c : b.chars) {
            end = EncodeUtf8(c, end);
        }
        out.resize(static_cast<std::size_t>(end - out.data()));
    };
    // A line with no right-to-left or Arabic character shapes to itself.
    if (plain || b.chars.size() > static_cast<std::size_t>(INT_MAX)) {
        emitChars();
        return;
    }

    const auto len = static_cast<FriBidiStrIndex>(b.chars.size());
    b.types.resize(b.chars.size());
    b.brackets.resize(b.chars.size());
    b.levels.resize(b.chars.size());
    b.joining.resize(b.chars.size());
    fribidi_get_bidi_types(b.chars.data(), len, b.types.data());

    FriBidiParType direction = FRIBIDI_PAR_LTR;
    // Right-to-left letters, marks and spaces only (an Arabic name, a
    // category): the whole line is one right-to-left run at level 1, which
    // is what the full algorithm finds for it. Marks take the letter before
    // them, spaces the letters around them, trailing spaces the paragraph's.
    bool onlyRightToLeft = fastPath;
    for (const FriBidiCharType t : b.types) {
        if (t == FRIBIDI_TYPE_RTL || t == FRIBIDI_TYPE_AL)
            direction = FRIBIDI_PAR_RTL;
        else if (t != FRIBIDI_TYPE_NSM && t != FRIBIDI_TYPE_WS)
            onlyRightToLeft = false;
    }
    if (onlyRightToLeft && direction == FRIBIDI_PAR_RTL) {
        std::fill(b.levels.begin(), b.levels.end(), FriBidiLevel{1});
    } else {
        fribidi_get_bracket_types(b.chars.data(), len, b.types.data(), b.brackets.data());
        if (fribidi_get_par_embedding_levels_ex(b.types.data(), b.brackets.data(), len, &direction,
                                                b.levels.data()) == 0) {
            emitChars();  // FriBidi ran out of memory: show the letters unshaped
            return;
        }
    }

    fribidi_get_joining_types(b.chars.data(), len, b.joining.data());
    fribidi_join_arabic(b.types.data(), len, b.levels.data(), b.joining.data());
    // Only neutrals such as brackets have mirror images, and such a line
    // holds none.
    const FriBidiFlags mirroring = onlyRightToLeft ? 0 : FRIBIDI_FLAG_SHAPE_MIRRORING;
    fribidi_shape(mirroring | FRIBIDI_FLAG_SHAPE_ARAB_PRES, b.levels.data(), len, b.joining.data(),
                  b.chars.data());
    FormLamAlef(b);

    if (onlyRightToLeft && direction == FRIBIDI_PAR_RTL) {
        // One run at level 1: each letter with the marks after it keeps
        // that order, and the whole line turns around.
        auto& c = b.chars;
        for (std::size_t i = c.size(); i-- > 0;) {
            if (b.types[i] != FRIBIDI_TYPE_NSM) continue;
            const std::size_t last = i;
            while (i > 0 && b.types[i - 1] == FRIBIDI_TYPE_NSM) --i;
            if (i > 0) --i;  // the letter the marks sit on
            std::reverse(c.begin() + static_cast<std::ptrdiff_t>(i),
                         c.begin() + static_cast<std::ptrdiff_t>(last) + 1);
        }
        std::reverse(c.begin(), c.end());
        emitChars();
        return;
    }

    // Keeping each mark after its base lets a left-to-right drawer place it.
    // On failure (out of memory) the shaped letters are shown as they are.
    const FriBidiLevel maxLevel = fribidi_reorder_line(
        FRIBIDI_FLAG_REORDER_NSM, b.types.data(), static_cast<FriBidiStrIndex>(b.chars.size()), 0,
        direction, b.levels.data(), b.chars.data(), nullptr);
    static_cast<void>(maxLevel);
    emitChars();
}

std::string Shape(std::string_view utf8LogicalText, const ShapeOptions& options, bool fastPath) {
    std::string out;
    out.reserve(utf8LogicalText.size() + utf8LogicalText.size() / 2);
    // Kept per thread so that shaping a short label every frame costs no
    // allocation once the buffers have grown to the longest line seen.
    thread_local LineBuffers buffers;
    std::size_t start = 0;
    // A line feed byte can only be a line feed: it is never part of a
    // multi-byte sequence, so splitting before decoding is safe.
    while (true) {
        const std::size_t end = utf8LogicalText.find('\n', start);
        std::string_view line = utf8LogicalText.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        const bool carriageReturn = !line.empty() && line.back() == '\r';
        if (carriageReturn) {
            line.remove_suffix(1);
        }
        ShapeLine(line, options, fastPath, buffers, out);
        if (carriageReturn) {
            out += '\r';
        }
        if (end == std::string_view::npos) {
            break;
        }
        out += '\n';
        start = end + 1;
    }
    return out;
}

}  // namespace

std::string ShapeArabic(std::string_view utf8LogicalText, const ShapeOptions& options) {
    return Shape(utf8LogicalText, options, true);
}

std::string ShapeArabicWithFullBidi(std::string_view utf8LogicalText, const ShapeOptions& options) {
    return Shape(utf8LogicalText, options, false);
}

}  // namespace pt
