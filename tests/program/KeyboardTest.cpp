// A hardware keyboard through the program, as a person would use it: the
// arrow keys and Enter over the table, Tab's reading order in English and
// Arabic, Escape and F1, the atom view's keys, the player's keys, and the
// focus ring, which shows on screen but not in the screenshot button's
// picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/render/Backends.h"
#include "tests/support/ProgramRunner.h"
#include "tests/support/SceneTestSupport.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using ptable::test::FindDumpedComponent;
using ptable::test::FindDumpedObject;
using ptable::test::ProgramRunner;

const auto& Component = ptable::test::DumpedComponent;

const auto& Shown = ptable::test::DumpedShown;

std::string Focused(const json& dump) {
    const json& f = Component(dump, "Controllers", "KeyboardFocus")["focused"];
    return f.is_string() ? f.get<std::string>() : "(nothing)";
}

// Script lines that press `keys` in turn and dump after each, into k0.json, k1.json...
std::string KeysWithDumps(ProgramRunner& run, const std::vector<std::string>& keys) {
    std::string script = "frames 2\n";
    for (size_t i = 0; i < keys.size(); ++i)
        script += "key " + keys[i] + "\ndump " + run.File("k" + std::to_string(i) + ".json") + "\n";
    return script;
}

class KeyboardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!ProgramRunner::Available()) GTEST_SKIP() << "build the ptable target first";
    }
};

TEST_F(KeyboardTest, ArrowKeysWalkTheCellsAndEnterOpensTheFocusedElementAsATapWould) {
    ProgramRunner run("keys-table");
    const std::vector<std::string> keys = {"Down", "Right", "Down", "End", "Home", "Left", "Up"};
    // Focus comes in at hydrogen, then He, Ne, Ne (End), Li (Home), He (Left wraps back), He.
    const char* expected[] = {"Raw0/Cell0", "Raw0/Cell17", "Raw1/Cell17", "Raw1/Cell17",
                              "Raw1/Cell0", "Raw0/Cell17", "Raw0/Cell17"};
    ASSERT_TRUE(run.Run(KeysWithDumps(run, keys) + "key Left\nkey Return\n" +
                            "expect-log Will open Atom with ID: 1\n"
                            "frames 2\n"
                            "dump " +
                            run.File("open.json"),
                        "--lang en"));
    for (size_t i = 0; i < keys.size(); ++i) {
        const json d = run.Dump("k" + std::to_string(i) + ".json");
        EXPECT_EQ(Focused(d), std::string("UICanvas/Periodic table/") + expected[i])
            << "after key " << keys[i] << " (key " << i + 1 << ")";
        EXPECT_TRUE(Shown(d, "UICanvas/FocusRing"));
    }
    // Enter went through the cell's tap handler: the element, its narration and the advert notice.
    const json open = run.Dump("open.json");
    EXPECT_EQ(Component(open, "Controllers", "AtomChanger")["CurrentAtomID"], 0);
    EXPECT_FALSE(Shown(open, "UICanvas/Periodic table"));
    EXPECT_EQ(Component(open, "Controllers", "AudioPlayer")["PlayListPathes"],
              json::array({"sounds/1/1"}));
    EXPECT_TRUE(Shown(open, "UICanvas/Overlay/Warnnig_Ads_MSG"));
    EXPECT_FALSE(Shown(open, "UICanvas/FocusRing")) << "the focused cell went with the table";
}

TEST_F(KeyboardTest, SpaceOpensTheFocusedElementToo) {
    ProgramRunner run("keys-space");
    ASSERT_TRUE(
        run.Run("frames 2\nkey Down\nkey Down\nkey Down\nkey Space\n"
                "expect-log Will open Atom with ID: 11\n"));
}

TEST_F(KeyboardTest, TabFollowsTheReadingSideOfTheInterfaceLanguage) {
    struct Case {
        const char* lang;
        std::vector<std::string> stops;
    } cases[] = {
        // The top bar from the left (the table's search field first), then the
        // column's first button and the table beside it.
        {"en",
         {"UICanvas/Table extras/Search", "UICanvas/Controls/TopBar/Links/HomePageButton",
          "UICanvas/Controls/TopBar/Links/GooglePlayButton"}},
        // From the right: the screenshot button first, and the table before the column.
        {"ar",
         {"UICanvas/Controls/TopBar/ScreenshotButton", "UICanvas/Controls/TopBar/InfoButton"}},
    };
    for (const Case& c : cases) {
        ProgramRunner run(std::string("keys-tab-") + c.lang);
        std::vector<std::string> keys(15, "Tab");
        keys.push_back("Shift+Tab");
        ASSERT_TRUE(run.Run(KeysWithDumps(run, keys), std::string("--lang ") + c.lang));
        std::vector<std::string> focused;
        for (size_t i = 0; i < keys.size(); ++i)
            focused.push_back(Focused(run.Dump("k" + std::to_string(i) + ".json")));
        for (size_t i = 0; i < c.stops.size(); ++i)
            EXPECT_EQ(focused[i], c.stops[i]) << c.lang << ", Tab " << i + 1;
        // Nine buttons and the search field in the top bar; the eleventh Tab
        // reaches the next line, where the column and the table (with the
        // colour key's entries on its top lines) follow the reading side.
        const std::string column = "UICanvas/Controls/PtableButton";
        const std::string hydrogen = "UICanvas/Periodic table/Raw0/Cell0";
        auto at = [&](const std::string& stop) {
            return std::find(focused.begin(), focused.end() - 1, stop) - focused.begin();
        };
        if (std::string(c.lang) == "en") {
            EXPECT_EQ(focused[10], column);
            EXPECT_EQ(focused[11], hydrogen) << "the table comes right of the column";
        } else {
            EXPECT_EQ(focused[10], hydrogen) << "right to left, the table comes before the column";
            EXPECT_GT(at(column), 10) << "the column comes after the table";
            EXPECT_LT(at(column), 15);
        }
        EXPECT_EQ(focused[15], focused[13]) << c.lang << ": Shift+Tab goes back";
    }
}

