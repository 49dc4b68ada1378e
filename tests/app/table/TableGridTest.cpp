// The grid as the table scene builds it, and what a tap on a cell does.
#include <gtest/gtest.h>

#include <charconv>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/atom/AtomChanger.h"
#include "app/shell/StartPtableApp.h"
#include "app/table/PTable.h"
#include "app/table/TableLayout.h"
#include "content/scenes/Scenes.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/io/Resources.h"
#include "platform/ui/Widgets.h"
#include "tests/support/SceneEngine.h"

namespace {

// These tests load the table scene into an engine in their own process, step it once so that
// PTable builds its grid, and then read the objects or invoke the cells' button handlers. One
// template row grows into nine rows of eighteen cells, filled from the layout data. Changes to the
// template have to come between constructing TableScene and the first step, because the clones
// take them over. A tap is judged by its log line, the atom view's current element and which of
// the table and the ring holder shows.
constexpr const char* kRowsPath = "UICanvas/Periodic table";

// Rows and columns count from 0: (3, 7) gives "UICanvas/Periodic table/Raw3/Cell7", the cell of
// iron.
std::string CellPath(int r, int c) {
    return std::string(kRowsPath) + "/Raw" + std::to_string(r) + "/Cell" + std::to_string(c);
}

std::string Show(pt::Color c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
           ", " + std::to_string(c.a) + ")";
}

// Text without a leading number leaves v at -1. Cast to size_t, that is far beyond the palette, so
// the at() call in the grid test throws instead of picking a wrong colour.
int Decimal(const std::string& s) {
    int v = -1;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

// Counts the openings, where a plain search of the log could not tell one from two. The tests that
// use it need the log to start without such lines for each new scene.
size_t OpenAtomLines() {
    size_t n = 0;
    for (const auto& l : pt::Log::Lines())
        if (l.rfind("Will open Atom with ID: ", 0) == 0) ++n;
    return n;
}

// The table scene as the app loads it, built but not started yet, so a test
// can change the scene before the first frame runs the start hooks.
class TableScene {
  public:
    TableScene() {
        ptable::test::PrepareSceneEngine(engine, "en");
        engine.LoadScene(ptable::kTableSceneName);
    }
    pt::Scene& Scene() { return *engine.ActiveScene(); }
    pt::Object& Get(const std::string& path) { return Scene().Get(path); }
    PTable& Table() { return pt::Ref(Scene().FindComponent<PTable>(), "PTable"); }
    AtomChanger& Atoms() { return pt::Ref(Scene().FindComponent<AtomChanger>(), "AtomChanger"); }
    nlohmann::json Describe() {
        nlohmann::json j;
        Table().Describe(j);
        return j;
    }
    // Sets the look of every template cell, so the test knows what "as the
    // scene gave it" is.
    void PaintTemplate(pt::Color color) {
        // Only Raw0 exists before the first frame, so this has to run before the first Step. The
        // other rows get the colour by being cloned from it.
        for (int c = 0; c < 18; ++c) Get(CellPath(0, c)).Require<pt::Image>().color = color;
    }

    pt::Engine engine;
};

// Colours compared at byte precision, as the palette is written.
bool SameColor(pt::Color a, pt::Color b) {
    // Rounding to bytes lets a colour written as a fraction equal one made from bytes: 0.8f and
    // 204 / 255 differ at most in their last bits, and both give 204.
    auto byte = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
    return byte(a.r) == byte(b.r) && byte(a.g) == byte(b.g) && byte(a.b) == byte(b.b) &&
           byte(a.a) == byte(b.a);
}

TEST(TableGridTest, EveryCellShowsItsDataRowByTheGridRules) {
    TableScene app;
    // The four channels all differ and none is 0, so a swapped channel or an alpha that was not
    // cleared would show.
    const pt::Color sceneLook{0.2f, 0.4f, 0.6f, 0.8f};
    app.PaintTemplate(sceneLook);
    // A handler the scene itself gives the buttons must stay beside the table's.
    for (int c = 0; c < 18; ++c)
        app.Get(CellPath(0, c)).Require<pt::Button>().onClick.Add("Scene.Probe", [] {});
    // The start hooks run in this step: they clone the rows, fill the cells and add the tap
    // handlers.
    app.engine.Step();

    PTable& table = app.Table();
    ASSERT_EQ(table.TabeDataArray.size(), ptable::kLayoutRowCount);
    for (size_t j = 0; j < ptable::kLayoutRowCount; ++j) {
        ASSERT_EQ(table.TabeDataArray[j].size(), 3u) << "data row " << j;
        for (size_t k = 0; k < 3; ++k)
            EXPECT_EQ(table.TabeDataArray[j][k], ptable::kTableLayout[j][k])
                << "data row " << j << ", column " << k;
    }
    const nlohmann::json palette = app.Describe()["ImagesCloers"];
    ASSERT_EQ(palette.size(), ptable::kPaletteSize);

    int handlers = 0;
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 18; ++c) {
            const std::string path = CellPath(r, c);
            SCOPED_TRACE(path);
            // The data is one flat list, row after row: cell (3, 7) is data row 18 * 3 + 7 = 61.
            // Its three columns are colour id, name and number text.
            const auto& row = table.TabeDataArray[static_cast<size_t>(18 * r + c)];
            pt::Object& cell = app.Get(path);
            const pt::Color color = cell.Require<pt::Image>().color;
            const auto labels = cell.Require<pt::Button>().onClick.Labels();
            pt::Object& name = app.Get(path + "/Name");
            pt::Object& number = app.Get(path + "/Number");

            // "EEE" in place of a colour id marks an empty position. Its cell stays in the row
            // with alpha 0 and hidden labels, so the cells after it keep their columns.
            if (row[0] == "EEE") {
                // Only the alpha goes; the scene's red, green and blue stay.
                const pt::Color expected{sceneLook.r, sceneLook.g, sceneLook.b, 0};
                EXPECT_TRUE(SameColor(color, expected))
                    << "expected " << Show(expected) << ", got " << Show(color);
                EXPECT_FALSE(name.ActiveSelf());
                EXPECT_FALSE(number.ActiveSelf());
                EXPECT_EQ(labels, std::vector<std::string>{"Scene.Probe"});
                continue;
            }
            // The colour id is decimal text that indexes the palette, whose entries are four
            // bytes: red, green, blue and alpha.
            const auto& bytes = palette.at(static_cast<size_t>(Decimal(row[0])));
            const pt::Color expected = pt::Color::Bytes(bytes[0], bytes[1], bytes[2], bytes[3]);
            EXPECT_TRUE(SameColor(color, expected)) << "colour id " << row[0] << ": expected "
                                                    << Show(expected) << ", got " << Show(color);
            EXPECT_TRUE(name.ActiveSelf());
            EXPECT_TRUE(number.ActiveSelf());
            EXPECT_EQ(number.Require<pt::Text>().text, row[2]);
            // "Null" as the name marks a placeholder for a range of elements. It has a colour and
            // shows its number text, but its name stays blank and it gets no tap handler.
            if (row[1] == "Null") {
                EXPECT_EQ(name.Require<pt::Text>().text, "");
                EXPECT_EQ(labels, std::vector<std::string>{"Scene.Probe"});
            } else {
                EXPECT_EQ(name.Require<pt::Text>().text, row[1]);
                // The order counts as well: the scene's handler was added before the first step,
                // so the table's own comes after it.
                EXPECT_EQ(labels, (std::vector<std::string>{"Scene.Probe", "PTable.OpenAtom"}));
                ++handlers;
            }
        }
    }
    // One handler per element: 118 of the 162 positions. The next line holds the table's own count
    // to the same number.
    EXPECT_EQ(handlers, 118);
    EXPECT_EQ(app.Describe()["tapHandlers"], 118);
}

