/*
 * Checks the element tables for consistency by walking parallel arrays that share one row index,
 * where row r describes the element of atomic number r + 1. Numbers are compared across tables, so
 * the shell counts must agree with the atomic number and with the digits stored as text for sound.
 * Texts are checked by pattern, script, uniqueness and membership in a category list kept in the
 * test. The first and last rows and a few chosen cells are pinned to exact values, which catches
 * errors that still look consistent.
 */
#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/atom/ElementTables.h"

namespace ptable {
namespace {

// The ten categories, kept here apart from the element rows so a row whose
// clip name and texts come from different categories cannot go unnoticed.
struct Category {
    // The clip is matched against column 0 of the sound table, and the three texts against columns
    // 4, 5 and 6 of the names table.
    std::string_view clip, arabic, english, french;
};
constexpr std::array<Category, 10> kCategories = {{
    {"Typ001", "اللافلزات", "Diatomic nonmetal", "Nonmétal diatomique"},
    {"Typ002", "الغازات النبيلة", "Noble gas", "Gaz rare"},
    {"Typ003", "الفلزات القلوية", "Alkali metal", "Alkali metal"},
    {"Typ004", "الفلزات القلوية الترابية", "Alkaline earth metal", "Métal alcalino-terreux"},
    {"Typ005", "أشباه الفلزات", "Metalloid", "Métalloïde"},
    {"Typ006", "الهالوجينات", "Halogens", "Halogens"},
    {"Typ007", "الفلزات الضعيفة", "Post-\u200btransition metal", "Métaux post-transition"},
    {"Typ008", "الفلزات الانتقالية", "Transition metal", "Métal de transition"},
    {"Typ009", "اللانثينيدات", "Lanthanides", "Lanthanides"},
    {"Typ010", "الأكتينيدات", "Actinides", "Actinides"},
}};

// Gives both the zero-based row and the atomic number, so a failure for iron reads "row 25
// (Z=26)".
std::string Row(std::size_t row) {
    return "row " + std::to_string(row) + " (Z=" + std::to_string(row + 1) + ")";
}

// Code points of a UTF-8 string, or nothing when the bytes are not valid UTF-8.
std::optional<std::u32string> DecodeUtf8(std::string_view text) {
    // The lead byte tells how many continuation bytes follow, and each of those adds six bits. For
    // example E2 80 8B gives 2, then 0x80, then 0x200B.
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        if ((lead & 0xE0) == 0xC0) {
            extra = 1;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
        } else if (lead >= 0x80) {
            // What is left at 0x80 or above is a continuation byte with no lead, or F8 and up,
            // which starts no sequence.
            return std::nullopt;
        }
        // Rejects a sequence cut off by the end of the text before the inner loop can read past
        // it. Since i is below size, the subtraction cannot wrap.
        if (text.size() - i <= extra) return std::nullopt;
        // The shift leaves only the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two
        // or three extra bytes.
        char32_t cp = extra == 0 ? lead : lead & (0x7F >> (extra + 1));
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (next & 0x3F);
        }
        out.push_back(cp);
        i += 1 + extra;
    }
    return out;
}

// Empty or undecodable text counts as not Arabic. The range is the basic Arabic block, so letters
// stored in their shaped presentation forms fail as well.
bool IsArabicText(std::string_view text) {
    const auto cps = DecodeUtf8(text);
    if (!cps || cps->empty()) return false;
    for (char32_t cp : *cps) {
        if (cp != U' ' && (cp < 0x0600 || cp > 0x06FF)) return false;
    }
    return true;
}

// A neutral atom has as many electrons as protons, so a mistyped shell count shows up as a wrong
// sum.
TEST(ElementTablesTest, ShellCountsAddUpToTheAtomicNumber) {
    for (std::size_t r = 0; r < kElementCount; ++r) {
        int sum = 0;
        for (std::int32_t count : kElectronShells[r]) sum += count;
        EXPECT_EQ(sum, static_cast<int>(r + 1)) << Row(r);
    }
}

// Comparing neighbours is enough: in 2 0 1 the last shell follows an empty one and fails.
TEST(ElementTablesTest, NoOccupiedShellFollowsAnEmptyOne) {
    for (std::size_t r = 0; r < kElementCount; ++r) {
        for (std::size_t s = 1; s < kShellCount; ++s) {
            if (kElectronShells[r][s - 1] == 0) {
                EXPECT_EQ(kElectronShells[r][s], 0) << Row(r) << ", shell " << s + 1;
            }
        }
    }
}

