// The program in a window (Xvfb in CI) opens the sound card once its first
// frame is shown, and then exactly once: SDL's "dummy" driver stands in for a
// card, so the open succeeds on any machine. Without a display these skip.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/ProgramRunner.h"

namespace {

using ptable::test::ProgramRunner;

// An empty DISPLAY counts as none, and the pointer is tested before it is read because getenv
// gives null for an unset variable.
bool HaveDisplay() {
    const char* d = std::getenv("DISPLAY");
    return d && *d;
}

// Empty lines are kept, but a newline at the very end adds none: "a\n\nb\n" gives a, an empty line
// and b.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
        size_t nl = text.find('\n', start);
        // A last line without a newline runs to the end of the text, and the step past it then
        // ends the loop.
        if (nl == std::string::npos) nl = text.size();
        lines.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    return lines;
}

TEST(WindowSoundDevice, OpensOnceAfterTheFirstFrameIsShown) {
    if (!ProgramRunner::Available()) GTEST_SKIP() << "ptable is not built";
    if (!HaveDisplay()) GTEST_SKIP() << "no DISPLAY: run under xvfb-run -a to check the window";
    struct Case {
        int frames;
        int opens;  // "[audio] device open" lines
    };
    // One frame ends before the card is opened; four leave room for the open and for a wrong
    // second one.
    for (const Case& c : {Case{1, 0}, Case{4, 1}}) {
        SCOPED_TRACE("frames " + std::to_string(c.frames));
        ProgramRunner run("window-sound-" + std::to_string(c.frames));
        // There is no --headless here, so a real window opens. The driver variable is set for this
        // one command only.
        const std::string command = "SDL_AUDIODRIVER=dummy " + std::string(PTABLE_BINARY) +
                                    " --scene PtableScene --frames " + std::to_string(c.frames) +
                                    " --data-dir '" + run.DataFolder() + "' --log '" +
                                    run.File("log.txt") + "' 2>'" + run.File("stderr.txt") + "'";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << command << "\n"
            << run.Read("stderr.txt") << run.Read("log.txt");
        const std::vector<std::string> log = Lines(run.Read("log.txt"));
        int opens = 0;
        // Zero also means not found, so the check on startedAt relies on the start line never
        // being the log's first.
        size_t openedAt = 0, startedAt = 0;
        for (size_t i = 0; i < log.size(); ++i) {
            if (log[i].rfind("[audio] device open: dummy", 0) == 0) {
                ++opens;
                openedAt = i;
            }
            if (log[i] == "End Of Start............") startedAt = i;
        }
        EXPECT_EQ(opens, c.opens) << run.Read("log.txt");
        EXPECT_GT(startedAt, 0u) << "the table scene started" << run.Read("log.txt");
        // Without an open, openedAt stays 0 and the comparison would fail for no reason.
        if (c.opens > 0) {
            EXPECT_GT(openedAt, startedAt) << "opened after the first frame's start hooks";
        }
    }
}

}  // namespace