TEST(TableGridTest, RowsAreTheTemplateAndEightNamedClonesUnderTheContainer) {
    TableScene app;
    // The address is taken before the build. Comparing it afterwards proves that Raw0 is the same
    // object, which a check of the name alone could not do.
    pt::Object* templ = &app.Get(std::string(kRowsPath) + "/Raw0");
    app.engine.Step();

    pt::Object& container = app.Get(kRowsPath);
    std::vector<std::string> names;
    for (auto& child : container.Children()) names.push_back(child->name);
    // Comparing the whole list also fixes the order of the children, not just their names.
    EXPECT_EQ(names, (std::vector<std::string>{"Raw0", "Raw1", "Raw2", "Raw3", "Raw4", "Raw5",
                                               "Raw6", "Raw7", "Raw8"}));
    EXPECT_EQ(container.Children().front().get(), templ) << "the template must stay Raw0";
    for (auto& row : container.Children())
        EXPECT_EQ(row->Children().size(), 18u) << row->name << " cells";

    const nlohmann::json rows = app.Describe()["RawsArray"];
    ASSERT_EQ(rows.size(), 9u);
    for (size_t k = 0; k < rows.size(); ++k)
        EXPECT_EQ(rows[k], std::string(kRowsPath) + "/Raw" + std::to_string(k));
}

