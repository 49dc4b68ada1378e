// The top bar end to end, through the program as a person would use it:
// scripted clicks on the screenshot button (files, dump and picture checked,
// for Android and for iOS) and on the seven link buttons (the dump's
// recorded addresses checked).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "platform/render/Backends.h"
#include "tests/support/SceneTestSupport.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kButton = "UICanvas/Controls/TopBar/ScreenshotButton";
// Window pixels of the 1280 x 720 surface: the button's centre, and a spot of
// the top bar where nothing is drawn over the background.
constexpr int kButtonX = 1244, kButtonY = 32;
// Empty top bar between the search field (to x 520) and the links (from x 800).
constexpr int kEmptyX = 660, kEmptyY = 32;

// What one run leaves behind. The folders stay on disk until the test removes `root`. `dump` stays
// null if the program wrote none and is a discarded value if the file isn't valid JSON, so tests
// check is_object() before reading into it.
struct ProgramRun {
    fs::path root, data, device;
    nlohmann::json dump;
    std::string log;
};

// Runs the program headless on `platform`: a picture of the screen first, then
// a click on the screenshot button and four seconds of frames.
ProgramRun Shoot(const std::string& platform) {
    ProgramRun r;
    // The platform and the process id keep the Android and iOS runs, and test programs running
    // side by side, out of each other's folders.
    r.root = fs::temp_directory_path() /
             ("ptable_shot_program_" + platform + "_" + std::to_string(::getpid()));
    // A leftover folder under the same process id could hold an old picture, which Screenshots()
    // would count as a second one.
    fs::remove_all(r.root);
    fs::create_directories(r.root);
    r.data = r.root / "data";
    r.device = r.root / "device";
    const fs::path script = r.root / "shot.txt";
    {
        // The enclosing block closes the stream, so the whole script is on disk before the program
        // starts reading it.
        std::ofstream s(script);
        // The order matters: the picture before must precede the click, which hides the button.
        // The capture takes about three seconds of game time (hide, capture, show and move,
        // broadcast, a second apart), so after four the dump holds its results.
        s << "frames 3\n"
          << "screenshot " << (r.root / "before.png").string() << "\n"
          << "click " << kButton << "\n"
          << "wait 4\n"
          << "dump " << (r.root / "dump.json").string() << "\n"
          << "quit\n";
    }
    const std::string cmd =
        std::string(PTABLE_BINARY) + " --headless --scene PtableScene --lang en --platform " +
        platform + " --data-dir " + r.data.string() + " --device-root " + r.device.string() +
        " --log " + (r.root / "log.txt").string() + " --script " + script.string();
    // An EXPECT, because gtest's fatal ASSERT can only be used in functions returning void. After
    // a failed run the function carries on and the tests find no dump.
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(r.root / "dump.json");
    // With exceptions turned off by the last argument, broken JSON gives a value for which
    // is_object() is false instead of throwing.
    if (in) r.dump = nlohmann::json::parse(in, nullptr, false);
    std::ifstream log(r.root / "log.txt");
    r.log.assign(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>());
    return r;
}

std::vector<std::string> Screenshots(const fs::path& dir) {
    // Must match the whole file name, for example QMV_AR2023-11-15-011320.png; before.png never
    // counts.
    static const std::regex name(R"(QMV_AR\d{4}-\d{2}-\d{2}-\d{6}\.png)");
    std::vector<std::string> found;
    std::error_code ec;
    // The error_code form returns false for a folder that doesn't exist, so the result is an empty
    // list and not an exception from the iterator.
    if (!fs::is_directory(dir, ec)) return found;
    for (const auto& e : fs::directory_iterator(dir))
        if (std::regex_match(e.path().filename().string(), name))
            found.push_back(e.path().filename().string());
    return found;
}

pt::PixelImage::Rgba PixelOf(const fs::path& png, int x, int y) {
    pt::PixelImage img;
    std::string error;
    EXPECT_TRUE(pt::LoadPng(png.string(), img, error)) << png << ": " << error;
    // Strictly greater, since pixels count from 0: in a picture 1280 wide, x 1279 is the last that
    // can be read. Outside the picture the result is a default pixel.
    return img.width > x && img.height > y ? img.At(x, y) : pt::PixelImage::Rgba{};
}

std::string Str(pt::PixelImage::Rgba p) {
    return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) +
           ")";
}

// Exact match of the three colour channels; alpha is left out.
bool Same(pt::PixelImage::Rgba a, pt::PixelImage::Rgba b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

class CaptureProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Skipping in SetUp also keeps the test body from running, so a missing program is
        // reported as skipped, not as failed.
        if (!fs::exists(PTABLE_BINARY)) GTEST_SKIP() << "no program at " << PTABLE_BINARY;
    }
};

