// The text fixer on a small scene: when it shapes, when it leaves text alone.
#include <gtest/gtest.h>

#include "app/arabic/FixMyArabic.h"
#include "platform/arabic/ArabicShaper.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {

const std::string kIron = "حديد";           // logical order, plain letters
const std::string kIronWith26 = "حديد 26";  // Arabic with digits
const std::string kTehMarbutaOnly = "ةة";

class FixMyArabicTest : public ::testing::Test {
  protected:
    void SetUp() override {
        pt::Log::SetEcho(false);
        engine.RegisterScene("S", [this](pt::Scene& s) {
            pt::Object* o = s.CreateObject("Label");
            text = o->AddComponent<pt::Text>();
            text->text = startText;
            fixer = o->AddComponent<FixMyArabic>();
            fixer->autoFix = autoFix;
            fixer->UseHinduNumbers = hindu;
        });
    }
    // A reload switches at the end of a frame; the next frame starts it.
    void Start() {
        bool reload = engine.ActiveScene() != nullptr;
        engine.LoadScene("S");
        engine.Step();
        if (reload) engine.Step();
    }
    static std::string Shaped(const std::string& s, bool hindu = true) {
        pt::ShapeOptions o;
        o.keepVowelMarks = true;
        o.arabicIndicDigits = hindu;
        return pt::ShapeArabic(s, o);
    }

    pt::Engine engine;
    std::string startText;
    bool autoFix = true;
    bool hindu = true;
    pt::Text* text = nullptr;
    FixMyArabic* fixer = nullptr;
};

TEST_F(FixMyArabicTest, NonArabicTextsNeverChange) {
    for (const char* s : {"Hydrogen", "118", "Le fer", "", "ةة", "Hydrogène 1.0"}) {
        startText = s;
        Start();
        for (int i = 0; i < 3; ++i) engine.Step();
        EXPECT_EQ(text->text, s);
    }
}

TEST_F(FixMyArabicTest, ArabicIsShapedAtStartWithTheDigitOption) {
    startText = kIronWith26;
    Start();
    EXPECT_EQ(text->text, Shaped(kIronWith26, true));
    EXPECT_NE(text->text, kIronWith26);
    EXPECT_NE(text->text.find("\u0662\u0666"), std::string::npos) << "Arabic-Indic 26 expected";

    hindu = false;
    startText = kIronWith26;
    Start();
    EXPECT_EQ(text->text, Shaped(kIronWith26, false));
    EXPECT_NE(text->text.find("26"), std::string::npos);
}

TEST_F(FixMyArabicTest, ChangedTextIsShapedOnTheNextFrameAndAgainAfterALanguageRoundTrip) {
    startText = "Iron";
    Start();
    text->text = kIron;  // what the atom view writes in Arabic
    engine.Step();
    EXPECT_EQ(text->text, Shaped(kIron));
    const std::string shaped = text->text;
    engine.Step();
    EXPECT_EQ(text->text, shaped) << "shaped text must not be shaped twice";

    text->text = "Iron";  // English
    engine.Step();
    EXPECT_EQ(text->text, "Iron");
    text->text = kIron;  // back to Arabic: the same logical text again
    engine.Step();
    EXPECT_EQ(text->text, shaped);
}

TEST_F(FixMyArabicTest, WithAutoFixOffOnlyStartAndFixMeShape) {
    autoFix = false;
    startText = kIron;
    Start();
    EXPECT_EQ(text->text, Shaped(kIron));
    text->text = "بروتون";
    engine.Step();
    EXPECT_EQ(text->text, "بروتون");
    fixer->FixMe();
    EXPECT_EQ(text->text, Shaped("بروتون"));
}

TEST(IsArabicTest, TheThirtyFourLettersAndNothingElse) {
    const char32_t listed[] = {0x623, 0x627, 0x625, 0x622, 0x640, 0x628, 0x62A, 0x62B, 0x62C,
                               0x62D, 0x62E, 0x62F, 0x630, 0x631, 0x632, 0x633, 0x634, 0x635,
                               0x636, 0x637, 0x638, 0x639, 0x63A, 0x641, 0x642, 0x643, 0x644,
                               0x645, 0x646, 0x647, 0x648, 0x64A, 0x649, 0x621};
    auto utf8 = [](char32_t c) {
        std::string s;
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
        return s;
    };
    for (char32_t c : listed)
        EXPECT_TRUE(FixMyArabic::IsArabicText("x" + utf8(c) + "y"))
            << std::hex << static_cast<unsigned>(c);
    // Waw and yeh with hamza, teh marbuta, a vowel mark, Arabic-Indic digit.
    for (char32_t c : {0x624, 0x626, 0x629, 0x64E, 0x660})
        EXPECT_FALSE(FixMyArabic::IsArabicText(utf8(c))) << std::hex << static_cast<unsigned>(c);
    // Presentation forms (the stored, already shaped help strings) are not in the set.
    EXPECT_FALSE(FixMyArabic::IsArabicText("ﺓﺪﻋﺎﺴﻤﻟﺍ"));
    EXPECT_FALSE(FixMyArabic::IsArabicText(""));
}

}  // namespace