TEST(TableGridTest, TappingAnElementOpensItInTheAtomView) {
    struct Case {
        int r, c, atomicNumber;
    };
    const Case cases[] = {{3, 7, 26}, {0, 0, 1}, {6, 17, 118}, {7, 2, 57}, {8, 16, 103}};
    for (const Case& k : cases) {
        SCOPED_TRACE(CellPath(k.r, k.c));
        // Each case needs a fresh scene, since opening an element hides the table and leaves a
        // line in the log that would spoil the count of one.
        TableScene app;
        app.engine.Step();
        PTable& table = app.Table();
        ASSERT_NE(table.Torus, nullptr);
        // With the ring holder switched off first, finding it active afterwards can only be the
        // work of the tap.
        table.Torus->SetActive(false);
        ASSERT_TRUE(app.Get(kRowsPath).ActiveInHierarchy()) << "the table shows after start";

        // This calls the button's handlers directly, without a pointer, so neither layout nor hit
        // testing plays a part.
        app.Get(CellPath(k.r, k.c)).Require<pt::Button>().onClick.Invoke();

        const std::string line = "Will open Atom with ID: " + std::to_string(k.atomicNumber);
        EXPECT_TRUE(pt::Log::Contains(line)) << "no log line '" << line << "'";
        EXPECT_EQ(OpenAtomLines(), 1u);
        // The atom view counts from 0, so iron, logged as 26, is 25 here.
        EXPECT_EQ(app.Atoms().CurrentAtomID, k.atomicNumber - 1);
        EXPECT_TRUE(table.Torus->ActiveSelf()) << "the ring holder should show";
        EXPECT_FALSE(app.Get(kRowsPath).ActiveSelf()) << "the table should hide";
        app.engine.Step();  // the atom view runs on with the new element
        EXPECT_EQ(app.Atoms().CurrentAtomID, k.atomicNumber - 1);
    }
}

TEST(TableGridTest, PlaceholdersAndEmptyPositionsIgnoreTaps) {
    // The first two are the placeholders for 57-71 and 89-103; the other four are empty positions.
    // One scene serves them all because no tap may change it, and a change made by one would still
    // show at the next.
    const std::pair<int, int> cells[] = {{5, 2}, {6, 2}, {0, 1}, {2, 11}, {7, 0}, {8, 17}};
    TableScene app;
    app.engine.Step();
    PTable& table = app.Table();
    ASSERT_NE(table.Torus, nullptr);
    table.Torus->SetActive(false);
    const int atomBefore = app.Atoms().CurrentAtomID;
    for (auto [r, c] : cells) {
        SCOPED_TRACE(CellPath(r, c));
        app.Get(CellPath(r, c)).Require<pt::Button>().onClick.Invoke();
        EXPECT_EQ(OpenAtomLines(), 0u);
        EXPECT_EQ(app.Atoms().CurrentAtomID, atomBefore);
        EXPECT_FALSE(table.Torus->ActiveSelf());
        EXPECT_TRUE(app.Get(kRowsPath).ActiveSelf());
    }
}

