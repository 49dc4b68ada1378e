// What a screen reader is told about an element: the element tables' texts in
// the interface language, Arabic unshaped in logical order.
#include <gtest/gtest.h>

#include <string>

#include "app/atom/ElementSpeech.h"

namespace {

struct SpeechCase {
    int atomIndex;
    int language;
    const char* summary;
    const char* atomView;
};

TEST(ElementSpeech, SaysNameSymbolNumberCategoryAndTheAtomsFigures) {
    const SpeechCase cases[] = {
        {25, 1, "Iron, Fe, 26, Transition metal",
         "Iron, Fe, 26, Transition metal. Protons 26, Neutrons 30, Electrons 26. Shells 2 8 14 2. "
         "Atomic weight 55.8 u, Group 8, Period 4, Block d"},
        {0, 1, "Hydrogen, H, 1, Diatomic nonmetal",
         "Hydrogen, H, 1, Diatomic nonmetal. Protons 1, Neutrons 0, Electrons 1. Shells 1. "
         "Atomic weight 1 u, Group 1, Period 1, Block s"},
        // An index with no language column reads in the fallback language.
        {25, 7, "Iron, Fe, 26, Transition metal", nullptr},
    };
    for (const SpeechCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.atomIndex) + " in " + std::to_string(c.language));
        const std::string summary = ptable::ElementSummary(c.atomIndex, c.language);
        const std::string atom = ptable::AtomViewSummary(c.atomIndex, c.language);
        EXPECT_EQ(summary, c.summary);
        if (c.atomView)
            EXPECT_EQ(atom, c.atomView);
        else
            EXPECT_EQ(atom.rfind(summary, 0), 0u) << "the atom view's text starts with the summary";
    }
}

TEST(ElementSpeech, ArabicAndFrenchComeFromTheirOwnColumnsUnshaped) {
    const std::string arabic = ptable::AtomViewSummary(25, 0);
    EXPECT_EQ(arabic.rfind("حديد, Fe, 26, ", 0), 0u) << arabic;
    EXPECT_NE(arabic.find("البروتونات 26"), std::string::npos) << arabic;
    EXPECT_NE(arabic.find("المدارات 2 8 14 2"), std::string::npos) << arabic;
    EXPECT_NE(arabic.find("الوزن الذري 55.8 u, المجموعة 8, الدورة 4, الفئة d"), std::string::npos)
        << arabic;
    const std::string french = ptable::AtomViewSummary(0, 2);
    EXPECT_EQ(french.rfind("Hydrogène, H, 1, ", 0), 0u) << french;
    EXPECT_NE(french.find("Couches 1. Masse atomique 1 u, Groupe 1, Période 1, Bloc s"),
              std::string::npos)
        << french;
    // Oganesson fills seven shells.
    EXPECT_NE(ptable::AtomViewSummary(117, 1).find("Shells 2 8 18 32 32 18 8"), std::string::npos);
}

// The lanthanide and actinide rows have no group: the panel shows a dash,
// which a reader would say as nothing or as "dash", so the row is left out.
TEST(ElementSpeech, AnElementOfNoGroupIsReadWithoutAGroupRow) {
    for (int index : {56, 57, 88, 102}) {
        const std::string text = ptable::AtomViewSummary(index, 1);
        EXPECT_EQ(text.find("Group"), std::string::npos) << text;
        EXPECT_NE(text.find(", Period "), std::string::npos) << text;
        EXPECT_EQ(text.find("—"), std::string::npos) << text;
    }
}

TEST(ElementSpeech, AnIndexOutsideTheTableSaysNothing) {
    for (int index : {-1, 118, 1000}) {
        EXPECT_EQ(ptable::ElementSummary(index, 1), "");
        EXPECT_EQ(ptable::AtomViewSummary(index, 1), "");
    }
}

}  // namespace
