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
         "Iron, Fe, 26, Transition metal. Protons 26, Neutrons 30, Electrons 26. Shells 2 8 14 2"},
        {0, 1, "Hydrogen, H, 1, Diatomic nonmetal",
         "Hydrogen, H, 1, Diatomic nonmetal. Protons 1, Neutrons 0, Electrons 1. Shells 1"},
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
    const std::string french = ptable::AtomViewSummary(0, 2);
    EXPECT_EQ(french.rfind("Hydrogène, H, 1, ", 0), 0u) << french;
    EXPECT_NE(french.find("Couches 1"), std::string::npos) << french;
    // Oganesson fills seven shells.
    EXPECT_NE(ptable::AtomViewSummary(117, 1).find("Shells 2 8 18 32 32 18 8"), std::string::npos);
}

TEST(ElementSpeech, AnIndexOutsideTheTableSaysNothing) {
    for (int index : {-1, 118, 1000}) {
        EXPECT_EQ(ptable::ElementSummary(index, 1), "");
        EXPECT_EQ(ptable::AtomViewSummary(index, 1), "");
    }
}

}  // namespace