TEST(TableGridTest, TableButtonBringsTheTableBackAfterOpening) {
    TableScene app;
    app.engine.Step();
    app.Get(CellPath(3, 7)).Require<pt::Button>().onClick.Invoke();
    ASSERT_FALSE(app.Get(kRowsPath).ActiveSelf());
    auto* shell = app.Scene().FindComponent<StartPtableApp>();
    ASSERT_NE(shell, nullptr);
    // The way back goes through the shell's own button, not through PTable, so the test covers the
    // two working together.
    pt::Ref(shell->PtableButton, "PtableButton").onClick.Invoke();
    EXPECT_TRUE(app.Get(kRowsPath).ActiveSelf());
    EXPECT_EQ(app.Atoms().CurrentAtomID, 25) << "the atom view keeps the opened element";
}

// The build stops at the first cell whose structure is incomplete. The
// template lacks the Number label of Cell17, so every row lacks it and the
// build ends at data row 17, after the clones were made.
TEST(TableGridTest, MissingNumberLabelStopsTheBuildAtThatCell) {
    TableScene app;
    const pt::Color sceneLook{0.3f, 0.3f, 0.3f, 1};
    app.PaintTemplate(sceneLook);
    const std::string missing = CellPath(0, 17) + "/Number";
    app.Scene().Destroy(&app.Get(missing));
    // The label has to be gone before the step below, because the other rows are cloned from the
    // template there and must lack it too.
    app.Scene().ApplyDestroys();
    app.engine.Step();

    bool reported = false;
    for (const auto& l : pt::Log::Lines())
        reported = reported ||
                   (l.find("PTable") != std::string::npos && l.find(missing) != std::string::npos);
    EXPECT_TRUE(reported) << "expected a failure line naming PTable and " << missing;

    // Before the failing cell: built.
    EXPECT_EQ(app.Get(CellPath(0, 0) + "/Name").Require<pt::Text>().text, "H");
    // No probe handler was added in this test, so the one handler is the table's own.
    EXPECT_EQ(app.Get(CellPath(0, 0)).Require<pt::Button>().onClick.Count(), 1u);
    for (int c = 1; c < 17; ++c) {
        SCOPED_TRACE(CellPath(0, c));
        // The template was painted with alpha 1, so a 0 here shows that the build reached these
        // empty positions.
        EXPECT_EQ(app.Get(CellPath(0, c)).Require<pt::Image>().color.a, 0.0f);
        EXPECT_FALSE(app.Get(CellPath(0, c) + "/Name").ActiveSelf());
    }
    // The failing cell and every later one: as the scene gave them.
    for (int r = 0; r < 9; ++r) {
        // The first row starts at the failing Cell17 and the others at 0, which makes 1 + 8 * 18 =
        // 145 cells that must be untouched.
        for (int c = r == 0 ? 17 : 0; c < 18; ++c) {
            SCOPED_TRACE(CellPath(r, c));
            pt::Object& cell = app.Get(CellPath(r, c));
            const pt::Color color = cell.Require<pt::Image>().color;
            // For the failing cell this means that the build finds the parts of a cell before it
            // changes any of them. Were the colour set first, Cell17 would be left half built.
            EXPECT_TRUE(SameColor(color, sceneLook))
                << "expected " << Show(sceneLook) << ", got " << Show(color);
            EXPECT_EQ(cell.Require<pt::Button>().onClick.Count(), 0u);
            EXPECT_TRUE(app.Get(CellPath(r, c) + "/Name").ActiveSelf());
            EXPECT_EQ(app.Get(CellPath(r, c) + "/Name").Require<pt::Text>().text, "");
        }
    }
}

}  // namespace
