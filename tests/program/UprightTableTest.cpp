// The table on an upright phone through the program: the whole width with
// cells a finger wide, a pinch to twice the size, a one-finger pan, a tap
// that opens the cell under the finger at that zoom, a scripted click that
// reaches a cell out of view, and a double tap that puts the table back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "tests/support/ProgramRunner.h"
#include "tests/support/SceneTestSupport.h"

namespace {

using nlohmann::json;
using ptable::test::FindDumpedComponent;
using ptable::test::FindDumpedObject;
using ptable::test::ProgramRunner;

constexpr const char* kTable = "UICanvas/Periodic table";

const auto& Component = ptable::test::DumpedComponent;

// The zoom is a factor: 1 shows the whole table, 2 draws it at twice the size.
float Zoom(const json& dump) {
    return Component(dump, kTable, "TableZoom")["zoom"].get<float>();
}

// Returns a copy of [x, y, width, height], so the result stays valid when the dump passed in was a
// temporary.
json RectOf(const json& dump, const std::string& path) {
    return Component(dump, path, "RectTransform")["screenRect"];
}

// The atomic number of the element cell drawn at (x, y); none off the elements.
std::optional<int> ElementAt(const json& dump, float x, float y) {
    // The table's own rect is the window its cells are seen through. A zoomed cell can reach
    // beyond it, and a point out there must not count as a hit.
    const json& table = Component(dump, kTable, "RectTransform")["screenRect"];
    if (!(x >= table[0].get<float>() && y >= table[1].get<float>() &&
          x < table[0].get<float>() + table[2].get<float>() &&
          y < table[1].get<float>() + table[3].get<float>()))
        return std::nullopt;  // masked off
    // The grid has 9 x 18 = 162 places for 118 elements, so some places hold no element; the
    // number text below sorts them out.
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 18; ++c) {
            const std::string cell =
                std::string(kTable) + "/Raw" + std::to_string(r) + "/Cell" + std::to_string(c);
            const json rect = RectOf(dump, cell);
            // Low edges are inside and high edges outside, so a point on the line between two
            // touching cells belongs to just one of them.
            if (x < rect[0].get<float>() || y < rect[1].get<float>() ||
                x >= rect[0].get<float>() + rect[2].get<float>() ||
                y >= rect[1].get<float>() + rect[3].get<float>())
                continue;
            const std::string number = Component(dump, cell + "/Number", "Text")["text"];
            // Both checks must come before stoi: it throws on an empty text, and it would read a
            // range such as 57-71 as plain 57.
            if (number.empty() || number.find('-') != std::string::npos) return std::nullopt;
            return std::stoi(number);
        }
    return std::nullopt;
}

class UprightTableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!ProgramRunner::Available()) GTEST_SKIP() << "build the ptable target first";
    }
};

TEST_F(UprightTableTest, PinchPanAndTapOpenTheCellUnderTheFinger) {
    // These must stay equal to the tap written in the script below, because ElementAt works out
    // from them which element the tap should open.
    ProgramRunner run("upright-zoom");
    // The finger's spot, in the middle of the table.
    const float x = 300, y = 640;
    // A dump follows each gesture so that each is judged alone. panned.json is the last one before
    // the tap and shows the table as the finger finds it.
    ASSERT_TRUE(
        run.Run("frames 3\n"
                "dump " +
                    run.File("whole.json") +
                    "\n"
                    "pinch 360 640 2\n"
                    "dump " +
                    run.File("zoomed.json") +
                    "\n"
                    "drag 500 700 300 650\n"
                    "dump " +
                    run.File("panned.json") +
                    "\n"
                    "tap 300 640\n"
                    "frames 2\n"
                    "dump " +
                    run.File("opened.json"),
                "--lang en --size 720x1280"));
    const json whole = run.Dump("whole.json");
    EXPECT_FLOAT_EQ(Zoom(whole), 1);
    // Eighteen columns across 720 pixels give at most 40 each, so 38 leaves two pixels a cell for
    // gaps and margins.
    EXPECT_GE(RectOf(whole, std::string(kTable) + "/Raw0/Cell0")[2].get<float>(), 38.0f);

    const json zoomed = run.Dump("zoomed.json");
    EXPECT_NEAR(Zoom(zoomed), 2, 1e-3);
    const float w1 = RectOf(whole, std::string(kTable) + "/Raw3/Cell7")[2];
    const float w2 = RectOf(zoomed, std::string(kTable) + "/Raw3/Cell7")[2];
    EXPECT_NEAR(w2, 2 * w1, 1.5f) << "iron's cell doubles";

    const json panned = run.Dump("panned.json");
    // A one-finger drag must move the table without changing its zoom.
    EXPECT_NEAR(Zoom(panned), 2, 1e-3);
    const float before = RectOf(zoomed, std::string(kTable) + "/Raw3/Cell7")[0];
    const float after = RectOf(panned, std::string(kTable) + "/Raw3/Cell7")[0];
    // The finger goes from x 500 to 300, and the cell must move by the same -200 on screen, not by
    // a distance scaled with the zoom.
    EXPECT_NEAR(after - before, -200, 1) << "the table follows the finger";
    // One handler for each of the 118 elements: zooming and panning must neither lose nor double
    // them.
    EXPECT_EQ(Component(panned, "Controllers", "PTable")["tapHandlers"], 118);

    // The expected element is read from the dump instead of being fixed, so a change of layout
    // needs no new number here. The assertion also guards the dereferences of `under` below.
    const auto under = ElementAt(panned, x, y);
    ASSERT_TRUE(under) << "no element under the finger at zoom 2";
    // If both zooms had the same element here, a tap that ignored the zoom would pass too.
    EXPECT_NE(ElementAt(whole, x, y), under) << "the case shows nothing if zoom changed nothing";
    const json opened = run.Dump("opened.json");
    // CurrentAtomID counts from zero, the number drawn in the cell from one.
    EXPECT_EQ(Component(opened, "Controllers", "AtomChanger")["CurrentAtomID"], *under - 1)
        << "the tap should open element " << *under;
}

