// The narration clips are content synthesized at build time from
// content/narration/clips_*.tsv. These tests walk every clip path a
// narration of any element can ask for, in every language, and look for the
// generated file in the build's resource folder, so a clip the texts forgot
// (or a remainder like Numbers/07 that only two elements use) fails here
// instead of going silent in the app.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/atom/ElementTables.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSoundFolder = "sounds";

// Clips of the player's built-in test playlist.
constexpr std::string_view kTestPlaylistClips[] = {
    "sounds/JustTestSound/Wor001", "sounds/JustTestSound/Lname1", "sounds/JustTestSound/Wor002",
    "sounds/JustTestSound/Sname1", "sounds/JustTestSound/Wor003", "sounds/JustTestSound/Typ001",
    "sounds/JustTestSound/Wor004", "sounds/JustTestSound/1",      "sounds/JustTestSound/0",
};

std::string Word(const std::string& prefix, int i) {
    std::string n = std::to_string(i);
    return prefix + "Words/Wor" + std::string(3 - n.size(), '0') + n;
}

// A hundreds clip for a leading "1" or "2" of a number of 100 or more; the
// remainder keeps its leading zero ("107" -> 100, 07).
void AppendWithHundreds(std::string digits, const std::string& prefix,
                        std::vector<std::string>& out) {
    if (std::stoi(digits) >= 100 && (digits[0] == '1' || digits[0] == '2')) {
        out.push_back(prefix + "Numbers/" + digits[0] + "00");
        digits.erase(0, 1);
    }
    out.push_back(prefix + "Numbers/" + digits);
}

// The clips that speak a table number such as "107.9" or "294".
std::vector<std::string> NumberClips(std::string_view text, const std::string& prefix) {
    std::vector<std::string> out;
    const std::size_t dot = text.find('.');
    AppendWithHundreds(std::string(text.substr(0, dot)), prefix, out);
    if (dot != std::string_view::npos) {
        out.push_back(Word(prefix, 11));
        AppendWithHundreds(std::string(text.substr(dot + 1)), prefix, out);
    }
    return out;
}

// Every clip of the multi-clip narration of one element in language `lang`,
// in play order.
std::vector<std::string> MultiClipNarration(std::size_t row, int lang) {
    const auto& sound = ptable::kArabicTextForSound[row];
    const std::string prefix = std::string(kSoundFolder) + "/" + std::to_string(lang) + "/";
    const std::string n = std::to_string(row + 1);
    std::vector<std::string> out;
    auto append = [&out](std::vector<std::string> clips) {
        out.insert(out.end(), std::make_move_iterator(clips.begin()),
                   std::make_move_iterator(clips.end()));
    };
    out.push_back(Word(prefix, 1));
    out.push_back(prefix + "longName/Lname" + n);
    out.push_back(Word(prefix, 2));
    out.push_back(prefix + "shortName/Sname" + n);
    out.push_back(Word(prefix, 3));
    out.push_back(prefix + "Types/" + std::string(sound[0]));
    out.push_back(Word(prefix, 4));
    append(NumberClips(sound[1], prefix));
    out.push_back(Word(prefix, 5));
    out.push_back(Word(prefix, 6));
    append(NumberClips(sound[2], prefix));
    out.push_back(Word(prefix, 7));
    append(NumberClips(sound[3], prefix));
    out.push_back(Word(prefix, 8));
    append(NumberClips(sound[4], prefix));
    out.push_back(Word(prefix, 9));
    out.push_back(Word(prefix, 10));
    for (std::size_t shell = 5; shell < ptable::kSoundColumns; ++shell) {
        out.push_back(prefix + "Numbers/" + std::string(sound[shell]));
    }
    return out;
}

std::string SingleClipNarration(std::size_t row) {
    return std::string(kSoundFolder) + "/1/" + std::to_string(row + 1);
}

// Every clip path any narration can play, with the first element and
// language that needs it, for the failure message.
std::map<std::string, std::string> AllNarrationClips() {
    static constexpr const char* kLanguages[] = {"Arabic", "English", "French"};
    std::map<std::string, std::string> clips;
    for (std::size_t row = 0; row < ptable::kElementCount; ++row) {
        const std::string element = std::string(ptable::kElementsNames[row][1]);
        for (int lang = 0; lang < 3; ++lang) {
            for (auto& clip : MultiClipNarration(row, lang)) {
                clips.emplace(std::move(clip), element + " in " + kLanguages[lang]);
            }
        }
        clips.emplace(SingleClipNarration(row), element + " (single clip)");
    }
    return clips;
}

struct ListedClip {
    std::string path;
    std::string source;  // file:line
};

fs::path TextsFolder() {
    // The test data folder is tests/app/narration/data in the source tree.
    return fs::path(PTABLE_TEST_DATA).parent_path().parent_path().parent_path().parent_path() /
           "content" / "narration";
}

std::vector<ListedClip> ReadListedClips() {
    std::vector<ListedClip> clips;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(TextsFolder())) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("clips_") && name.ends_with(".tsv")) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            if (line.empty() || line.starts_with("#")) continue;
            const std::size_t tab = line.find('\t');
            clips.push_back(
                {line.substr(0, tab), file.filename().string() + ":" + std::to_string(number)});
        }
    }
    return clips;
}

