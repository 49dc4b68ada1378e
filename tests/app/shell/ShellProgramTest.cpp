// The program end to end: start in three system languages, then scripted
// drag, pinch and twist on the atom view and the reset, read from the dump.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/SceneTestSupport.h"

namespace {

namespace fs = std::filesystem;

using ptable::test::FindDumpedObject;

// A miss is recorded as a test failure and answered with a shared null value, so the caller gets a
// reference in any case. Indexing that null with a key throws, which ends the test after the
// message naming the path or type.
const nlohmann::json& Component(const nlohmann::json& scene, const std::string& path,
                                const std::string& type) {
    static const nlohmann::json missing;
    const auto* o = FindDumpedObject(scene["objects"], path);
    if (!o) {
        ADD_FAILURE() << "no object " << path << " in the dump";
        return missing;
    }
    if (const auto* c = ptable::test::FindDumpedComponent(o, type)) return *c;
    ADD_FAILURE() << "no " << type << " on " << path;
    return missing;
}

// A missing object gives false but also records a failure, so an EXPECT_FALSE on a mistyped path
// cannot pass unnoticed.
bool Active(const nlohmann::json& scene, const std::string& path) {
    const auto* o = FindDumpedObject(scene["objects"], path);
    EXPECT_NE(o, nullptr) << "no object " << path;
    return o && (*o)["active"].get<bool>();
}

class ShellProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!fs::exists(PTABLE_BINARY))
            GTEST_SKIP() << "build the ptable target first: " << PTABLE_BINARY;
        // The process id keeps test processes that run side by side out of each other's files.
        // When the binary is missing, dir stays empty, and TearDown then has nothing to remove.
        dir = fs::temp_directory_path() / ("ptable-shell-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (!dir.empty()) fs::remove_all(dir);
    }

    // Runs the table scene with `script`; the log lines come back in `log`.
    void Run(const std::string& lang, const std::string& script) {
        const fs::path scriptFile = dir / "script.txt", logFile = dir / "log.txt";
        // The language test calls Run three times in one folder. Without this, a program that dies
        // before logging would be judged by the previous run's lines.
        fs::remove(logFile);
        // The unnamed stream closes at the end of this statement, so the script is fully on disk
        // before the program starts.
        std::ofstream(scriptFile) << script;
        const std::string command =
            std::string(PTABLE_BINARY) + " --headless --scene PtableScene --lang " + lang +
            " --script '" + scriptFile.string() + "' --log '" + logFile.string() + "'";
        // The call blocks until the program exits, so the log and the dumps can be read straight
        // afterwards.
        const int rc = std::system(command.c_str());
        std::ifstream in(logFile);
        log.clear();
        for (std::string line; std::getline(in, line);) log.push_back(line);
        std::string all;
        for (auto& l : log) all += l + "\n";
        // The check comes after the log is read so that a failed run can show its output. A fatal
        // failure leaves only Run; the calling test continues.
        ASSERT_EQ(rc, 0) << command << "\nlog:\n" << all;
    }
    nlohmann::json Dump(const std::string& name) const {
        std::ifstream in(dir / name);
        EXPECT_TRUE(in) << "no dump " << name;
        return in ? nlohmann::json::parse(in) : nlohmann::json::object();
    }
    std::string DumpCommand(const std::string& name) const {
        return "dump " + (dir / name).string() + "\n";
    }

    fs::path dir;
    std::vector<std::string> log;
};

constexpr const char* kApp = "Controllers";
constexpr const char* kPanel = "UICanvas/Overlay/HelpPanel";

