// This project's own words on the controls follow the interface language:
// the switches' "on" and "off", the player's "auto", the menu's "Start" and
// the advert status line, through the program in French and Arabic, and
// again after the language button is pressed.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "tests/support/ProgramRunner.h"
#include "tests/support/SceneTestSupport.h"

namespace {

using nlohmann::json;
using ptable::test::FindDumpedComponent;
using ptable::test::FindDumpedObject;
using ptable::test::ProgramRunner;

// The texts of every PictureLabels on the object at `path`.
std::set<std::string> PictureTexts(const json& dump, const std::string& path) {
    std::set<std::string> out;
    const json* o = FindDumpedObject(dump["objects"], path);
    if (!o) return out;
    for (const auto& c : (*o)["components"])
        if (c["type"] == "PictureLabels")
            for (const auto& l : c["labels"]) out.insert(l["text"].get<std::string>());
    return out;
}

std::string TextAt(const json& dump, const std::string& path) {
    const json* t = FindDumpedComponent(FindDumpedObject(dump["objects"], path), "Text");
    return t ? (*t)["text"].get<std::string>() : "(no text at " + path + ")";
}

// Whether the text holds an Arabic letter, in its plain or presentation form.
bool HasArabic(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = n == 1 ? c : c & (0x7F >> n);
        for (int k = 1; k < n && i + k < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        if ((cp >= 0x0600 && cp <= 0x06FF) || (cp >= 0xFB50 && cp <= 0xFEFF)) return true;
        i += n;
    }
    return false;
}

class InterfaceLanguageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!ProgramRunner::Available()) GTEST_SKIP() << "build the ptable target first";
    }
};

TEST_F(InterfaceLanguageTest, TheControlsWordsAndTheStatusLineAreFrenchInFrench) {
    ProgramRunner run("words-fr");
    ASSERT_TRUE(run.Run("wait 1\ndump " + run.File("fr.json"), "--lang fr"));
    const json d = run.Dump("fr.json");
    EXPECT_EQ(PictureTexts(d, "Controllers"),
              (std::set<std::string>{"✥ oui", "✥ non", "⇲ oui", "⇲ non", "auto", "✓ auto"}));
    const std::string corner = "UICanvas/Controls/AdsStatus/";
    // The controller's own line stays as it writes it; the user reads it in French.
    EXPECT_EQ(TextAt(d, corner + "StatusText"), "Requesting Interstitial Ad.");
    EXPECT_EQ(TextAt(d, corner + "StatusShown"), "Demande de publicité plein écran.");
}

TEST_F(InterfaceLanguageTest, TheLanguageButtonChangesTheWordsToo) {
    ProgramRunner run("words-switch");
    ASSERT_TRUE(run.Run("frames 2\ndump " + run.File("en.json") +
                            "\nclick UICanvas/Controls/LangButton\nframes 2\ndump " +
                            run.File("fr.json"),
                        "--lang en"));
    EXPECT_EQ(PictureTexts(run.Dump("en.json"), "Controllers"),
              (std::set<std::string>{"✥ on", "✥ off", "⇲ on", "⇲ off", "auto", "✓ auto"}));
    EXPECT_EQ(PictureTexts(run.Dump("fr.json"), "Controllers").count("✥ oui"), 1u);
}

TEST_F(InterfaceLanguageTest, InArabicTheWordsAreArabicAndTheMenuSaysStartInArabic) {
    ProgramRunner run("words-ar");
    ASSERT_TRUE(run.Run("wait 1\ndump " + run.File("ar.json"), "--lang ar"));
    const json d = run.Dump("ar.json");
    const auto words = PictureTexts(d, "Controllers");
    ASSERT_EQ(words.size(), 6u);
    for (const std::string& w : words) EXPECT_TRUE(HasArabic(w)) << "not Arabic: " << w;
    EXPECT_TRUE(HasArabic(TextAt(d, "UICanvas/Controls/AdsStatus/StatusShown")));

    ProgramRunner menu("words-menu-ar");
    ASSERT_TRUE(
        menu.Run("frames 2\ndump " + menu.File("menu.json"), "--lang ar --scene MenuScene"));
    const json menuDump = menu.Dump("menu.json");
    const json* start = FindDumpedObject(menuDump["objects"], "MenuCanvas/StartButton");
    std::set<std::string> texts;
    if (start)
        for (const auto& c : (*start)["components"])
            if (c["type"] == "PictureLabels")
                texts.insert(c["labels"][0]["text"].get<std::string>());
    ASSERT_EQ(texts.size(), 1u) << "no word on the start button";
    EXPECT_NE(*texts.begin(), "▶ Start");
    EXPECT_TRUE(HasArabic(*texts.begin())) << *texts.begin();
}

}  // namespace
