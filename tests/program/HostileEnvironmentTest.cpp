// The real program in a hostile environment: a disk that fills up (a file
// size limit makes every write past 64 KiB fail, as on a full disk), scripts
// that are no files or never end, script lines that hold terminal escapes.
// Each run ends with an honest exit code and message, and leaves no broken file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct ProgramRun {
    int exitCode = -1;
    std::string out, err, log;
};

class HostileEnvironmentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!fs::exists(PTABLE_BINARY)) GTEST_SKIP() << "ptable is not built";
        dir = fs::temp_directory_path() /
              ("ptable-hostile-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    // ptable headless on the table scene with `args`; stdout is read through
    // a pipe (no file size limit applies there). `fullDisk` limits every file
    // the program writes to 64 KiB.
    ProgramRun Ptable(const std::string& args, bool fullDisk = false) {
        const std::string limit = fullDisk ? "trap '' XFSZ; ulimit -f 128; " : "";
        const std::string cmd =
            "cd '" + dir.string() + "' && " + limit + "exec timeout 300 " + PTABLE_BINARY +
            " --headless --scene PtableScene --lang en --log '" + (dir / "log.txt").string() +
            "' --data-dir '" + (dir / "data").string() + "' " + args + " 2>'" +
            (dir / "stderr.txt").string() + "'";
        ProgramRun r;
        FILE* pipe = ::popen(cmd.c_str(), "r");
        if (!pipe) return r;
        char buf[65536];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) r.out.append(buf, n);
        const int status = ::pclose(pipe);
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.err = Read(dir / "stderr.txt");
        r.log = Read(dir / "log.txt");
        return r;
    }
    std::string Script(const std::string& text) {
        std::ofstream(dir / "script.txt", std::ios::binary) << text;
        return "--script '" + (dir / "script.txt").string() + "'";
    }
    // Every file below `folder` whose name holds `part`.
    static std::vector<std::string> FilesWith(const fs::path& folder, const std::string& part) {
        std::vector<std::string> out;
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(folder, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            if (it->path().filename().string().find(part) != std::string::npos)
                out.push_back(it->path().string());
        return out;
    }

    fs::path dir;
};

// The picture does not fit: the script fails with the reason, the log says
// why, and no truncated PNG (nor a partial one) is left.
TEST_F(HostileEnvironmentTest, AScreenshotOnAFullDiskFailsAndLeavesNoFile) {
    const ProgramRun r =
        Ptable(Script("frames 5\nscreenshot " + (dir / "shot.png").string() + "\n"), true);
    EXPECT_EQ(r.exitCode, 1) << r.err << r.log;
    EXPECT_NE(r.err.find("could not write '" + (dir / "shot.png").string() + "'"),
              std::string::npos)
        << r.err;
    EXPECT_NE(
        r.log.find("[render] cannot write PNG '" + (dir / "shot.png").string() + "': cannot write"),
        std::string::npos)
        << r.log;
    EXPECT_NE(r.log.find("File too large"), std::string::npos) << r.log;
    EXPECT_FALSE(fs::exists(dir / "shot.png"));
    EXPECT_EQ(FilesWith(dir, "partial"), std::vector<std::string>{});
}

// The screenshot button on a full disk: the picture fails, so nothing is
// moved into the gallery, announced or opened, and no broken file stays.
TEST_F(HostileEnvironmentTest, TheScreenshotButtonOnAFullDiskAnnouncesNothing) {
    const ProgramRun r = Ptable(Script("click UICanvas/Periodic table/Raw3/Cell7\nframes 10\n"
                                       "click UICanvas/Controls/TopBar/ScreenshotButton\nwait 4\n"
                                       "dump /dev/stdout\n"),
                                true);
    EXPECT_EQ(r.exitCode, 0) << r.err << r.log;
    EXPECT_NE(r.log.find("File too large"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("[capture] no picture to move, announce or open: " +
                         (dir / "data").string() + "/QMV_AR"),
              std::string::npos)
        << r.log;
    const nlohmann::json dump = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_TRUE(dump.is_object()) << r.out.substr(0, 200);
    EXPECT_EQ(dump["device"]["openedAddresses"], nlohmann::json::array());
    EXPECT_EQ(dump["device"]["androidBridge"], nlohmann::json::array());
    EXPECT_EQ(FilesWith(dir / "data", ".png"), std::vector<std::string>{});
    EXPECT_EQ(FilesWith(dir / "data", "partial"), std::vector<std::string>{});
}

// What cannot be read as a script ends the program at once with exit 2 and
// the reason, instead of running an empty script for ever or running out of
// memory.
TEST_F(HostileEnvironmentTest, AScriptThatIsNoFileOrNeverEndsIsRefused) {
    fs::create_directories(dir / "folder");
    struct Case {
        std::string script;
        std::string reason;
    } cases[] = {
        {(dir / "folder").string(), "is a folder, not a file"},
        {"/dev/zero", "is larger than the 1048576 bytes a script may have"},
    };
    for (const auto& c : cases) {
        const ProgramRun r = Ptable("--script '" + c.script + "'");
        EXPECT_EQ(r.exitCode, 2) << c.script << "\n" << r.err;
        EXPECT_NE(r.err.find("'" + c.script + "' " + c.reason), std::string::npos)
            << c.script << "\n"
            << r.err;
    }
}

// A script line with terminal escapes is quoted with them written out: the
// message reaches the terminal as text, never as commands to it.
TEST_F(HostileEnvironmentTest, ScriptErrorsShowTerminalEscapesAsText) {
    struct Case {
        std::string line;
        std::string shown;
    } cases[] = {
        {"\x1b]0;owned\x07\x1b[2J", "unknown command '\\x1b]0;owned\\x07\\x1b[2J'"},
        {"click Nowhere\x1b[31m", "no object at scene path 'Nowhere\\x1b[31m'"},
        {"expect-log \xc2\x9b"
         "6n",
         "no debug log line equals '\\u009b6n'"},
    };
    for (const auto& c : cases) {
        const ProgramRun r = Ptable(Script("frames 1\n" + c.line + "\n"));
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_NE(r.err.find(c.shown), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << "a raw escape reached stderr";
        EXPECT_EQ(r.err.find("\xc2\x9b"), std::string::npos) << "a raw CSI reached stderr";
    }
}

}  // namespace
