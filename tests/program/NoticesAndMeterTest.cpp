// What a user meets around the table and the atom view, through the program:
// the advert notice lets taps and drags through to what lies beneath, a saved
// screenshot is opened where it really lies and announced on screen, and the
// frame-rate meter shows no rate before it has measured one.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "tests/support/ProgramRunner.h"
#include "tests/support/SceneTestSupport.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using ptable::test::FindDumpedComponent;
using ptable::test::FindDumpedObject;
using ptable::test::ProgramRunner;

// kWarning and kStrontium also serve as keys into the dumps, so they must match the scene's object
// paths exactly, as kIron must for the script's click.
constexpr const char* kWarning = "UICanvas/Overlay/Warnnig_Ads_MSG";
// Raw and Cell both count from zero: iron, in period 4 and group 8, is Raw3/Cell7; strontium, in
// period 5 and group 2, is Raw4/Cell1.
constexpr const char* kIron = "UICanvas/Periodic table/Raw3/Cell7";
constexpr const char* kStrontium = "UICanvas/Periodic table/Raw4/Cell1";

const auto& Component = ptable::test::DumpedComponent;

const auto& Shown = ptable::test::DumpedShown;

// Rects are [x, y, width, height]. Only the centre of `inner` is tested, so a cell that sticks out
// past the notice still counts as covered. The low edges belong to `rect` and the high ones do
// not; an `inner` of zero size stands for a single point.
bool Covers(const json& rect, const json& inner) {
    const float cx = inner[0].get<float>() + inner[2].get<float>() / 2;
    const float cy = inner[1].get<float>() + inner[3].get<float>() / 2;
    return cx >= rect[0].get<float>() && cx < rect[0].get<float>() + rect[2].get<float>() &&
           cy >= rect[1].get<float>() && cy < rect[1].get<float>() + rect[3].get<float>();
}

class NoticesAndMeterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so a missing binary is reported as
        // skipped and not as a failed run.
        if (!ProgramRunner::Available()) GTEST_SKIP() << "build the ptable target first";
    }
};

TEST_F(NoticesAndMeterTest, ACellUnderTheAdvertNoticeOpensWhenTheTableIsBackWithinASecond) {
    ProgramRunner run("notice-tap");
    // Only two frames pass between opening iron and going back, because the notice must still be
    // up when strontium is clicked. back.json is written before that click and shows what the
    // click meets.
    ASSERT_TRUE(
        run.Run("wait 1\n"
                "click " +
                    std::string(kIron) +
                    "\n"
                    "frames 2\n"
                    "click UICanvas/Controls/PtableButton\n"
                    "dump " +
                    run.File("back.json") +
                    "\n"
                    "click " +
                    kStrontium +
                    "\n"
                    "expect-log Will open Atom with ID: 38\n"
                    "frames 2\n"
                    "dump " +
                    run.File("after.json"),
                "--lang en"));
    const json back = run.Dump("back.json");
    // The case is only a case while the notice is up and over the cell.
    ASSERT_TRUE(Shown(back, kWarning)) << "the advert notice should still show";
    // The script's first wait uses up one second, so a time under 2.0 leaves less than one for
    // opening iron and coming back.
    EXPECT_LT(back["time"].get<double>(), 2.0) << "within a second of opening iron";
    EXPECT_TRUE(Covers(Component(back, kWarning, "RectTransform")["screenRect"],
                       Component(back, kStrontium, "RectTransform")["screenRect"]))
        << "the notice should lie over strontium's cell at 1280 x 720";

    const json after = run.Dump("after.json");
    // CurrentAtomID counts from zero while the log line gives the atomic number, so strontium is
    // 38 there and 37 here.
    EXPECT_EQ(Component(after, "Controllers", "AtomChanger")["CurrentAtomID"], 37)
        << "strontium should be open";
    // Opening an atom hides the table; a click stopped by the notice would leave it shown.
    EXPECT_FALSE(Shown(after, "UICanvas/Periodic table"));
}