TEST_F(KeyboardTest, EnterPressesTheFocusedButtonAndF1AndEscapeOpenAndCloseHelp) {
    ProgramRunner run("keys-buttons");
    // Eleven Tabs reach the table button (the search field leads the top bar),
    // a twelfth the table, six more the colour key's entries that lie on the
    // lines above it, and the nineteenth the language button.
    std::string tabs;
    for (int i = 0; i < 19; ++i) tabs += "key Tab\n";
    ASSERT_TRUE(run.Run("frames 2\n" + tabs + "dump " + run.File("focus.json") +
                            "\nkey Return\nframes 2\ndump " + run.File("lang.json") +
                            "\nkey F1\nframes 1\ndump " + run.File("help.json") +
                            "\nkey Escape\nframes 1\n"
                            "expect-log You CLick on CloseHelpPanel Button\n"
                            "dump " +
                            run.File("closed.json"),
                        "--lang en"));
    EXPECT_EQ(Focused(run.Dump("focus.json")), "UICanvas/Controls/LangButton");
    EXPECT_EQ(Component(run.Dump("lang.json"), "Controllers", "StartPtableApp")["currentLangID"], 2)
        << "Enter on the language button steps English to French";
    const json help = run.Dump("help.json");
    const std::string panel =
        Component(help, "Controllers", "StartPtableApp")["HelpPanel"].get<std::string>();
    EXPECT_TRUE(Shown(help, panel)) << "F1 opens help";
    EXPECT_FALSE(Shown(run.Dump("closed.json"), panel)) << "Escape closes it";
}

TEST_F(KeyboardTest, InTheAtomViewArrowsTurnPlusAndMinusZoomZeroResetsAndEscapeShowsTheTable) {
    ProgramRunner run("keys-atom");
    ASSERT_TRUE(run.Run(
        "frames 2\n"
        "click UICanvas/Periodic table/Raw3/Cell7\n"
        "frames 2\n"
        "dump " +
            run.File("start.json") + "\nkey Left\nkey Up\nkey +\nkey +\ndump " +
            run.File("turned.json") + "\nkey -\ndump " + run.File("smaller.json") +
            "\nkey 0\nexpect-log ResetRotaion\ndump " + run.File("reset.json") +
            "\nkey Escape\nexpect-log You click: ShowPtable\ndump " + run.File("table.json"),
        "--lang en"));
    auto rotation = [&](const char* f) {
        return Component(run.Dump(f), "AtomContainer", "TouchRotate")["rotation"];
    };
    auto scale = [&](const char* f) {
        return Component(run.Dump(f), "AtomContainer", "TouchScale")["localScale"][0].get<float>();
    };
    EXPECT_NE(rotation("turned.json"), rotation("start.json")) << "the arrows should turn it";
    EXPECT_NEAR(scale("turned.json"), 1.15f * 1.15f, 1e-3f);
    EXPECT_NEAR(scale("smaller.json"), 1.15f, 1e-3f);
    EXPECT_EQ(rotation("reset.json"), rotation("start.json"));
    EXPECT_NEAR(scale("reset.json"), 1.0f, 1e-6f);
    EXPECT_TRUE(Shown(run.Dump("table.json"), "UICanvas/Periodic table"));
}

