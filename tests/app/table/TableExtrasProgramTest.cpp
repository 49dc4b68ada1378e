// The colour key, the search, the facts, the last-opened mark and the
// colour-blind mode, driven through the program as a person would.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/atom/ElementTables.h"
#include "app/table/CellOverlay.h"
#include "app/table/TableKey.h"
#include "tests/support/SceneTestSupport.h"

namespace ptable {
namespace {

namespace fs = std::filesystem;

using test::FindDumpedComponent;
using test::FindDumpedComponentAnywhere;
using test::FindDumpedObject;

// Each test writes a command script, runs the built program on it headless as a child process, and
// compares the JSON pictures of the scene that the script's dump lines leave behind. The fixture
// keeps script, log, dumps and the program's data directory in one temporary directory per test,
// so a second run inside a test starts with what the first one stored. Dumps come back in script
// order, and the tests find a state by its position in that list. Free helper functions pull
// components and cell colours out of a dump.
constexpr const char* kKeyPath = "UICanvas/Table extras/Over the table/Colour key";
constexpr const char* kTableButton = "UICanvas/Controls/PtableButton";

class TableExtrasProgramTest : public ::testing::Test {
  protected:
    // The process id and test name keep tests that run side by side out of each other's directory,
    // and clearing it first drops leftovers of an earlier process with the same id. The skip
    // returns before dir_ is set, and the test body then does not run.
    void SetUp() override {
        if (!fs::exists(PTABLE_BINARY)) GTEST_SKIP() << "no program at " << PTABLE_BINARY;
        dir_ = fs::temp_directory_path() /
               ("ptable-extras-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the script; each "dump" line's picture of the scene, in order.
    std::vector<nlohmann::json> Run(const std::string& lang, const std::vector<std::string>& lines,
                                    int expectedCode = 0) {
        const fs::path script = dir_ / "script.txt", log = dir_ / "log.txt";
        std::ofstream out(script);
        std::vector<fs::path> dumps;
        // Two frames pass before the first scripted line, because the cells are cloned in the
        // first frame and laid out in the second. Clicks need both.
        out << "frames 2\n";
        for (const auto& l : lines) {
            // A bare "dump" gets its own numbered file, so {"dump", "click ...", "dump"} writes
            // dump0.json and dump1.json. Other lines go into the script as they are.
            if (l == "dump") {
                dumps.push_back(dir_ / ("dump" + std::to_string(dumps.size()) + ".json"));
                out << "dump " << dumps.back().string() << "\n";
            } else {
                out << l << "\n";
            }
        }
        out << "quit\n";
        // Closing flushes the script to disk. Without it the child process could read a file that
        // still lacks its last lines, "quit" among them.
        out.close();
        // The single quotes keep a temporary path with spaces in it together as one shell
        // argument.
        const std::string command = std::string(PTABLE_BINARY) +
                                    " --headless --scene PtableScene --lang " + lang +
                                    " --data-dir '" + (dir_ / "data").string() + "' --script '" +
                                    script.string() + "' --log '" + log.string() + "'";
        const int rc = std::system(command.c_str());
        std::ifstream logIn(log);
        const std::string logText((std::istreambuf_iterator<char>(logIn)), {});
        // std::system returns a wait status, not the exit code: an exit with 3 comes back as 768
        // until WEXITSTATUS unpacks it. This is an EXPECT because an ASSERT cannot be used in a
        // function that returns a value.
        EXPECT_EQ(WEXITSTATUS(rc), expectedCode) << command << "\nlog:\n" << logText;
        std::vector<nlohmann::json> scenes;
        for (const auto& d : dumps) {
            std::ifstream in(d);
            // A dump that was not written becomes a null value instead of being left out, so the
            // later dumps keep their positions.
            scenes.push_back(in ? nlohmann::json::parse(in) : nlohmann::json());
        }
        return scenes;
    }

    fs::path dir_;
};

const nlohmann::json& Component(const nlohmann::json& scene, const std::string& type) {
    // The static null outlives the call, which lets a missing component be returned by reference
    // too. A found component is a reference into the scene, so the scene must stay alive while it
    // is used.
    static const nlohmann::json none;
    const auto* c = FindDumpedComponentAnywhere(scene["objects"], type);
    return c ? *c : none;
}

// The colour a cell shows in the dump, as bytes.
std::vector<int> CellBytes(const nlohmann::json& scene, int row, int column) {
    const auto* cell = FindDumpedObject(scene["objects"],
                                        "UICanvas/Periodic table/" + CellPathInTable(row, column));
    const auto* image = FindDumpedComponent(cell, "Image");
    std::vector<int> out;
    // A missing cell image gives an empty list, which cannot equal an expected list of four bytes.
    if (!image) return out;
    // The dump holds channels as fractions. Adding 0.5 before the cast rounds to the nearest byte:
    // 0.49 gives 124.95, then 125.45, which is cut to 125 and not 124.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<int>((*image)["color"][i].get<double>() * 255 + 0.5));
    return out;
}

TEST_F(TableExtrasProgramTest, KeyEntriesAreTheCellsColoursWithTheirCategoryInEachLanguage) {
    for (const std::string lang : {"ar", "en", "fr"}) {
        SCOPED_TRACE(lang);
        auto scenes = Run(lang, {"dump"});
        ASSERT_EQ(scenes.size(), 1u);
        const auto& key = Component(scenes[0], "ColorKey");
        // The component reports its language as an index, 0 for Arabic, 1 for English and 2 for
        // French, and the same index picks the category column below.
        const size_t language = static_cast<size_t>(key["language"].get<int>());
        EXPECT_EQ(language, lang == "ar" ? 0u : lang == "en" ? 1u : 2u);
        ASSERT_EQ(key["entries"].size(), 11u);
        std::vector<std::vector<int>> seenColors;
        for (const auto& entry : key["entries"]) {
            std::vector<int> color = entry["color"].get<std::vector<int>>();
            seenColors.push_back(color);
            for (int z : entry["elements"]) {
                const FilledCell* cell = CellOfElement(z);
                ASSERT_NE(cell, nullptr);
                EXPECT_EQ(CellBytes(scenes[0], cell->row, cell->column), color) << "element " << z;
                // Rows count from 0 and atomic numbers from 1, and the category columns start at
                // 4. Iron in English is therefore row 25, column 5.
                const std::string category(
                    kElementsNames[static_cast<size_t>(z - 1)][language + 4]);
                // rfind from position 0 can only match at the start, so this tests a prefix. The
                // entry may carry more text after the category, as oganesson's does.
                EXPECT_EQ(entry["text"].get<std::string>().rfind(category, 0), 0u)
                    << entry["text"] << " for element " << z;
            }
        }
        // Oganesson's own colour is an entry that says so.
        EXPECT_EQ(key["entries"][2]["elements"], nlohmann::json::array({118}));
        EXPECT_NE(key["entries"][2]["text"].get<std::string>().find("(Og)"), std::string::npos);
        // Every pair is compared once, 55 pairs for 11 entries, since two entries of one colour
        // could not be told apart in the key.
        for (size_t i = 0; i < seenColors.size(); ++i)
            for (size_t k = i + 1; k < seenColors.size(); ++k)
                EXPECT_NE(seenColors[i], seenColors[k]);
    }
}

TEST_F(TableExtrasProgramTest, TappingAnEntryLightsExactlyItsCategoryAndLeavesTheCellColours) {
    // Entry 9 is the lanthanides in the default key order: their cells and the
    // "57-71" placeholder, which wears their colour.
    auto scenes = Run("en", {"dump", std::string("click ") + kKeyPath + "/Entry9", "dump",
                             std::string("click ") + kKeyPath + "/Entry9", "dump"});
    // Dump 0 is the untouched table, dump 1 has the entry chosen, and dump 2 follows the second
    // tap on the same entry.
    ASSERT_EQ(scenes.size(), 3u);
    const auto& key = Component(scenes[1], "ColorKey");
    ASSERT_EQ(key["chosen"], 9);
    const auto& chosen = key["entries"][9];
    const auto& lit = Component(scenes[1], "TableHighlight")["lit"];
    // The expected labels are gathered in the order of FilledCells, and the lists are compared as
    // a whole, so the highlight has to report its cells in that order too. An entry may own
    // several colour ids.
    std::vector<std::string> expected;
    for (const FilledCell& c : FilledCells())
        for (int id : chosen["colorIds"])
            if (c.colorId == id) expected.push_back(std::string(c.label));
    EXPECT_EQ(lit.get<std::vector<std::string>>(), expected);
    EXPECT_EQ(chosen["category"], 9);
    // The one extra label is the placeholder, which is lit but is no element: 15 lanthanides make
    // 16 lit cells.
    EXPECT_EQ(expected.size(), chosen["elements"].size() + 1);
    EXPECT_NE(std::find(expected.begin(), expected.end(), "57-71"), expected.end());
    // The veils cover every other cell, none of the lit ones.
    const auto* veils =
        FindDumpedObject(scenes[1]["objects"], "UICanvas/Table extras/Over the table/Veils");
    ASSERT_NE(veils, nullptr);
    int shownVeils = 0;
    // Hidden veils stay in the dump as children, so only the active ones are counted, each adding
    // 1.
    for (const auto& v : (*veils)["children"]) shownVeils += v["active"].get<bool>();
    EXPECT_EQ(shownVeils, static_cast<int>(FilledCells().size() - expected.size()));
    for (const FilledCell& c : FilledCells())
        EXPECT_EQ(CellBytes(scenes[1], c.row, c.column), CellBytes(scenes[0], c.row, c.column))
            << "the highlight must not touch the cell colours: " << c.label;
    // Tapped again: nothing lit any more.
    EXPECT_EQ(Component(scenes[2], "ColorKey")["chosen"], -1);
    EXPECT_TRUE(Component(scenes[2], "TableHighlight")["lit"].empty());
}

TEST_F(TableExtrasProgramTest, SearchFindsByNameSymbolNumberInEveryLanguageAndEnterOpensIt) {
    struct Case {
        const char* query;
        int first;
    } cases[] = {{"fer", 26}, {"Fe", 26}, {"26", 26}, {"حديد", 26}, {"hydrogene", 1}};
    std::vector<std::string> lines;
    // Each case adds one dump, so dump i belongs to case i. Escape ends the search before the next
    // query is typed; text left over would show in the comparison of the whole query.
    for (const auto& c : cases) {
        lines.push_back(std::string("type ") + c.query);
        lines.push_back("dump");
        lines.push_back("key Escape");
    }
    lines.push_back("type fer");
    lines.push_back("key Return");
    lines.push_back("expect-log Will open Atom with ID: 26");
    lines.push_back("dump");
    auto scenes = Run("fr", lines);
    // The extra dump is the one taken after Return has opened the first match.
    ASSERT_EQ(scenes.size(), std::size(cases) + 1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& search = Component(scenes[i], "TableSearchField");
        EXPECT_EQ(search["query"], cases[i].query);
        ASSERT_FALSE(search["matches"].empty()) << cases[i].query;
        EXPECT_EQ(search["matches"][0], cases[i].first) << cases[i].query;
        EXPECT_EQ(Component(scenes[i], "TableHighlight")["matches"], search["matches"]);
    }
    const auto& opened = scenes.back();
    // CurrentAtomID counts from 0 while the log line counts from 1, so iron is 25 here and 26 in
    // the log.
    EXPECT_EQ(Component(opened, "AtomChanger")["CurrentAtomID"], 25);
    EXPECT_EQ(Component(opened, "TableSearchField")["query"], "") << "opening ends the search";
    EXPECT_FALSE(opened["textInput"]["on"].get<bool>());
}

TEST_F(TableExtrasProgramTest, FactsOfElementsAndTheLastOpenedMarkFollowEachOpening) {
    struct Case {
        int z;
        std::vector<std::string> facts;  // weight, group, period, block
    } cases[] = {
        {1, {"1 u", "1", "1", "s"}},      {26, {"55.8 u", "8", "4", "d"}},
        {57, {"138.9 u", "—", "6", "f"}}, {71, {"174.9 u", "—", "6", "f"}},
        {118, {"294 u", "18", "7", "p"}},
    };
    // All elements are opened in one run, so the mark has to move from one to the next. Case i
    // leaves two dumps: 2i in the atom view and 2i + 1 back at the table.
    std::vector<std::string> lines;
    for (const auto& c : cases) {
        const FilledCell* cell = CellOfElement(c.z);
        lines.push_back("click UICanvas/Periodic table/" +
                        CellPathInTable(cell->row, cell->column));
        lines.push_back("frames 1");
        lines.push_back("dump");
        lines.push_back(std::string("click ") + kTableButton);
        lines.push_back("dump");
    }
    auto scenes = Run("en", lines);
    ASSERT_EQ(scenes.size(), 2 * std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].z);
        const auto& facts = Component(scenes[2 * i], "ElementFactsPanel")["facts"];
        ASSERT_EQ(facts.size(), 4u);
        for (size_t k = 0; k < 4; ++k) EXPECT_EQ(facts[k]["value"], cases[i].facts[k]);
        EXPECT_EQ(facts[0]["heading"], "Atomic weight");
        // Back at the table: the mark sits on the element just opened.
        const auto& back = scenes[2 * i + 1];
        EXPECT_EQ(Component(back, "LastOpenedMark")["lastOpened"], cases[i].z);
        const auto* mark =
            FindDumpedObject(back["objects"], "UICanvas/Table extras/Over the table/Last opened");
        ASSERT_NE(mark, nullptr);
        EXPECT_TRUE((*mark)["activeInHierarchy"].get<bool>());
        const auto* span = FindDumpedComponent(mark, "CellSpan");
        const FilledCell* cell = CellOfElement(cases[i].z);
        // The mark is checked by the grid place it spans, not by its position in pixels.
        EXPECT_EQ((*span)["firstRow"], cell->row);
        EXPECT_EQ((*span)["firstColumn"], cell->column);
    }
}

TEST_F(TableExtrasProgramTest, TheColourBlindChoiceSurvivesARestart) {
    // The same click line switches the mode on in the first run and off in the second. Each run is
    // a new process, so the choice can pass between them only through the shared data directory.
    const std::string toggle = std::string("click ") + kKeyPath + "/ColourBlindSwitch";
    auto first = Run("en", {"dump", toggle, "dump"});
    ASSERT_EQ(first.size(), 2u);
    EXPECT_FALSE(Component(first[0], "ColorBlindMode")["on"].get<bool>());
    EXPECT_TRUE(Component(first[1], "ColorBlindMode")["on"].get<bool>());
    EXPECT_TRUE(Component(first[1], "ColorBlindMode")["kept"].get<bool>());
    // Hydrogen's cell in the mode's nonmetal colour; oganesson in the noble gases'.
    const auto& p = kColorBlindPalette;
    EXPECT_EQ(CellBytes(first[1], 0, 0), (std::vector<int>{p[0][0], p[0][1], p[0][2], 255}));
    // Row 6, column 17 is oganesson, counted from 0. In this mode it shares the noble gases'
    // colour and needs no entry of its own, which is why the key below has 10 entries and not 11.
    EXPECT_EQ(CellBytes(first[1], 6, 17), (std::vector<int>{p[1][0], p[1][1], p[1][2], 255}));
    EXPECT_EQ(Component(first[1], "ColorKey")["entries"].size(), 10u);

    auto second = Run("en", {"dump", toggle, "dump"});
    ASSERT_EQ(second.size(), 2u);
    EXPECT_TRUE(Component(second[0], "ColorBlindMode")["on"].get<bool>()) << "restored at start";
    EXPECT_EQ(CellBytes(second[0], 0, 0), CellBytes(first[1], 0, 0));
    // Switched off again: the table's own palette, and that is kept too.
    const auto& standard = kTablePalette[0];
    EXPECT_EQ(CellBytes(second[1], 0, 0),
              (std::vector<int>{standard[0], standard[1], standard[2], 255}));
    auto third = Run("en", {"dump"});
    EXPECT_FALSE(Component(third[0], "ColorBlindMode")["on"].get<bool>());
}

}  // namespace
}  // namespace ptable