TEST_F(UprightTableTest, AClickReachesACellOutOfViewAndADoubleTapPutsTheTableBack) {
    ProgramRunner run("upright-click");
    // The drag pushes the table 300 pixels to the left, which takes hydrogen's column out past the
    // edge. The two taps at the end share one spot with no frames between them, so they count as a
    // double tap; the spot must be free of elements, or the first tap could open one.
    ASSERT_TRUE(
        run.Run("frames 3\n"
                "pinch 360 800 3\n"
                "drag 400 800 100 800\n"
                "dump " +
                    run.File("away.json") +
                    "\n"
                    "click UICanvas/Periodic table/Raw0/Cell0\n"
                    "expect-log Will open Atom with ID: 1\n"
                    "click UICanvas/Controls/PtableButton\n"
                    "dump " +
                    run.File("back.json") +
                    "\n"
                    "tap 360 140\ntap 360 140\n"
                    "dump " +
                    run.File("reset.json"),
                "--lang en --size 720x1280"));
    const json away = run.Dump("away.json");
    EXPECT_NEAR(Zoom(away), 3, 1e-3) << "pinched to the most";
    // The point lies 5 pixels inside hydrogen's corner. The cell still has a rect, but ElementAt
    // gives none because the point is outside the table's window.
    EXPECT_FALSE(ElementAt(away,
                           RectOf(away, std::string(kTable) + "/Raw0/Cell0")[0].get<float>() + 5,
                           RectOf(away, std::string(kTable) + "/Raw0/Cell0")[1].get<float>() + 5))
        << "hydrogen should be out of view before the click";
    const json back = run.Dump("back.json");
    // The zoom is still 3 after the return to the table, so the reset checked next is the double
    // tap's doing.
    EXPECT_NEAR(Zoom(back), 3, 1e-3) << "the zoom stays while the atom view shows";
    EXPECT_FLOAT_EQ(Zoom(run.Dump("reset.json")), 1) << "a double tap on a free place resets it";
}

TEST_F(UprightTableTest, InLandscapeAPinchLeavesTheTableAsItIs) {
    ProgramRunner run("landscape-pinch");
    // The click after the pinch shows that the cells still answer; the logged ID is iron's atomic
    // number, 26.
    ASSERT_TRUE(
        run.Run("frames 3\n"
                "dump " +
                    run.File("before.json") +
                    "\n"
                    "pinch 640 400 2\n"
                    "click UICanvas/Periodic table/Raw3/Cell7\n"
                    "expect-log Will open Atom with ID: 26\n"
                    "click UICanvas/Controls/PtableButton\n"
                    "dump " +
                    run.File("after.json"),
                "--lang en --size 1280x720"));
    const json before = run.Dump("before.json"), after = run.Dump("after.json");
    EXPECT_FLOAT_EQ(Zoom(after), 1);
    // A zoom of 1 would not reveal a table that had shifted, so iron's rect must also be exactly
    // the same as before.
    EXPECT_EQ(RectOf(after, std::string(kTable) + "/Raw3/Cell7"),
              RectOf(before, std::string(kTable) + "/Raw3/Cell7"));
}

}  // namespace
