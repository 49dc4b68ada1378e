// The program end to end on a phone platform: the banner at the bottom of the
// table, then the interstitial over the atom view after opening an element;
// on the desktop no banner at all. Checked in the dump; screenshots are kept.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/SceneTestSupport.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using ptable::test::FindDumpedComponent;
using ptable::test::FindDumpedObject;

// Each test runs the built program as a separate process, feeds it a script and judges it by the
// files it leaves in a private directory.
class AdsProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Skipping returns at once and leaves dir empty, which TearDown checks for.
        if (!fs::exists(PTABLE_BINARY))
            GTEST_SKIP() << "build the ptable target first: " << PTABLE_BINARY;
        // The process id keeps test processes that run side by side out of each other's files.
        dir = fs::temp_directory_path() / ("ptable-ads-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (!dir.empty()) fs::remove_all(dir);
    }
    // Runs `commands` on `platform`; false with the log when the program fails.
    ::testing::AssertionResult Run(const std::string& platform, const std::string& commands) {
        const fs::path script = dir / "script.txt", log = dir / "log.txt";
        // The stream is a temporary, so the script is flushed and closed at the end of this
        // statement, before the program starts. The added "quit" ends the run, so callers must not
        // write it themselves.
        std::ofstream(script) << commands << "quit\n";
        const std::string command =
            std::string(PTABLE_BINARY) + " --headless --scene PtableScene --lang en --platform " +
            platform + " --script '" + script.string() + "' --log '" + log.string() + "'";
        // Blocks until the program has ended, so its dumps are complete when Run returns. Anything
        // but 0 counts as failure, including a shell that could not start it.
        const int rc = std::system(command.c_str());
        if (rc == 0) return ::testing::AssertionSuccess();
        // The log is read only after a failure, to put it into the test's message.
        std::ifstream in(log);
        return ::testing::AssertionFailure()
               << command << " ended with " << rc << "\nlog:\n"
               << std::string((std::istreambuf_iterator<char>(in)), {});
    }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. A missing dump
    // is reported once and replaced by an empty object list, so later lookups find nothing instead
    // of failing to parse.
    json Dump(const std::string& name) {
        std::ifstream in(dir / name);
        EXPECT_TRUE(in) << "no dump " << name;
        return in ? json::parse(in) : json::object({{"objects", json::array()}});
    }
    // Gives the full path, so the script's output lands in dir whatever the program's working
    // directory is.
    std::string File(const std::string& name) const { return (dir / name).string(); }

    fs::path dir;
};

// One run gives two dumps: the table after three seconds, when the adverts have had time to load,
// and the atom view two frames after the click on iron's cell.
TEST_F(AdsProgramTest, OnAndroidTheBannerSitsAtTheBottomAndTheInterstitialCoversTheAtomView) {
    ASSERT_TRUE(Run("android",
                    "wait 3\n"
                    "dump " +
                        File("table.json") +
                        "\n"
                        "screenshot " +
                        File("table.png") +
                        "\n"
                        "click UICanvas/Periodic table/Raw3/Cell7\n"
                        "frames 2\n"
                        "dump " +
                        File("atom.json") +
                        "\n"
                        "screenshot " +
                        File("atom.png") + "\n"));

    // Kept in a local because the pointers found below are used for the rest of the checks.
    json table = Dump("table.json");
    const json* banner = FindDumpedObject(table["objects"], "AdsOverlay/Banner");
    ASSERT_NE(banner, nullptr) << "no banner on screen after 3 s";
    EXPECT_TRUE((*banner)["activeInHierarchy"].get<bool>());
    const json* rect = FindDumpedComponent(banner, "RectTransform");
    ASSERT_NE(rect, nullptr);
    const json& r = (*rect)["screenRect"];  // x, y, w, h in pixels, y down
    EXPECT_EQ(r[0].get<float>(), 0);
    EXPECT_EQ(r[2].get<float>(), 1280) << "a smart banner spans the screen";
    // With y pointing down, top plus height is the bottom edge: a banner 100 pixels high would
    // have to start at 620 in the 720 pixel window.
    EXPECT_EQ(r[1].get<float>() + r[3].get<float>(), 720) << "the banner is not at the bottom";
    const json* controller = FindDumpedComponent(FindDumpedObject(table["objects"], "Controllers"),
                                                 "GoogleAdMobController");
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ((*controller)["bannerView"]["state"], "Loaded");
    // The interstitial must already be loaded here, or the click that follows would have nothing
    // to show.
    EXPECT_EQ((*controller)["interstitialAd"]["state"], "Loaded");
    // The meter is smoothed and starts away from 60, so this value also depends on the three
    // second wait.
    EXPECT_EQ((*controller)["fps"], "60 fps");
    // Only proves that a picture was written; its content is not compared.
    EXPECT_GT(fs::file_size(File("table.png")), 0u);

    json atom = Dump("atom.json");
    const json* advert = FindDumpedObject(atom["objects"], "AdsOverlay/Interstitial");
    ASSERT_NE(advert, nullptr) << "no interstitial after opening iron";
    EXPECT_TRUE((*advert)["activeInHierarchy"].get<bool>());
    const json* full = FindDumpedComponent(advert, "RectTransform");
    ASSERT_NE(full, nullptr);
    // The library compares numbers by value, so it does not matter whether the dump writes 1280 or
    // 1280.0.
    EXPECT_EQ((*full)["screenRect"], json::array({0.0, 0.0, 1280.0, 720.0}));
    const json* tableObject = FindDumpedObject(atom["objects"], "UICanvas/Periodic table");
    ASSERT_NE(tableObject, nullptr);
    // Reads the object's own "active" flag, not "activeInHierarchy": the table itself was switched
    // off, not merely a parent of it.
    EXPECT_FALSE((*tableObject)["active"].get<bool>());
    const json* warning = FindDumpedObject(atom["objects"], "UICanvas/Overlay/Warnnig_Ads_MSG");
    ASSERT_NE(warning, nullptr);
    EXPECT_TRUE((*warning)["active"].get<bool>()) << "the interlude's warning did not show";
    EXPECT_GT(fs::file_size(File("atom.png")), 0u);
}

TEST_F(AdsProgramTest, OnTheDesktopTheBannerFailsAndNothingIsDrawn) {
    ASSERT_TRUE(Run("desktop", "wait 3\ndump " + File("table.json") + "\n"));
    json table = Dump("table.json");
    // No object in the scene, although the controller still holds a banner view, as the checks
    // below show.
    EXPECT_EQ(FindDumpedObject(table["objects"], "AdsOverlay/Banner"), nullptr);
    const json* controller = FindDumpedComponent(FindDumpedObject(table["objects"], "Controllers"),
                                                 "GoogleAdMobController");
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ((*controller)["bannerView"]["adUnitId"], "unused");
    EXPECT_EQ((*controller)["bannerView"]["state"], "FailedToLoad");
    // The status still shows the request: the failure leaves the text alone.
    EXPECT_EQ((*controller)["status"], "Requesting Banner Ad.");
}

}  // namespace