// The atom model builds its rings from the last row, so every other row must
// fit inside it.
TEST(ElementTablesTest, NoShellExceedsTheRingCapacity) {
    const auto& capacity = kElectronShells[kElementCount - 1];
    for (std::size_t r = 0; r < kElementCount; ++r) {
        for (std::size_t s = 0; s < kShellCount; ++s) {
            // A negative count could cancel an excess elsewhere and still pass the sum test, so it
            // is ruled out here.
            EXPECT_GE(kElectronShells[r][s], 0) << Row(r) << ", shell " << s + 1;
            EXPECT_LE(kElectronShells[r][s], capacity[s]) << Row(r) << ", shell " << s + 1;
        }
    }
}

// The sound table repeats the numbers as text: neutrons, protons and electrons in columns 2 to 4,
// shells from column 5. Comparing strings rather than values also rejects padding such as "08".
TEST(ElementTablesTest, SoundNumbersMatchTheNumericTables) {
    for (std::size_t r = 0; r < kElementCount; ++r) {
        const auto& sound = kArabicTextForSound[r];
        const std::string z = std::to_string(r + 1);
        EXPECT_EQ(sound[2], std::to_string(kNeutrons[r])) << Row(r) << ", neutrons";
        EXPECT_EQ(sound[3], z) << Row(r) << ", protons";
        EXPECT_EQ(sound[4], z) << Row(r) << ", electrons";
        for (std::size_t s = 0; s < kShellCount; ++s) {
            EXPECT_EQ(sound[5 + s], std::to_string(kElectronShells[r][s]))
                << Row(r) << ", shell " << s + 1;
        }
    }
}

TEST(ElementTablesTest, AtomicWeightIsDigitsWithAtMostOneDecimal) {
    // The whole text must match, so "55.8" and "227" pass while "55.85", "55." and "0.9" fail.
    const std::regex weight("[1-9][0-9]*(\\.[0-9])?");
    for (std::size_t r = 0; r < kElementCount; ++r) {
        const std::string text(kArabicTextForSound[r][1]);
        EXPECT_TRUE(std::regex_match(text, weight)) << Row(r) << ", weight \"" << text << "\"";
    }
}

TEST(ElementTablesTest, CategoryClipAndTextsComeFromOneCategory) {
    for (std::size_t r = 0; r < kElementCount; ++r) {
        const std::string_view clip = kArabicTextForSound[r][0];
        // Stays null when no category has this clip. Otherwise it points into the constant array,
        // so it remains valid after the loop.
        const Category* category = nullptr;
        for (const Category& c : kCategories) {
            if (c.clip == clip) category = &c;
        }
        // This has to be an ASSERT because the lines below dereference the pointer. It ends the
        // test at the first unknown clip, leaving later rows unchecked.
        ASSERT_NE(category, nullptr) << Row(r) << ", unknown category clip \"" << clip << "\"";
        EXPECT_EQ(kElementsNames[r][4], category->arabic) << Row(r) << ", " << clip;
        EXPECT_EQ(kElementsNames[r][5], category->english) << Row(r) << ", " << clip;
        EXPECT_EQ(kElementsNames[r][6], category->french) << Row(r) << ", " << clip;
    }
}

// A row pasted twice or shifted by one shows up as a duplicate.
TEST(ElementTablesTest, NamesAndSymbolsAreDistinct) {
    // Only the three names and the symbol must be unique; the columns from 4 on hold categories,
    // which many elements share. The set starts afresh for each column, since a name may be
    // spelled alike in two languages.
    for (std::size_t column = 0; column < 4; ++column) {
        std::set<std::string_view> seen;
        for (std::size_t r = 0; r < kElementCount; ++r) {
            EXPECT_TRUE(seen.insert(kElementsNames[r][column]).second)
                << Row(r) << ", column " << column << " repeats \"" << kElementsNames[r][column]
                << "\"";
        }
    }
}

// Catches swapped columns and broken bytes: Arabic columns hold Arabic letters,
// English names and symbols plain ASCII letters, and every text is valid UTF-8.
TEST(ElementTablesTest, ColumnsHoldTextOfTheirLanguage) {
    // One capital and at most one small letter, so a full name placed in the symbol column fails.
    const std::regex symbol("[A-Z][a-z]?");
    const std::regex englishName("[A-Z][a-z]+");
    for (std::size_t r = 0; r < kElementCount; ++r) {
        const auto& names = kElementsNames[r];
        EXPECT_TRUE(IsArabicText(names[0])) << Row(r) << ", Arabic name \"" << names[0] << "\"";
        EXPECT_TRUE(IsArabicText(names[4])) << Row(r) << ", Arabic category \"" << names[4] << "\"";
        EXPECT_TRUE(std::regex_match(std::string(names[1]), englishName))
            << Row(r) << ", English name \"" << names[1] << "\"";
        EXPECT_TRUE(std::regex_match(std::string(names[3]), symbol))
            << Row(r) << ", symbol \"" << names[3] << "\"";
        // French texts may carry accents and the English category may hold a zero-width space, so
        // for those columns the test asks only that the bytes decode.
        for (std::size_t column = 0; column < kNameColumns; ++column) {
            EXPECT_TRUE(DecodeUtf8(names[column]).has_value()) << Row(r) << ", column " << column;
        }
    }
    for (const auto& particle : kPartsNames) {
        EXPECT_TRUE(IsArabicText(particle[0])) << "particle \"" << particle[0] << "\"";
    }
}