TEST_F(CaptureProgramTest, AndroidSavesIntoTheMappedCameraFolderAndAnnouncesIt) {
    ProgramRun r = Shoot("android");
    // The device's absolute paths are mapped below the device root. The part added here has no
    // leading slash, because joining an absolute path would replace `r.device` altogether.
    const fs::path camera = r.device / "mnt/sdcard/DCIM/Camera";
    const auto inCamera = Screenshots(camera);
    // Fatal, because inCamera[0] is read from here on.
    ASSERT_EQ(inCamera.size(), 1u) << "one time-stamped picture in " << camera;
    EXPECT_TRUE(Screenshots(r.data).empty()) << "moved out of the data folder";
    EXPECT_NE(r.log.find("AndroidPlayer\n"), std::string::npos);

    const std::string galleryPath = "/mnt/sdcard/DCIM/Camera/" + inCamera[0];
    ASSERT_TRUE(r.dump.is_object()) << "no dump";
    const auto& bridge = r.dump["device"]["androidBridge"];
    // The calls are checked by position: 0 fetches the activity, 1 parses the address, 2 builds
    // the intent, 3 sends it. The count comes first so that these indexes exist.
    ASSERT_EQ(bridge.size(), 4u) << bridge.dump();
    EXPECT_EQ(bridge[1]["args"][0], "file://" + galleryPath);
    EXPECT_EQ(bridge[2]["args"][0], "android.intent.action.MEDIA_MOUNTED");
    EXPECT_EQ(bridge[3]["method"], "sendBroadcast");
    EXPECT_EQ(r.dump["device"]["openedAddresses"], nlohmann::json::array({galleryPath}));

    // The button was on the screen before and is not in the picture.
    const auto before = PixelOf(r.root / "before.png", kButtonX, kButtonY);
    const auto shot = PixelOf(camera / inCamera[0], kButtonX, kButtonY);
    // The background is sampled from the same picture, so the test needs no fixed colour.
    const auto empty = PixelOf(camera / inCamera[0], kEmptyX, kEmptyY);
    // Guards the next check: if the coordinates missed the button, its place would equal the
    // background in both pictures and prove nothing.
    EXPECT_FALSE(Same(before, empty)) << "the button should show in the picture before";
    EXPECT_TRUE(Same(shot, empty))
        << "the button's place shows " << Str(shot) << " instead of the background " << Str(empty);
    // A fatal failure above leaves before this line, so the script, log and pictures remain for a
    // look.
    fs::remove_all(r.root);
}

TEST_F(CaptureProgramTest, IPhoneKeepsThePictureInTheDataFolder) {
    ProgramRun r = Shoot("ios");
    EXPECT_EQ(Screenshots(r.data).size(), 1u) << "one time-stamped picture in " << r.data;
    EXPECT_FALSE(fs::exists(r.device / "mnt")) << "no camera folder on iOS";
    EXPECT_NE(r.log.find("IPhonePlayer\n"), std::string::npos);
    ASSERT_TRUE(r.dump.is_object()) << "no dump";
    EXPECT_TRUE(r.dump["device"]["androidBridge"].empty());
    EXPECT_TRUE(r.dump["device"]["openedAddresses"].empty());
    fs::remove_all(r.root);
}

TEST_F(CaptureProgramTest, LinkButtonsHandTheirAddressesOverUnchanged) {
    const fs::path root =
        fs::temp_directory_path() / ("ptable_links_program_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    // Paired by index with `members` below: button i must open the address held in member i, so
    // both lists have to change together.
    const char* buttons[] = {"FacebookButton", "YouTubeButton", "GooglePlayButton",
                             "AppStoreButton", "TwitterButton", "HomePageButton",
                             "InstagramButton"};
    const char* members[] = {"FaceLink",    "YouTubeLink", "GooglePlayLink", "AppStoreLink",
                             "TwitterLink", "QMVLink",     "InstagramLink"};
    {
        std::ofstream s(root / "links.txt");
        s << "frames 2\n";
        // One click per button in list order, which is the order the recorded addresses are
        // expected in.
        for (const char* b : buttons) s << "click UICanvas/Controls/TopBar/Links/" << b << "\n";
        s << "dump " << (root / "dump.json").string() << "\nquit\n";
    }
    const std::string cmd = std::string(PTABLE_BINARY) +
                            " --headless --scene PtableScene --lang fr --data-dir " +
                            (root / "data").string() + " --log " + (root / "log.txt").string() +
                            " --script " + (root / "links.txt").string();
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(root / "dump.json");
    const auto dump = nlohmann::json::parse(in);

    // The addresses as the component holds them, from its own entry in the dump.
    const nlohmann::json* settings =
        ptable::test::FindDumpedComponentAnywhere(dump["objects"], "OpenSoicalURL");
    ASSERT_NE(settings, nullptr) << "no OpenSoicalURL in the dump";
    nlohmann::json expected = nlohmann::json::array();
    for (const char* m : members) expected.push_back((*settings)[m]);
    // Compares the whole list, so a skipped button, a double opening, a swapped pair or a changed
    // character each fails.
    EXPECT_EQ(dump["device"]["openedAddresses"], expected);
    fs::remove_all(root);
}

}  // namespace