// Empty when the clip is a non-empty Ogg Opus file, else what is wrong.
std::string ClipProblem(const std::string& clip) {
    const fs::path file = fs::path(PTABLE_RESOURCES) / (clip + ".ogg");
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (ec) return "missing " + file.string();
    if (size == 0) return "empty " + file.string();
    std::ifstream in(file, std::ios::binary);
    std::string head(64, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    if (!head.starts_with("OggS") || head.find("OpusHead") == std::string::npos) {
        return "not Ogg Opus " + file.string();
    }
    return {};
}

std::string FirstFew(const std::vector<std::string>& problems) {
    std::ostringstream out;
    for (std::size_t i = 0; i < problems.size() && i < 20; ++i) out << "\n  " << problems[i];
    if (problems.size() > 20) out << "\n  ... and " << problems.size() - 20 << " more";
    return out.str();
}

// The walk is only as good as the path rule above, so pin the rule to
// narrations whose clip lists are known by heart.
TEST(ClipContent, PathRuleGivesTheKnownNarrations) {
    const std::vector<std::string> silver = {
        "Words/Wor001", "longName/Lname47", "Words/Wor002", "shortName/Sname47", "Words/Wor003",
        "Types/Typ008", "Words/Wor004",     "Numbers/100",  "Numbers/07",        "Words/Wor011",
        "Numbers/9",    "Words/Wor005",     "Words/Wor006", "Numbers/60",        "Words/Wor007",
        "Numbers/47",   "Words/Wor008",     "Numbers/47",   "Words/Wor009",      "Words/Wor010",
        "Numbers/2",    "Numbers/8",        "Numbers/18",   "Numbers/18",        "Numbers/1",
        "Numbers/0",    "Numbers/0"};
    std::vector<std::string> expected;
    for (const auto& clip : silver) expected.push_back("sounds/0/" + clip);
    EXPECT_EQ(MultiClipNarration(46, 0), expected) << "silver in Arabic";

    const auto hydrogen = MultiClipNarration(0, 2);
    EXPECT_EQ(hydrogen.size(), 24u) << "hydrogen in French";
    EXPECT_EQ(hydrogen.back(), "sounds/2/Numbers/0");

    struct Case {
        std::string_view number;
        std::vector<std::string> clips;
    };
    const Case cases[] = {
        {"200.6", {"p/Numbers/200", "p/Numbers/00", "p/Words/Wor011", "p/Numbers/6"}},
        {"100", {"p/Numbers/100", "p/Numbers/00"}},
        {"257", {"p/Numbers/200", "p/Numbers/57"}},
        {"99", {"p/Numbers/99"}},
        {"300", {"p/Numbers/300"}},
        {"6.9", {"p/Numbers/6", "p/Words/Wor011", "p/Numbers/9"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberClips(c.number, "p/"), c.clips) << "number " << c.number;
    }
}

TEST(ClipContent, EveryNarrationClipOfEveryElementIsGenerated) {
    const auto clips = AllNarrationClips();
    std::vector<std::string> problems;
    for (const auto& [clip, needer] : clips) {
        if (auto problem = ClipProblem(clip); !problem.empty()) {
            problems.push_back(problem + " (needed by " + needer + ")");
        }
    }
    EXPECT_TRUE(problems.empty()) << problems.size() << " of " << clips.size()
                                  << " narration clips are not usable:" << FirstFew(problems);
}

// A clip file left over from an older build would satisfy the walk above
// even after its text was dropped; the texts must list every clip themselves.
TEST(ClipContent, TheTextsListEveryNarrationClip) {
    std::set<std::string> listed;
    for (const auto& clip : ReadListedClips()) listed.insert(clip.path);
    ASSERT_FALSE(listed.empty()) << "no clips listed in " << TextsFolder();

    std::vector<std::string> unlisted;
    for (const auto& [clip, needer] : AllNarrationClips()) {
        if (!listed.contains(clip)) unlisted.push_back(clip + " (needed by " + needer + ")");
    }
    for (const auto clip : kTestPlaylistClips) {
        if (!listed.contains(std::string(clip))) {
            unlisted.push_back(std::string(clip) + " (test playlist)");
        }
    }
    EXPECT_TRUE(unlisted.empty()) << unlisted.size() << " clips have no text in " << TextsFolder()
                                  << ":" << FirstFew(unlisted);
}

TEST(ClipContent, EveryListedClipIsGenerated) {
    const auto clips = ReadListedClips();
    ASSERT_FALSE(clips.empty()) << "no clips listed in " << TextsFolder();
    std::vector<std::string> problems;
    std::set<std::string> seen;
    for (const auto& clip : clips) {
        if (!seen.insert(clip.path).second) {
            problems.push_back("listed twice: " + clip.path + " (" + clip.source + ")");
        } else if (auto problem = ClipProblem(clip.path); !problem.empty()) {
            problems.push_back(problem + " (" + clip.source + ")");
        }
    }
    EXPECT_TRUE(problems.empty()) << problems.size() << " of " << clips.size()
                                  << " listed clips are not usable:" << FirstFew(problems);
}

}  // namespace
