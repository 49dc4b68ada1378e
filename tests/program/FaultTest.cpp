// Faults through the real program: a missing resource folder, broken clips,
// a data folder that cannot be written. Each run must end normally, with the
// failure in the debug log and the app still answering taps.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/support/SceneTestSupport.h"

namespace fs = std::filesystem;

namespace {

struct ProgramRun {
    // Stays -1 unless the command exits normally, so a run that broke off cannot pass for exit
    // code 0.
    int exitCode = -1;
    std::string log;
    // Null when the run left no dump file, and a discarded value when the file is not valid JSON.
    // Neither is an object, which is what FindComponent checks first.
    nlohmann::json dump;
};

// Gives each test a scratch folder of its own, which holds the script, log, dump and stderr of its
// runs. Tests call RunPtable, then look for lines with Has and for components with FindComponent.
class FaultTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!fs::exists(PTABLE_BINARY)) GTEST_SKIP() << "ptable is not built";
        // The process id and test name keep test processes running side by side out of each
        // other's files. A folder left under the same name is wiped before use.
        dir = fs::temp_directory_path() /
              ("ptable-fault-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs ptable headless on the table scene with `script`; the dump is read back.
    ProgramRun RunPtable(const std::string& script, const std::string& extraArgs) {
        // The temporary stream closes at the end of this statement, so the script is on disk
        // before the program starts. The dump command is appended directly, so `script` must end
        // with a newline.
        std::ofstream(dir / "script.txt")
            << script << "dump " << (dir / "dump.json").string() << "\n";
        // The paths built here are put in single quotes for the shell, but `extraArgs` goes in as
        // it is, so callers must quote their own paths.
        std::string cmd = std::string(PTABLE_BINARY) + " --headless --scene PtableScene --lang en" +
                          " --script '" + (dir / "script.txt").string() + "' --log '" +
                          (dir / "log.txt").string() + "' " + extraArgs + " 2>'" +
                          (dir / "stderr.txt").string() + "'";
        ProgramRun r;
        int status = std::system(cmd.c_str());
        // std::system returns a wait status, not an exit code: an exit with 1 would not read as 1
        // without this decoding.
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream log(dir / "log.txt");
        std::stringstream ss;
        ss << log.rdbuf();
        r.log = ss.str();
        std::ifstream d(dir / "dump.json");
        // With exceptions turned off, a half-written dump gives a discarded value instead of
        // throwing out of the test.
        if (d) r.dump = nlohmann::json::parse(d, nullptr, false);
        return r;
    }

    // The pointer leads into `dump`, so the ProgramRun it came from must outlive it.
    static const nlohmann::json* FindComponent(const nlohmann::json& dump,
                                               const std::string& type) {
        if (!dump.is_object()) return nullptr;
        return ptable::test::FindDumpedComponentAnywhere(dump["objects"], type);
    }
    // Compares whole lines, because a substring search for "Will open Atom with ID: 1" would also
    // accept a line ending in 11 or 15.
    static bool Has(const std::string& log, const std::string& line) {
        std::istringstream in(log);
        for (std::string l; std::getline(in, l);)
            if (l == line) return true;
        return false;
    }

    fs::path dir;
};

TEST_F(FaultTest, WithoutAResourceFolderTheTableStillOpensElements) {
    // The folder "none" is never created. The second click follows a return to the table, so it
    // also shows that the app still takes input after opening an element.
    ProgramRun r = RunPtable(
        "click UICanvas/Periodic table/Raw3/Cell7\nframes 30\n"
        "click UICanvas/Controls/PtableButton\nclick UICanvas/Periodic table/Raw0/Cell0\nframes "
        "30\n",
        "--resources '" + (dir / "none").string() + "' --data-dir '" + (dir / "data").string() +
            "'");
    EXPECT_EQ(r.exitCode, 0) << r.log;
    EXPECT_NE(r.log.find("[program] no resource folder at"), std::string::npos);
    EXPECT_TRUE(Has(r.log, "Will open Atom with ID: 26"));
    EXPECT_TRUE(Has(r.log, "Will open Atom with ID: 1"));
    auto* atom = FindComponent(r.dump, "AtomChanger");
    ASSERT_NE(atom, nullptr);
    // This value is one below the logged ID: element 1 is stored as 0, so the last click decided
    // the final state.
    EXPECT_EQ((*atom)["CurrentAtomID"], 0);
}

