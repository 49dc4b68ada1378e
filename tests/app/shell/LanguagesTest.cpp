// The language table and the interface texts compiled in from content/.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "app/shell/HelpPanelLayout.h"
#include "app/shell/Languages.h"
#include "app/shell/ScreenPlan.h"

namespace ptable {
namespace {

// Arabic presentation forms: shaped text, which the strings files must not hold.
bool HasPresentationForms(const std::string& utf8) {
    // Adding 2 to i, rather than subtracting from the unsigned size, keeps strings shorter than
    // three bytes out of the loop: for size 2, 0 + 2 < 2 is false.
    for (std::size_t i = 0; i + 2 < utf8.size(); ++i) {
        // Where char is signed, the byte EF would read as -17 and never equal 0xEF, hence the
        // cast.
        const auto b0 = static_cast<unsigned char>(utf8[i]);
        const auto b1 = static_cast<unsigned char>(utf8[i + 1]);
        // U+FB50..U+FDFF and U+FE70..U+FEFF are EF AD 90 .. EF B7 BF and EF B9 B0 .. EF BB BF.
        if (b0 == 0xEF && ((b1 >= 0xAD && b1 <= 0xB7) || (b1 >= 0xB9 && b1 <= 0xBB))) return true;
    }
    return false;
}

TEST(Languages, IndexLookupsNameNoLanguageOutsideTheTable) {
    const int count = static_cast<int>(Languages().size());
    // The valid indexes run from 0 to count - 1, so count itself is the first one past the end.
    for (int index : {-1, count, 1000}) {
        EXPECT_EQ(FindLanguage(index), nullptr) << index;
        EXPECT_FALSE(IsRightToLeft(index)) << index;
    }
    EXPECT_EQ(LanguageIndex("xx"), -1);
    ASSERT_NE(FindLanguage(FallbackLanguage()), nullptr);
    EXPECT_STREQ(FindLanguage(FallbackLanguage())->code, kFallbackLanguageCode);
    // The round trip also proves the codes unique: two languages sharing one would get a single
    // index back, and one of them would fail.
    for (int i = 0; i < count; ++i) EXPECT_EQ(LanguageIndex(FindLanguage(i)->code), i);
}

TEST(Languages, EveryTextIsStoredUnshapedAndAnUnknownIndexReadsTheFallbackLanguage) {
    for (const char* key : {"menu.title", "advert.title", "advert.body"}) {
        for (int i = 0; i < static_cast<int>(Languages().size()); ++i) {
            const std::string& text = InterfaceText(i, key);
            EXPECT_FALSE(text.empty()) << key << " in " << FindLanguage(i)->code;
            EXPECT_FALSE(HasPresentationForms(text)) << key << " in " << FindLanguage(i)->code;
        }
        EXPECT_EQ(InterfaceText(-1, key), InterfaceText(FallbackLanguage(), key));
    }
    // An unknown key throws, while an unknown index falls back; index 0 is valid, so only the key
    // can be the cause.
    EXPECT_THROW(InterfaceText(0, "no.such.key"), std::out_of_range);
}

TEST(HelpPanelLayout, RowsStayInsideThePanelOnLowAndTallScreens) {
    for (float screenHeight : {200.0f, 360.0f, 540.0f, 720.0f, 1280.0f}) {
        const float height = HelpPanelHeight(screenHeight);
        EXPECT_LE(height, PlanFor(ScreenShape::Landscape).helpPanel.sizeDelta.y);
        EXPECT_GE(height, 0);
        // A panel without even one unit of height per row between its margins has no rows to
        // check.
        if (height < kHelpRowTop + kHelpRows + kHelpRowBottomPadding) continue;
        const HelpRowPlacement last = HelpRow(kHelpRows - 1, height);
        // Positions count downwards as negative y. The text hangs from its top edge and the icon
        // from its middle: at y -100 and height 20 their bottoms are 120 and 110.
        const float textBottom = -last.text.anchoredPosition.y + last.text.sizeDelta.y;
        const float iconBottom = -last.icon.anchoredPosition.y + last.icon.sizeDelta.y / 2;
        EXPECT_LE(textBottom, height - kHelpRowBottomPadding + 0.01f) << screenHeight;
        EXPECT_LE(iconBottom, height - kHelpRowBottomPadding + 0.01f) << screenHeight;
    }
}

}  // namespace
}  // namespace ptable