TEST_F(ShellProgramTest, StartInEachSystemLanguage) {
    struct Case {
        const char* lang;
        int id;
        const char* alignment;
    };
    // The id is the column of the language: Arabic 0, English 1, French 2. German has no column
    // and falls back to 1.
    const Case cases[] = {{"ar", 0, "UpperRight"}, {"fr", 2, "UpperLeft"}, {"de", 1, "UpperLeft"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        Run(c.lang, "frames 2\n" + DumpCommand("start.json") + "quit\n");
        auto scene = Dump("start.json");
        EXPECT_EQ(Component(scene, kApp, "StartPtableApp")["currentLangID"], c.id);
        // The flag in the dump is the object's own, not its visibility: one close button is
        // expected to be active although the panel around it is closed.
        EXPECT_EQ(Active(scene, std::string(kPanel) + "/XHelpButtonAr"), c.id == 0);
        EXPECT_EQ(Active(scene, std::string(kPanel) + "/XHelpButton"), c.id != 0);
        EXPECT_FALSE(Active(scene, kPanel));
        EXPECT_EQ(Component(scene, std::string(kPanel) + "/HelpTitle", "Text")["alignment"],
                  c.alignment);
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(Component(scene, std::string(kPanel) + "/HelpText" + std::to_string(i),
                                "Text")["alignment"],
                      c.alignment)
                << "help text " << i;

        const std::vector<std::string> wanted{
            "Haiiii", "You CLick on CloseHelpPanel Button", "You click: ShowPtable",
            "You CLick on Displacement Button", "End Of Start............"};
        // Other lines may stand between the wanted ones, but the order must hold: w moves on only
        // when a line equals the next wanted text, so it ends at 5 when the whole list was met.
        size_t w = 0;
        for (const auto& l : log)
            if (w < wanted.size() && l == wanted[w]) ++w;
        EXPECT_EQ(w, wanted.size())
            << "missing in order: " << wanted[std::min(w, wanted.size() - 1)];
    }
}

// One run of the program makes three dumps: after the gestures, after the reset and after one
// press of the axis button. The stages build on each other, so a command added early in the script
// changes the later expectations too.
TEST_F(ShellProgramTest, ScriptedGesturesMoveScaleAndTurnTheAtomAndResetRestoresIt) {
    // Opening iron hides the table; the gestures then happen over the free
    // part of the atom view, above the advert warning's place.
    Run("en",
        "frames 2\n"
        "click UICanvas/Periodic table/Raw3/Cell7\n"
        "wait 1\n"
        "drag 300 250 400 200\n"
        "pinch 500 200 1.5\n"
        "twist 500 200 40\n" +
            DumpCommand("moved.json") +
            "click UICanvas/Controls/ResetAtomContainerBoutton\n"
            "expect-log ResetRotaion\n" +
            DumpCommand("reset.json") + "click UICanvas/Controls/ChangeOrintaionDirectionButton\n" +
            DumpCommand("axis.json") + "quit\n");
    const std::string atom = "AtomContainer";

    // Kept in a named variable because framing, eye, q and rot below are references to values held
    // by this dump.
    auto moved = Dump("moved.json");
    auto pos = Component(moved, atom, "TouchTranslate")["position"];
    ASSERT_EQ(pos.size(), 3u);
    // The finger went 100 px right and 50 px up: the atom follows it in the
    // plane facing the camera, at its depth, on the 720 px high screen.
    const auto& framing = Component(moved, "Main Camera", "AtomViewFraming");
    const auto& eye = framing["position"];
    const auto& q = framing["rotation"];
    ASSERT_EQ(eye.size(), 3u);
    ASSERT_EQ(q.size(), 4u);
    // The dump lists the quaternion as x, y, z, w. With no rotation (0, 0, 0, 1) the formulas
    // below give right (1, 0, 0), up (0, 1, 0) and forward (0, 0, 1).
    const double qx = q[0], qy = q[1], qz = q[2], qw = q[3];
    // Columns of the camera's rotation: its right, up and forward axes.
    const double right[3] = {1 - 2 * (qy * qy + qz * qz), 2 * (qx * qy + qw * qz),
                             2 * (qx * qz - qw * qy)};
    const double up[3] = {2 * (qx * qy - qw * qz), 1 - 2 * (qx * qx + qz * qz),
                          2 * (qy * qz + qw * qx)};
    const double forward[3] = {2 * (qx * qz + qw * qy), 2 * (qy * qz - qw * qx),
                               1 - 2 * (qx * qx + qy * qy)};
    // The atom started at the origin.
    double depth = 0;
    // Depth is (atom - eye) · forward, which for an atom at the origin is -eye · forward. An
    // unrotated camera at (0, 0, -10) gives 10.
    for (int i = 0; i < 3; ++i) depth -= eye[i].get<double>() * forward[i];
    ASSERT_GT(depth, 1) << "the atom is not in front of the camera";
    const double fov = Component(moved, "Main Camera", "Camera")["fieldOfView"];
    // World units per pixel: the height visible at that depth divided by the screen's 720 pixels.
    // For a 60 degree view at depth 10 this is 11.547 / 720 = 0.016, so 100 pixels move the atom
    // by about 1.6.
    const double upp = 2 * depth * std::tan(fov / 2 * M_PI / 180) / 720;
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(pos[i].get<double>(), (100 * right[i] + 50 * up[i]) * upp, 1e-3)
            << "axis " << i << ": " << pos;
    EXPECT_NEAR(Component(moved, atom, "TouchScale")["localScale"][0].get<double>(), 1.5, 1e-3);
    const auto& rot = Component(moved, atom, "TouchRotate");
    EXPECT_NEAR(rot["angleFromUnrotated"].get<double>(), 40, 0.1) << rot;
    // A turn by angle a about y is the quaternion (0, sin(a/2), 0, cos(a/2)), so x and z must
    // vanish.
    EXPECT_NEAR(rot["rotation"][0].get<double>(), 0, 1e-4) << "turned about y only: " << rot;
    EXPECT_NEAR(rot["rotation"][2].get<double>(), 0, 1e-4) << "turned about y only: " << rot;

    auto reset = Dump("reset.json");
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(Component(reset, atom, "TouchTranslate")["position"][i].get<double>(), 0, 1e-5);
        EXPECT_NEAR(Component(reset, atom, "TouchScale")["localScale"][i].get<double>(), 1, 1e-6);
    }
    EXPECT_NEAR(Component(reset, atom, "TouchRotate")["angleFromUnrotated"].get<double>(), 0, 1e-3);
    const auto& app = Component(reset, kApp, "StartPtableApp");
    // For the drag and pinch switches 0 means on, which the enabled checks below confirm on the
    // components themselves.
    EXPECT_EQ(app["CurrentMovmentValueID"], 0);
    EXPECT_EQ(app["CurrentResizeValueID"], 0);
    EXPECT_EQ(app["CurrentOrintaionID"], 0);
    EXPECT_TRUE(Component(reset, atom, "TouchTranslate")["enabled"].get<bool>());
    EXPECT_TRUE(Component(reset, atom, "TouchScale")["enabled"].get<bool>());

    auto axis = Dump("axis.json");
    // The press follows the reset, so the axis state steps from 0 to 1, the x axis.
    EXPECT_EQ(Component(axis, kApp, "StartPtableApp")["CurrentOrintaionID"], 1);
    EXPECT_EQ(Component(axis, atom, "TouchRotate")["axis"], nlohmann::json::parse("[1.0,0.0,0.0]"));
    EXPECT_EQ(
        Component(axis, "UICanvas/Controls/ChangeOrintaionDirectionButton", "Image")["sprite"],
        "AxisX");
}

}  // namespace
