// The grid on a 1280 x 720 screen and on an upright phone: where the cells
// land, that their labels read, and a tap that reaches a cell through the
// pointer path as a person's would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/atom/AtomChanger.h"
#include "app/table/PTable.h"
#include "content/scenes/Scenes.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/io/Resources.h"
#include "platform/ui/Interface.h"
#include "platform/ui/Widgets.h"
#include "tests/support/SceneEngine.h"
#include "tests/support/SceneTestSupport.h"

namespace {

constexpr const char* kRowsPath = "UICanvas/Periodic table";
constexpr pt::Vec2 kScreen{1280, 720};

std::string CellPath(int r, int c) {
    return std::string(kRowsPath) + "/Raw" + std::to_string(r) + "/Cell" + std::to_string(c);
}

std::string Show(const pt::Rect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.w) +
           " x " + std::to_string(r.h) + ")";
}

class TableScreenTest : public ::testing::Test {
  protected:
    virtual pt::Vec2 Screen() const { return kScreen; }
    void SetUp() override {
        ptable::test::PrepareSceneEngine(engine, "en");
        input.screenSize = Screen();
        engine.AddSystem(&input);
        engine.LoadScene(ptable::kTableSceneName);
        engine.Step();
        engine.Step();  // the second frame lays out the rows the first one cloned
    }
    void TearDown() override { engine.RemoveSystem(&input); }

    pt::Rect RectOf(const std::string& path) {
        return pt::InterfaceRect(engine.ActiveScene()->Get(path));
    }
    void Tap(pt::Vec2 at) {
        ptable::test::QueueTap(engine, at);
        engine.Step();
    }

    pt::Engine engine;
    pt::InterfaceInput input;
};

TEST_F(TableScreenTest, NineRowsOfEqualCellsFitTheTableArea) {
    const pt::Rect area = RectOf(kRowsPath);
    // Right of the left button column, between the top bar and the banner.
    EXPECT_EQ(area, (pt::Rect{92, 64, 1188, 606})) << "table area " << Show(area);

    const pt::Rect first = RectOf(CellPath(0, 0));
    // Big enough to read a symbol and tap it with a finger.
    EXPECT_GE(first.w, 60.0f) << Show(first);
    EXPECT_GE(first.h, 55.0f) << Show(first);
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 18; ++c) {
            SCOPED_TRACE(CellPath(r, c));
            const pt::Rect cell = RectOf(CellPath(r, c));
            EXPECT_NEAR(cell.w, first.w, 0.5f);
            EXPECT_NEAR(cell.h, first.h, 0.5f);
            EXPECT_GE(cell.x, area.x);
            EXPECT_GE(cell.y, area.y);
            EXPECT_LE(cell.x + cell.w, area.x + area.w + 0.01f) << Show(cell);
            EXPECT_LE(cell.y + cell.h, area.y + area.h + 0.01f) << Show(cell);
            if (c > 0) {
                const pt::Rect left = RectOf(CellPath(r, c - 1));
                EXPECT_GT(cell.x, left.x + left.w) << "no spacing after " << Show(left);
                EXPECT_NEAR(cell.y, left.y, 0.01f);
            }
            if (r > 0) {
                const pt::Rect above = RectOf(CellPath(r - 1, c));
                EXPECT_GT(cell.y, above.y + above.h) << "no spacing below " << Show(above);
                EXPECT_NEAR(cell.x, above.x, 0.01f);
            }
        }
    }
    // The series rows stand apart from period 7.
    auto gapAbove = [&](int r) {
        const pt::Rect a = RectOf(CellPath(r - 1, 0)), b = RectOf(CellPath(r, 0));
        return b.y - (a.y + a.h);
    };
    EXPECT_GT(gapAbove(7), 2 * gapAbove(6));
    EXPECT_NEAR(gapAbove(8), gapAbove(6), 0.5f);
}

TEST_F(TableScreenTest, TableCoversTheAtomViewWithAnOpaqueBackdrop) {
    pt::Object& container = engine.ActiveScene()->Get(kRowsPath);
    const auto& backdrop = container.Require<pt::Image>();
    EXPECT_EQ(backdrop.color.a, 1.0f);
    // A point of the table between two cells lands on the table, not below it.
    const pt::Rect h = RectOf(CellPath(0, 0)), he = RectOf(CellPath(0, 17));
    pt::Object* hit = pt::HitTest(*engine.ActiveScene(), {h.x + h.w + 1.5f, h.y + h.h * 0.5f});
    EXPECT_EQ(hit, &container) << "hit " << (hit ? hit->Path() : "nothing");
    hit = pt::HitTest(*engine.ActiveScene(), he.Center());
    EXPECT_EQ(hit, &engine.ActiveScene()->Get(CellPath(0, 17)))
        << "hit " << (hit ? hit->Path() : "nothing");
}