TEST_F(KeyboardTest, ThePlayerTakesPageKeysForTracksAndSpaceForPlayAndPauseWhenFocused) {
    ProgramRunner run("keys-player");
    // Arabic narration is a playlist of many clips.
    std::string script =
        "frames 2\nclick UICanvas/Periodic table/Raw3/Cell7\nframes 2\n"
        "key PageDown\nkey PageDown\nkey PageUp\nframes 2\ndump " +
        run.File("tracks.json") + "\n";
    // Tab until the focus is on a player control: the pause button, shown while it plays.
    for (int i = 0; i < 40; ++i)
        script += "key Tab\ndump " + run.File("t" + std::to_string(i) + ".json") + "\n";
    ASSERT_TRUE(run.Run(script, "--lang ar"));
    const json tracks = run.Dump("tracks.json");
    EXPECT_EQ(Component(tracks, "Controllers", "AudioPlayer")["CurrenSoundID"], 1)
        << "two tracks on, one back";
    int onPause = -1;
    for (int i = 0; i < 40 && onPause < 0; ++i)
        if (Focused(run.Dump("t" + std::to_string(i) + ".json")) ==
            "UICanvas/Player/PlayerControls/PauseBTN")
            onPause = i;
    ASSERT_GE(onPause, 0) << "Tab never reached the pause button";

    ProgramRunner again("keys-player-space");
    std::string toPause = "frames 2\nclick UICanvas/Periodic table/Raw3/Cell7\nframes 2\n";
    for (int i = 0; i <= onPause; ++i) toPause += "key Tab\n";
    ASSERT_TRUE(again.Run(toPause + "key Space\nframes 1\ndump " + again.File("paused.json") +
                              "\nkey Space\nframes 1\ndump " + again.File("playing.json"),
                          "--lang ar"));
    const json paused = again.Dump("paused.json");
    EXPECT_TRUE(Shown(paused, "UICanvas/Player/PlayerControls/PlayBTN")) << "Space paused it";
    EXPECT_EQ(Focused(paused), "UICanvas/Player/PlayerControls/PlayBTN")
        << "the focus goes to the play button that took the pause button's place";
    EXPECT_TRUE(Shown(again.Dump("playing.json"), "UICanvas/Player/PlayerControls/PauseBTN"))
        << "and Space plays it again";
}

TEST_F(KeyboardTest, TheFocusRingShowsOnScreenButNotInTheScreenshotButtonsPicture) {
    ProgramRunner run("keys-ring");
    ASSERT_TRUE(
        run.Run("frames 2\nkey Down\nkey Right\nframes 1\n"
                "screenshot " +
                    run.File("screen.png") + "\ndump " + run.File("ring.json") +
                    "\nclick UICanvas/Controls/TopBar/ScreenshotButton\nwait 4\n"
                    "dump " +
                    run.File("after.json"),
                "--lang en --platform android"));
    const json ring = run.Dump("ring.json");
    const json& r = Component(ring, "UICanvas/FocusRing", "RectTransform")["screenRect"];
    const int x = static_cast<int>(r[0].get<float>()) + 1,
              y = static_cast<int>(r[1].get<float>()) + 1;
    Component(run.Dump("after.json"), "Controllers", "ScreenShoot").dump();
    fs::path saved;
    for (const auto& e : fs::recursive_directory_iterator(run.DeviceRoot()))
        if (e.path().extension() == ".png") saved = e.path();
    ASSERT_FALSE(saved.empty()) << "no picture saved";
    pt::PixelImage screen, shot;
    std::string error;
    ASSERT_TRUE(pt::LoadPng(run.File("screen.png"), screen, error)) << error;
    ASSERT_TRUE(pt::LoadPng(saved.string(), shot, error)) << error;
    const auto onScreen = screen.At(x, y), inPicture = shot.At(x, y);
    // The ring's light band: the colour of kFocusRingLight.
    EXPECT_TRUE(onScreen.r > 240 && onScreen.g > 200 && onScreen.b < 70)
        << "ring pixel on screen: " << onScreen.r << "," << onScreen.g << "," << onScreen.b;
    EXPECT_FALSE(inPicture.r == onScreen.r && inPicture.g == onScreen.g &&
                 inPicture.b == onScreen.b)
        << "the ring is in the saved picture at " << x << "," << y;
    EXPECT_TRUE(Shown(run.Dump("after.json"), "UICanvas/FocusRing")) << "and back after it";
}

TEST_F(KeyboardTest, OnTheMenuTabAndEnterStartTheApp) {
    ProgramRunner run("keys-menu");
    ASSERT_TRUE(run.Run("frames 2\nkey Tab\ndump " + run.File("menu.json") +
                            "\nkey Return\nwait 2\ndump " + run.File("table.json"),
                        "--lang en --scene MenuScene"));
    const json menu = run.Dump("menu.json");
    EXPECT_EQ(Component(menu, "MenuController", "KeyboardFocus")["focused"],
              "MenuCanvas/StartButton");
    EXPECT_EQ(run.Dump("table.json")["scene"], "PtableScene");
}

TEST_F(KeyboardTest, WhileTheSearchHoldsTextSpaceAndEnterAreItsOwn) {
    ProgramRunner run("keys-search");
    // The focus on hydrogen, then "Ir" typed into the search.
    ASSERT_TRUE(run.Run("frames 2\nkey Down\ntype Ir\nkey Space\nframes 2\ndump " +
                            run.File("typed.json") +
                            "\nkey Return\nframes 2\n"
                            "expect-log Will open Atom with ID: 77",
                        "--lang en"));
    EXPECT_TRUE(Shown(run.Dump("typed.json"), "UICanvas/Periodic table"))
        << "Space went to the focused cell instead of the search";
    EXPECT_EQ(run.Read("log.txt").find("Will open Atom with ID: 1\n"), std::string::npos)
        << "hydrogen, the focused cell, was opened";
}

}  // namespace
