// Finding elements by name in three languages, symbol and number.
#include <gtest/gtest.h>

#include "app/table/ElementSearch.h"

namespace ptable {
namespace {

TEST(ElementSearchTest, FoldingIgnoresCaseAccentsVowelMarksAndAlefForms) {
    struct Case {
        const char* text;
        const char* folded;
    } cases[] = {
        {"Hélium", "helium"},
        {"  HYDROGÈNE  ", "hydrogene"},
        {"Le  fer", "le fer"},
        {"Œrsted Ærø Łódź ß", "oersted aero lodz ss"},
        {"Post-\u200Btransition", "post transition"},
        {"e\u0301tain", "etain"},      // decomposed accent
        {"حَدِيد", "حديد"},              // vowel marks
        {"أوغانيسون", "اوغانيسون"},    // alef with hamza
        {"إربيوم آ ٱ", "اربيوم ا ا"},  // hamza below, madda, wasla
        {"زئبق مؤ ى", "زيبق مو ي"},    // hamza on yeh and waw, alef maksura
        {"كـــربون", "كربون"},         // tatweel
        {"٢٦ ۱۱", "26 11"},            // Arabic-Indic digits
        {"Fe\xff", "fe"},              // a stray byte is dropped
    };
    for (const auto& c : cases) EXPECT_EQ(FoldForSearch(c.text), c.folded) << c.text;
}

TEST(ElementSearchTest, FindsByNameInEveryLanguageSymbolAndNumberBestFirst) {
    struct Case {
        const char* query;
        int first;
    } cases[] = {
        {"fer", 26},   {"Fe", 26},         {"26", 26},   {"حديد", 26},   {"hydrogene", 1},
        {"helium", 2}, {"HÉLIUM", 2},      {"iron", 26}, {"le fer", 26}, {"٢٦", 26},
        {"og", 118},   {"اوغانيسون", 118}, {"زيبق", 80}, {"argent", 47}, {"o", 8},
        {"azote", 7},  {"118", 118},       {"1", 1},     {"tin", 50},    {"etain", 50},
    };
    for (const auto& c : cases) {
        auto found = SearchElements(c.query);
        ASSERT_FALSE(found.empty()) << c.query;
        EXPECT_EQ(found[0], c.first) << c.query;
    }
}

TEST(ElementSearchTest, MatchesAreWholeWordsOrWordStartsAndNothingForBlanks) {
    // "fer" is iron's French name and the start of fermium's.
    EXPECT_EQ(SearchElements("fer"), (std::vector<int>{26, 100}));
    // The symbol comes first; names that start with it follow by atomic number.
    EXPECT_EQ(SearchElements("ne"), (std::vector<int>{10, 60, 93}));
    EXPECT_TRUE(SearchElements("   ").empty());
    EXPECT_TRUE(SearchElements("").empty());
    EXPECT_TRUE(SearchElements("xyzzy").empty());
    EXPECT_TRUE(SearchElements("119").empty());
    EXPECT_TRUE(SearchElements("ium").empty()) << "no match inside a word";
    EXPECT_EQ(SearchElements("2").front(), 2) << "a number finds only itself";
    EXPECT_EQ(SearchElements("2").size(), 1u);
}

}  // namespace
}  // namespace ptable