TEST_F(TableScreenTest, PointerTapOnIronOpensIron) {
    auto* atoms = engine.ActiveScene()->FindComponent<AtomChanger>();
    ASSERT_NE(atoms, nullptr);
    Tap(RectOf(CellPath(3, 7)).Center());
    EXPECT_TRUE(pt::Log::Contains("Will open Atom with ID: 26"));
    EXPECT_EQ(atoms->CurrentAtomID, 25);
    EXPECT_FALSE(engine.ActiveScene()->Get(kRowsPath).ActiveSelf());
}

TEST_F(TableScreenTest, PointerTapOnAnEmptyPositionDoesNothing) {
    auto* atoms = engine.ActiveScene()->FindComponent<AtomChanger>();
    ASSERT_NE(atoms, nullptr);
    const int before = atoms->CurrentAtomID;
    Tap(RectOf(CellPath(0, 8)).Center());
    Tap(RectOf(CellPath(5, 2)).Center());
    EXPECT_EQ(atoms->CurrentAtomID, before);
    EXPECT_TRUE(engine.ActiveScene()->Get(kRowsPath).ActiveSelf());
    for (const auto& l : pt::Log::Lines())
        EXPECT_EQ(l.rfind("Will open Atom with ID: ", 0), std::string::npos) << l;
}

// Contrast ratio as the usual accessibility rules define it (4.5 for body text).
float Contrast(pt::Color a, pt::Color b) {
    auto lum = [](pt::Color c) {
        auto lin = [](float v) {
            return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
        };
        return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
    };
    float la = lum(a), lb = lum(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

TEST_F(TableScreenTest, EveryLabelReadsOnTheColourOfItsCell) {
    int checked = 0;
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 18; ++c) {
            pt::Object& cell = engine.ActiveScene()->Get(CellPath(r, c));
            const pt::Color plate = cell.Require<pt::Image>().color;
            if (plate.a == 0) continue;  // an empty position
            for (const char* label : {"Name", "Number"}) {
                const pt::Color ink = cell.Get(label).Require<pt::Text>().color;
                EXPECT_GE(Contrast(ink, plate), 4.5f) << CellPath(r, c) << "/" << label;
                ++checked;
            }
        }
    EXPECT_EQ(checked, 2 * 120) << "118 elements and the two series placeholders";
}

class UprightTableScreenTest : public TableScreenTest {
  protected:
    pt::Vec2 Screen() const override { return {720, 1280}; }
};

TEST_F(UprightTableScreenTest, CellsKeepAFingersHeightAndTheirLabelsAShareOfTheirSize) {
    const pt::Rect area = RectOf(kRowsPath);
    // The whole width, between the top bar and the bar of buttons above the banner.
    EXPECT_EQ(area, (pt::Rect{0, 64, 720, 1090})) << "table area " << Show(area);
    const pt::Rect first = RectOf(CellPath(0, 0)), last = RectOf(CellPath(8, 17));
    EXPECT_GE(first.w, 38.0f) << "a finger's width: " << Show(first);
    // Narrow, so taller than wide, but not stretched into slivers.
    EXPECT_GE(first.h, first.w) << Show(first);
    EXPECT_LE(first.h, 1.6f * first.w + 0.01f) << Show(first);
    EXPECT_GE(first.h, 44.0f) << Show(first);
    // Centred in the area.
    EXPECT_NEAR(first.y - area.y, area.y + area.h - (last.y + last.h), 1.0f);
    float symbolSize = -1;
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 18; ++c) {
            SCOPED_TRACE(CellPath(r, c));
            const pt::Rect cell = RectOf(CellPath(r, c));
            EXPECT_NEAR(cell.w, first.w, 0.5f);
            EXPECT_NEAR(cell.h, first.h, 0.5f);
            EXPECT_GE(cell.x, area.x);
            EXPECT_LE(cell.x + cell.w, area.x + area.w + 0.01f) << Show(cell);
            pt::Object& o = engine.ActiveScene()->Get(CellPath(r, c));
            const auto& symbol = o.Get("Name").Require<pt::Text>();
            const auto& number = o.Get("Number").Require<pt::Text>();
            // One size for every symbol, small enough for "Mo" in the cell;
            // both labels shrink further where a text is wider still.
            if (symbolSize < 0) symbolSize = symbol.fontSize;
            EXPECT_EQ(symbol.fontSize, symbolSize);
            EXPECT_LE(symbol.fontSize, 0.6f * cell.w);
            EXPECT_TRUE(symbol.bestFit);
            EXPECT_TRUE(number.bestFit);
        }
    EXPECT_GE(symbolSize, 14.0f) << "symbols too small to read";
}

TEST_F(UprightTableScreenTest, PointerTapOnIronOpensIron) {
    auto* atoms = engine.ActiveScene()->FindComponent<AtomChanger>();
    ASSERT_NE(atoms, nullptr);
    Tap(RectOf(CellPath(3, 7)).Center());
    EXPECT_EQ(atoms->CurrentAtomID, 25);
}

}  // namespace