TEST_F(FaultTest, TruncatedAndMislabelledClipsDoNotStopTheNarrationOfOthers) {
    // A resource folder beside the real one: everything shared but the
    // English whole-narration clips, where iron's is cut short and oxygen's is a PNG.
    fs::path real = PTABLE_RESOURCES;
    // Must hold before the folder is built, as the shortened clip is cut from this file.
    ASSERT_TRUE(fs::exists(real / "sounds/1/26.ogg")) << "clips are not generated";
    fs::path res = dir / "res";
    // sounds and sounds/1 are made as real folders, not links. Through a linked folder, the
    // removals and writes below would change the real clips.
    fs::create_directories(res / "sounds/1");
    for (const auto& e : fs::directory_iterator(real))
        if (e.path().filename() != "sounds")
            fs::create_symlink(e.path(), res / e.path().filename());
    for (const auto& e : fs::directory_iterator(real / "sounds"))
        if (e.path().filename() != "1")
            fs::create_symlink(e.path(), res / "sounds" / e.path().filename());
    for (const auto& e : fs::directory_iterator(real / "sounds/1"))
        fs::create_symlink(e.path(), res / "sounds/1" / e.path().filename());
    // The links have to go before the new files are written, since opening a link for writing
    // would overwrite the real clip it points to.
    fs::remove(res / "sounds/1/26.ogg");
    fs::remove(res / "sounds/1/8.ogg");
    {
        std::ifstream in(real / "sounds/1/26.ogg", std::ios::binary);
        // Only the first 300 bytes of the clip are kept.
        std::string head(300, '\0');
        in.read(head.data(), head.size());
        std::ofstream(res / "sounds/1/26.ogg", std::ios::binary) << head;
        const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                     0,    0,   0,   13,  'I',  'H',  'D',  'R'};
        std::ofstream(res / "sounds/1/8.ogg", std::ios::binary)
            .write(reinterpret_cast<const char*>(png), sizeof png);
    }
    ProgramRun r = RunPtable(
        "click UICanvas/Periodic table/Raw3/Cell7\nframes 60\n"
        "click UICanvas/Controls/PtableButton\nclick UICanvas/Periodic table/Raw1/Cell15\nframes "
        "60\n"
        "click UICanvas/Controls/PtableButton\nclick UICanvas/Periodic table/Raw0/Cell0\nframes "
        "60\n",
        "--resources '" + res.string() + "' --data-dir '" + (dir / "data").string() + "'");
    EXPECT_EQ(r.exitCode, 0) << r.log;
    EXPECT_TRUE(Has(r.log, "Will open Atom with ID: 26"));
    EXPECT_TRUE(Has(r.log, "Will open Atom with ID: 8"));
    EXPECT_TRUE(Has(r.log, "Will open Atom with ID: 1"));
    auto* player = FindComponent(r.dump, "AudioPlayer");
    ASSERT_NE(player, nullptr);
    // The two broken clips were opened first, so this list shows that the player moved on to
    // hydrogen's clip, and the source must still be playing it when the dump is taken.
    EXPECT_EQ((*player)["PlayListPathes"], nlohmann::json::array({"sounds/1/1"}));
    auto* source = FindComponent(r.dump, "AudioSource");
    ASSERT_NE(source, nullptr);
    EXPECT_EQ((*source)["isPlaying"], true) << source->dump();
}

// Objects of the dump by path, to read their own shown flags.
const nlohmann::json* ObjectAt(const nlohmann::json& list, const std::string& path) {
    // Goes down only where `path` starts with the object's path plus a slash. Looking for
    // "A/Cell10" therefore skips "A/Cell1", whose path is a mere prefix. The result points into
    // `list`, and null means no such object.
    for (const auto& o : list) {
        if (o["path"] == path) return &o;
        if (path.rfind(o["path"].get<std::string>() + "/", 0) == 0)
            return ObjectAt(o["children"], path);
    }
    return nullptr;
}

TEST_F(FaultTest, ScreenshotsIntoUnwritableFoldersAreLoggedAndTheAppGoesOn) {
    // A regular file where a folder should be: nothing can be written below it.
    fs::path blocked = dir / "blocked";
    // A path below a regular file fails whoever runs the test, whereas permission bits would not
    // stop root.
    std::ofstream(blocked) << "not a folder";
    const std::string script =
        "click UICanvas/Periodic table/Raw3/Cell7\nframes 10\n"
        "click UICanvas/Controls/TopBar/ScreenshotButton\nwait 4\n"
        "click UICanvas/Controls/PtableButton\nclick UICanvas/Periodic table/Raw0/Cell0\nframes "
        "10\n";
    // Each case blocks one folder and leaves the other usable, so the expected log text belongs to
    // that failure alone.
    struct Case {
        const char* what;
        fs::path data, deviceRoot;
        const char* logPart;
    } cases[] = {
        {"camera folder", dir / "data", blocked / "device", "[engine] failure in ScreenShoot"},
        {"data folder", blocked, dir / "device", "[capture] screenshot '"},
    };
    for (const auto& c : cases) {
        ProgramRun r = RunPtable(script, "--data-dir '" + c.data.string() + "' --device-root '" +
                                             c.deviceRoot.string() + "'");
        EXPECT_EQ(r.exitCode, 0) << c.what << "\n" << r.log;
        // A substring search, unlike Has, because `logPart` is only a piece of the line: the
        // second one stops at the quote that opens a name.
        EXPECT_NE(r.log.find(c.logPart), std::string::npos) << c.what << "\n" << r.log;
        EXPECT_TRUE(Has(r.log, "Will open Atom with ID: 1")) << c.what;
        // The program must not have replaced the file with a folder. The second case also relies
        // on it still being there.
        EXPECT_TRUE(fs::is_regular_file(blocked));
        // Whatever failed, nothing stays hidden from the user afterwards.
        auto* shot = FindComponent(r.dump, "ScreenShoot");
        ASSERT_NE(shot, nullptr);
        for (const auto& path : (*shot)["HideFromScreenShot"]) {
            // The list may hold null entries, which name no object to look up.
            if (path.is_null()) continue;
            auto* o = ObjectAt(r.dump["objects"], path.get<std::string>());
            ASSERT_NE(o, nullptr) << path;
            EXPECT_TRUE((*o)["active"].get<bool>()) << c.what << ": " << path << " left hidden";
        }
    }
}

}  // namespace
