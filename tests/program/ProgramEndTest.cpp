// The program's end: it may leave freeing its memory to the system, but what
// anyone can see is the same as with the whole teardown (PTABLE_FULL_TEARDOWN=1):
// exit code, stderr, every log line, every file in the data folder.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kDroppedNote =
    "[audio] stopped decoding 'sounds/1/2': nothing plays it any more";

struct Ending {
    int code = -1;
    std::vector<std::string> log;
    std::string stderrText;
    std::map<std::string, std::string> dataFiles;  // path inside the data folder -> bytes
};

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Each run has a folder of its own; what mentions it says RUN instead.
std::string WithRunFolderAsRun(std::string text, const std::string& run) {
    for (size_t at; (at = text.find(run)) != std::string::npos;)
        text.replace(at, run.size(), "RUN");
    return text;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// The decode worker's own lines land wherever it is when they are written,
// and whether a clip is still decoding when a run of many frames ends (its
// note) depends on how fast the machine decodes; the rest of the log keeps
// its order from run to run.
bool FromDecodeWorker(const std::string& line) {
    return line.rfind("[audio] stopped decoding ", 0) == 0 ||
           (line.rfind("[audio] '", 0) == 0 && line.find("' ends after ") != std::string::npos);
}

class ProgramEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!fs::exists(PTABLE_BINARY)) GTEST_SKIP() << "no program at " << PTABLE_BINARY;
        dir_ = fs::temp_directory_path() /
               ("ptable-end-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // One run in a folder of its own; `script` empty runs without one, DATA
    // in it is the run's data folder.
    Ending Run(const std::string& tag, bool fullTeardown, std::string script,
               const std::string& options) {
        const fs::path run = dir_ / tag;
        const std::string data = (run / "data").string();
        fs::create_directories(run);
        for (size_t at; (at = script.find("DATA")) != std::string::npos;)
            script.replace(at, 4, data);
        std::string command = std::string(fullTeardown ? "PTABLE_FULL_TEARDOWN=1 " : "") +
                              PTABLE_BINARY + " --headless --scene PtableScene --lang en" +
                              " --data-dir '" + (run / "data").string() + "' --log '" +
                              (run / "log.txt").string() + "' " + options;
        if (!script.empty()) {
            std::ofstream(run / "script.txt") << script;
            command += " --script '" + (run / "script.txt").string() + "'";
        }
        command += " 2>'" + (run / "stderr.txt").string() + "'";
        const int status = std::system(command.c_str());
        Ending e;
        e.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        e.log = Lines(WithRunFolderAsRun(ReadFile(run / "log.txt"), run.string()));
        e.stderrText = WithRunFolderAsRun(ReadFile(run / "stderr.txt"), run.string());
        for (const auto& f : fs::recursive_directory_iterator(data))
            if (f.is_regular_file())
                e.dataFiles[fs::relative(f.path(), data).string()] =
                    WithRunFolderAsRun(ReadFile(f.path()), run.string());
        return e;
    }

    fs::path dir_;
};

TEST_F(ProgramEndTest, WithoutTheTeardownEverythingSeenIsAsWithIt) {
    struct Case {
        const char* what;
        std::string script;
        std::string options;
        int code;
        std::vector<std::string> files;  // in the data folder, besides what both runs agree on
        bool workerLinesFixed = false;   // the decode worker is held back all run long
    };
    const std::vector<Case> cases = {
        {"one frame of the table", "", "--frames 1", 0, {}, true},
        {"the palette switched, a picture and a dump written, then quit",
         "frames 2\nclick UICanvas/Table extras/Over the table/Colour key/ColourBlindSwitch\n"
         "frames 2\nscreenshot DATA/table.png\ndump DATA/scene.json\nquit\n",
         "",
         0,
         {"table-colours", "table.png", "scene.json"}},
        {"an element opened, its narration decoding when the frames run out",
         "frames 2\nclick UICanvas/Periodic table/Raw3/Cell7\n",
         "--frames 40",
         0,
         {}},
        {"a script command that fails", "frames 2\nclick UICanvas/No such button\n", "", 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string tag = std::to_string(&c - cases.data());
        const Ending quick = Run(tag + "-quick", false, c.script, c.options);
        const Ending full = Run(tag + "-full", true, c.script, c.options);

        EXPECT_EQ(quick.code, c.code) << quick.stderrText;
        EXPECT_EQ(full.code, c.code) << full.stderrText;
        EXPECT_EQ(quick.stderrText, full.stderrText);

        auto ownLines = [](std::vector<std::string> log) {
            log.erase(std::remove_if(log.begin(), log.end(), FromDecodeWorker), log.end());
            return log;
        };
        ASSERT_FALSE(quick.log.empty());
        EXPECT_EQ(ownLines(quick.log), ownLines(full.log));
        if (c.workerLinesFixed) {
            EXPECT_EQ(quick.log, full.log);
        }

        // By name, then byte for byte (a picture's bytes make no readable message).
        auto names = [](const Ending& e) {
            std::vector<std::string> n;
            for (const auto& [name, bytes] : e.dataFiles) n.push_back(name);
            return n;
        };
        EXPECT_EQ(names(quick), names(full));
        for (const auto& [name, bytes] : quick.dataFiles) {
            auto other = full.dataFiles.find(name);
            EXPECT_TRUE(other != full.dataFiles.end() && other->second == bytes)
                << name << " differs with the full teardown";
        }
        for (const std::string& f : c.files) EXPECT_EQ(quick.dataFiles.count(f), 1u) << f;
    }
}

// The first narration clip is still held back when a one-frame run ends; its
// note is the log's last line every time, with the teardown or without it.
TEST_F(ProgramEndTest, AOneFrameRunEndsWithTheNoteOnTheClipItDropped) {
    for (int round = 0; round < 4; ++round) {
        for (bool full : {false, true}) {
            SCOPED_TRACE(std::string(full ? "full teardown" : "quick end") + ", round " +
                         std::to_string(round));
            const Ending e =
                Run(std::to_string(round) + (full ? "-full" : "-quick"), full, "", "--frames 1");
            EXPECT_EQ(e.code, 0) << e.stderrText;
            ASSERT_FALSE(e.log.empty());
            EXPECT_EQ(e.log.back(), kDroppedNote);
            EXPECT_EQ(std::count(e.log.begin(), e.log.end(), kDroppedNote), 1);
        }
    }
}

}  // namespace