TEST_F(NoticesAndMeterTest, ADragThatStartsOnTheAdvertNoticeMovesTheAtom) {
    ProgramRunner run("notice-drag");
    // The notice's middle at 1280 x 720; the drag goes right by 100 pixels.
    ASSERT_TRUE(
        run.Run("wait 1\n"
                "click " +
                    std::string(kIron) +
                    "\n"
                    "frames 2\n"
                    "dump " +
                    run.File("before.json") +
                    "\n"
                    "drag 496 360 596 360\n"
                    "dump " +
                    run.File("after.json"),
                "--lang en"));
    const json before = run.Dump("before.json");
    // With the notice gone, the drag would start on the bare atom view and prove nothing.
    ASSERT_TRUE(Shown(before, kWarning));
    const json& rect = Component(before, kWarning, "RectTransform")["screenRect"];
    // The drag's starting point as a rect of zero size: half of nothing is added, so Covers tests
    // (496, 360) itself. If the layout moves the notice, this stops the test and prints the new
    // rect.
    ASSERT_TRUE(Covers(rect, json::array({496, 360, 0, 0}))) << rect.dump();
    const float x0 = Component(before, "AtomContainer", "TouchTranslate")["position"][0];
    // The float is read out within this statement, so the temporary dump may go at its end.
    const float x1 =
        Component(run.Dump("after.json"), "AtomContainer", "TouchTranslate")["position"][0];
    // Only the direction is checked, not how far 100 pixels carry the atom.
    EXPECT_GT(x1, x0) << "the atom should follow the finger to the right";
}

TEST_F(NoticesAndMeterTest,
       ADesktopScreenshotIsOpenedWhereItLiesAndAnnouncedInTheInterfaceLanguage) {
    ProgramRunner run("saved-notice");
    // The dump comes four seconds after the click, so the picture must be saved and the notice
    // still up by then.
    ASSERT_TRUE(
        run.Run("frames 3\n"
                "click UICanvas/Controls/TopBar/ScreenshotButton\n"
                "wait 4\n"
                "dump " +
                    run.File("dump.json"),
                "--lang fr --platform desktop"));
    const json dump = run.Dump("dump.json");
    // The first list holds the address as the program asked for it, a path on the device; the
    // second holds what the OS received, a file address on the real disk.
    const json& asked = dump["device"]["openedAddresses"];
    const json& handed = dump["device"]["addressesHandedToOS"];
    // Both sizes are asserted before any indexing, since reading past the end of a const json
    // array is undefined. One entry in each also rules out opening the picture twice.
    ASSERT_EQ(asked.size(), 1u) << asked.dump();
    ASSERT_EQ(handed.size(), 1u) << handed.dump();
    const std::string devicePath = asked[0];
    EXPECT_TRUE(std::regex_match(
        devicePath, std::regex(R"(/mnt/sdcard/DCIM/Camera/QMV_AR\d{4}-\d\d-\d\d-\d{6}\.png)")))
        << devicePath;
    // No separator is added, because the device path checked above starts with a slash.
    const std::string realPath = run.DeviceRoot() + devicePath;
    EXPECT_EQ(handed[0], "file://" + realPath);
    EXPECT_TRUE(fs::is_regular_file(realPath)) << "the OS is handed a file that exists";

    const std::string notice = "UICanvas/Overlay/SavedPictureNotice";
    ASSERT_TRUE(Shown(dump, notice)) << "the user should be told where the picture went";
    EXPECT_EQ(Component(dump, notice + "/Heading", "Text")["text"], "Image enregistrée");
    // The notice must name the real place on disk, not the /mnt/sdcard path the program asked for.
    EXPECT_EQ(Component(dump, notice + "/Place", "Text")["text"], realPath);
}

TEST_F(NoticesAndMeterTest, TheFrameRateMeterShowsNoRateBeforeItHasMeasuredOne) {
    ProgramRunner run("meter");
    ASSERT_TRUE(run.Run("dump " + run.File("first.json") +
                            "\n"
                            "wait 3\n"
                            "dump " +
                            run.File("later.json"),
                        "--lang en"));
    const json first = run.Dump("first.json");
    // The dump is the script's first command, so a single frame has run and there is no rate to
    // show yet.
    ASSERT_EQ(first["frame"], 1);
    // The field is the meter's text: it must be empty, not a zero rate.
    EXPECT_EQ(Component(first, "Controllers", "GoogleAdMobController")["fps"], "");
    EXPECT_EQ(Component(run.Dump("later.json"), "Controllers", "GoogleAdMobController")["fps"],
              "60 fps");
}

}  // namespace
