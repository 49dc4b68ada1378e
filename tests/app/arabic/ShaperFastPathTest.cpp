// Lines of right-to-left letters, marks and spaces skip FriBidi's level
// passes. On every text the app shapes (element tables, interface strings,
// narration texts) and on the edge cases of that rule, the result must be
// byte for byte what the whole algorithm gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/atom/ElementTables.h"
#include "platform/arabic/ArabicShaper.h"

namespace {

namespace fs = std::filesystem;

// The second column onwards of every line of the tab-separated files under `dir`.
void AddTsvTexts(const fs::path& dir, std::vector<std::string>& out) {
    ASSERT_TRUE(fs::is_directory(dir)) << dir;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() != ".tsv") continue;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            auto tab = line.find('\t');
            if (tab != std::string::npos) out.push_back(line.substr(tab + 1));
        }
    }
}

std::vector<std::string> AppTexts() {
    std::vector<std::string> texts;
    for (const auto& row : ptable::kElementsNames)
        for (std::string_view cell : row) texts.emplace_back(cell);
    // PTABLE_TEST_DATA is <source>/tests/app/arabic/data.
    const fs::path root =
        fs::path(PTABLE_TEST_DATA).parent_path().parent_path().parent_path().parent_path();
    AddTsvTexts(root / "content" / "strings", texts);
    AddTsvTexts(root / "content" / "narration", texts);
    return texts;
}

TEST(ShaperFastPath, EveryTextOfTheAppShapesAsTheWholeAlgorithmShapesIt) {
    const auto texts = AppTexts();
    ASSERT_GT(texts.size(), 1000u);  // the tables and files were found
    for (bool marks : {false, true})
        for (bool digits : {false, true}) {
            pt::ShapeOptions o;
            o.keepVowelMarks = marks;
            o.arabicIndicDigits = digits;
            for (const std::string& t : texts)
                ASSERT_EQ(pt::ShapeArabic(t, o), pt::ShapeArabicWithFullBidi(t, o))
                    << "text: " << t << ", marks " << marks << ", digits " << digits;
        }
}

TEST(ShaperFastPath, EdgesOfTheRuleShapeAsTheWholeAlgorithmShapesThem) {
    const char* cases[] = {
        "حديد",                // letters only
        " حديد",               // a leading space
        "حديد  ",              // trailing spaces
        "  ",                  // spaces only, no letter
        "\u064Eحديد",          // a mark before any letter
        "مَاءٌ بَارِدٌ",            // marks and a space
        "لا إله",              // lam-alef ligatures
        "שלום עולם",           // Hebrew letters
        "حديد 26",             // digits: the whole algorithm
        "(حديد)",              // brackets: the whole algorithm
        "حديد, Fe",            // Latin and punctuation: the whole algorithm
        "حديد\tنحاس",          // a tab: the whole algorithm
        "حديد\nنحاس \r\n Fe",  // lines shaped one by one
        "\xD8",                // broken UTF-8
    };
    for (const char* c : cases) {
        pt::ShapeOptions o;
        o.keepVowelMarks = true;
        EXPECT_EQ(pt::ShapeArabic(c, o), pt::ShapeArabicWithFullBidi(c, o)) << "text: " << c;
        EXPECT_EQ(pt::ShapeArabic(c), pt::ShapeArabicWithFullBidi(c)) << "text: " << c;
    }
}

}  // namespace