TEST(ElementTablesTest, HydrogenIsTheFirstRow) {
    using Names = std::array<std::string_view, kNameColumns>;
    using Sound = std::array<std::string_view, kSoundColumns>;
    using Shells = std::array<std::int32_t, kShellCount>;
    // The extra parentheses keep the commas inside the braces from being read as macro arguments.
    EXPECT_EQ(kElementsNames[0], (Names{"هيدروجين", "Hydrogen", "Hydrogène", "H", "اللافلزات",
                                        "Diatomic nonmetal", "Nonmétal diatomique"}));
    EXPECT_EQ(kElectronShells[0], (Shells{1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(kNeutrons[0], 0);
    EXPECT_EQ(kArabicTextForSound[0],
              (Sound{"Typ001", "1", "0", "1", "1", "1", "0", "0", "0", "0", "0", "0"}));
}

// The last row doubles as the ring capacity used above, so a change here would loosen or tighten
// that test too. The neutron count follows from the weight: 294 - 118 = 176.
TEST(ElementTablesTest, OganessonIsTheLastRowAndTheRingCapacity) {
    const std::size_t last = kElementCount - 1;
    EXPECT_EQ(kElementsNames[last][3], "Og");
    EXPECT_EQ(kElectronShells[last],
              (std::array<std::int32_t, kShellCount>{2, 8, 18, 32, 32, 18, 8}));
    EXPECT_EQ(kArabicTextForSound[last][0], "Typ002");
    EXPECT_EQ(kElementsNames[last][6], "Gaz rare");
    EXPECT_EQ(kArabicTextForSound[last][1], "294");
    EXPECT_EQ(kNeutrons[last], 176);
}

// Single cells whose text is easy to "correct" by mistake.
TEST(ElementTablesTest, NamesReadExactlyAsListed) {
    struct Cell {
        const char* what;
        std::string_view got;
        std::string_view expected;
    };
    // Rows are atomic number minus one: iron 26 is row 25, silver 47 is row 46, lead 82 is row 81.
    // The expected texts are what the table stores, not what a dictionary would give.
    const std::vector<Cell> cells = {
        {"iron, French name", kElementsNames[25][2], "Le fer"},
        {"iron, French category", kElementsNames[25][6], "Métal de transition"},
        {"iron, Arabic name", kElementsNames[25][0], "حديد"},
        {"iron, Arabic category", kElementsNames[25][4], "الفلزات الانتقالية"},
        {"lithium, French name", kElementsNames[2][2], "Lithium"},
        {"lithium, French category", kElementsNames[2][6], "Alkali metal"},
        {"lead, French name", kElementsNames[81][2], "Conduire"},
        {"silver, French name", kElementsNames[46][2], "argent"},
        {"protons, Arabic", kPartsNames[0][0], "البروتونات"},
        {"protons, French", kPartsNames[0][2], "Protons"},
        {"neutrons, French", kPartsNames[1][2], "Neutrons"},
        {"electrons, French", kPartsNames[2][2], "Electrons"},
    };
    for (const Cell& cell : cells) {
        EXPECT_EQ(cell.got, cell.expected) << cell.what;
    }
}

// The zero-width space after the hyphen is part of the stored text.
TEST(ElementTablesTest, PostTransitionCategoryKeepsItsZeroWidthSpace) {
    // Row 12 is aluminium, atomic number 13, standing in for its whole category.
    const std::string_view category = kElementsNames[12][5];
    // The space is spelled as its three bytes so that it is visible here. The hex escape ends by
    // itself at the "t", which is not a hex digit.
    EXPECT_EQ(category, "Post-\xE2\x80\x8Btransition metal");
    const auto codePoints = DecodeUtf8(category);
    ASSERT_TRUE(codePoints.has_value());
    // Five code points for "Post-", one for the space and sixteen for "transition metal" make 22,
    // though the text takes 24 bytes.
    EXPECT_EQ(codePoints->size(), 22u);
    EXPECT_EQ(codePoints->find(U'\u200B'), 5u);
}

}  // namespace
}  // namespace ptable
