// Layout of screen-space canvases: scale from the reference resolution,
// anchored rectangles relative to the parent, and layout groups.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/ui/Interface.h"
#include "platform/ui/Placement.h"
#include "platform/ui/Widgets.h"

namespace pt {
namespace {

// Writes a rectangle as text for the failure message of RectNear.
std::string Show(const Rect& r) {
    std::ostringstream s;
    s << "{" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << "}";
    return s.str();
}

::testing::AssertionResult RectNear(const Rect& got, const Rect& want, float eps = 0.01f) {
    // All four values are compared separately against an absolute tolerance in pixels. Returning
    // an AssertionResult instead of a bool lets EXPECT_TRUE print both rectangles when they
    // differ.
    bool ok = std::fabs(got.x - want.x) <= eps && std::fabs(got.y - want.y) <= eps &&
              std::fabs(got.w - want.w) <= eps && std::fabs(got.h - want.h) <= eps;
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected " << Show(want) << ", got " << Show(got);
}

// The tests build a small tree, call LayoutInterface with a window size of their choice and read
// the screenRect that this pass writes. No frames run and no events are sent, so a change to a
// placement shows only after another call.
class LayoutTest : public ::testing::Test {
  protected:
    // With the default reference a 1280 x 720 window has scale 1, so in most tests canvas units
    // and window pixels are the same numbers.
    Object* AddCanvas(Vec2 reference = {1280, 720}, float match = 0.5f) {
        Object* c = scene.CreateObject("UICanvas");
        auto* canvas = c->AddComponent<Canvas>();
        canvas->referenceResolution = reference;
        canvas->matchWidthOrHeight = match;
        return c;
    }
    RectTransform* Child(Object* parent, const std::string& name) {
        return parent->AddChild(name)->AddComponent<RectTransform>();
    }
    Engine engine;
    // Laid out directly and never loaded into the engine, so LayoutInterface always gets its
    // window size from the test.
    Scene scene{"Layout"};
};

TEST_F(LayoutTest, CanvasScaleBlendsWidthAndHeightMatch) {
    // The scale is the width ratio to the power (1 - match) times the height ratio to the power
    // match. For 2560 x 720 the ratios are 2 and 1, so an even blend gives the square root of 2,
    // not the average 1.5. In the portrait case the ratios 0.5625 and 1.778 cancel to 1.
    struct Case {
        Vec2 screen;
        float match;
        float scale;
    } cases[] = {
        {{1280, 720}, 0.5f, 1},
        {{2560, 1440}, 0.5f, 2},
        {{2560, 720}, 0, 2},
        {{2560, 720}, 1, 1},
        {{2560, 720}, 0.5f, std::sqrt(2.0f)},
        {{720, 1280}, 0.5f, std::sqrt(720.0f / 1280 * 1280 / 720)},  // portrait phone
    };
    Object* c = AddCanvas();
    auto* canvas = c->GetComponent<Canvas>();
    for (const auto& k : cases) {
        // One canvas serves every case, so this also shows that each pass works out the scale
        // afresh.
        canvas->matchWidthOrHeight = k.match;
        LayoutInterface(scene, k.screen);
        EXPECT_NEAR(canvas->scale, k.scale, 1e-4)
            << k.screen.x << " x " << k.screen.y << " match " << k.match;
        // The canvas covers the whole window in pixels, whatever its scale is.
        EXPECT_TRUE(RectNear(canvas->screenRect, {0, 0, k.screen.x, k.screen.y}));
    }
}

TEST_F(LayoutTest, AnchorsPivotAndOffsetsAreRelativeToTheParentWithYUp) {
    Object* c = AddCanvas();
    // The size is the span between the anchors plus sizeDelta, and the pivot is put at the anchor
    // point plus the offset, with y up. In the first case the centre moves from (640, 360) to
    // (650, 340) in window pixels, so a 100 x 50 box starts at (600, 315). In the second the span
    // is 1280 x 720, and the negative size leaves 1260 x 680.
    struct Case {
        const char* what;
        Vec2 aMin, aMax, pivot, pos, size;
        Rect expected;  // window pixels, y down
    } cases[] = {
        {"centred, moved right and up",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {10, 20},
         {100, 50},
         {600, 315, 100, 50}},
        {"stretched with a margin",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -40},
         {10, 20, 1260, 680}},
        {"top right corner, pivot in its corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -10},
         {200, 100},
         {1070, 10, 200, 100}},
        {"band along the bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 60}, {0, 660, 1280, 60}},
        {"left half", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0, 640, 720}},
    };
    int i = 0;
    for (const auto& k : cases) {
        // Children of earlier cases stay in the scene. They do not disturb the later ones, because
        // the canvas has no layout group and each rectangle depends on its parent alone.
        auto* rt = Child(c, "Case" + std::to_string(i++));
        rt->anchorMin = k.aMin;
        rt->anchorMax = k.aMax;
        rt->pivot = k.pivot;
        rt->anchoredPosition = k.pos;
        rt->sizeDelta = k.size;
        LayoutInterface(scene, {1280, 720});
        EXPECT_TRUE(RectNear(rt->screenRect, k.expected)) << k.what;
    }
}

TEST_F(LayoutTest, NestedRectsScaleWithTheWindowAndObjectsWithoutARectFillTheirParent) {
    Object* c = AddCanvas();
    auto* panel = Child(c, "Panel");
    // At scale 2 the offset (100, -50) becomes 200 right and 100 down and the size 800 x 600, so
    // the panel ends at x 1000, y 700.
    panel->Place({0, 1}, {100, -50}, {400, 300}, {0, 1});
    auto* inner = Child(&panel->GetObject(), "Inner");
    // Hangs on the panel's bottom right corner: 20 pixels in from 1000 and 700 puts its own corner
    // at (980, 680), and a size of 100 x 80 makes it start at (880, 600).
    inner->Place({1, 0}, {-10, 10}, {50, 40}, {1, 0});
    // This object has no RectTransform. It must pass its parent's rectangle and scale on, or
    // everything below it would lose its place.
    Object* bare = panel->GetObject().AddChild("NoRect");
    auto* deep = Child(bare, "Deep");
    deep->Stretch();
    LayoutInterface(scene, {2560, 1440});  // twice the reference
    EXPECT_TRUE(RectNear(panel->screenRect, {200, 100, 800, 600}));
    EXPECT_TRUE(RectNear(inner->screenRect, {880, 600, 100, 80}));
    EXPECT_TRUE(RectNear(InterfaceRect(*bare), panel->screenRect));
    EXPECT_TRUE(RectNear(deep->screenRect, panel->screenRect));
    EXPECT_FLOAT_EQ(InterfaceScale(*bare), 2);
}

TEST_F(LayoutTest, VerticalGroupOfHorizontalRowsArrangesAGrid) {
    Object* c = AddCanvas();
    auto* table = Child(c, "Periodic table");
    table->Place({0, 1}, {0, 0}, {920, 560}, {0, 1});
    auto* rows = table->GetObject().AddComponent<LayoutGroup>();
    rows->axis = LayoutGroup::Axis::Vertical;
    rows->spacing = 5;
    rows->paddingLeft = rows->paddingRight = 10;
    rows->paddingTop = rows->paddingBottom = 10;
    // The children get no sizes of their own; the groups hand them out. The outer group has to
    // place a row before the row's own group can divide it among its cells, so this also checks
    // that layout runs from parent to child.
    for (int r = 0; r < 9; ++r) {
        auto* row = Child(&table->GetObject(), "Raw" + std::to_string(r));
        auto* cells = row->GetObject().AddComponent<LayoutGroup>();
        cells->axis = LayoutGroup::Axis::Horizontal;
        cells->spacing = 2;
        for (int k = 0; k < 18; ++k) Child(&row->GetObject(), "Cell" + std::to_string(k));
    }
    LayoutInterface(scene, {1280, 720});
    // Rows: (560 - 20 - 8 * 5) / 9 high; cells: (900 - 17 * 2) / 18 wide.
    float rowH = (560.0f - 20 - 40) / 9, cellW = (900.0f - 34) / 18;
    // A row is 500 / 9 = 55.56 high, so row 3 starts at 10 + 3 * 60.56 = 191.67. A cell is 866 /
    // 18 = 48.11 wide, so cell 17 starts at 10 + 17 * 50.11 = 861.89 and ends at 910, exactly at
    // the right padding.
    Object* raw3 = scene.Find("UICanvas/Periodic table/Raw3");
    ASSERT_NE(raw3, nullptr);
    EXPECT_TRUE(RectNear(raw3->GetComponent<RectTransform>()->screenRect,
                         {10, 10 + 3 * (rowH + 5), 900, rowH}));
    auto* cell = scene.Find("UICanvas/Periodic table/Raw3/Cell17")->GetComponent<RectTransform>();
    EXPECT_TRUE(
        RectNear(cell->screenRect, {10 + 17 * (cellW + 2), 10 + 3 * (rowH + 5), cellW, rowH}));
}

TEST_F(LayoutTest, HiddenChildrenTakeNoShareOfTheGroup) {
    Object* c = AddCanvas();
    auto* box = Child(c, "Box");
    box->Place({0, 1}, {0, 0}, {300, 100}, {0, 1});
    auto* g = box->GetObject().AddComponent<LayoutGroup>();
    g->axis = LayoutGroup::Axis::Horizontal;
    auto* a = Child(&box->GetObject(), "A");
    auto* hidden = Child(&box->GetObject(), "Hidden");
    auto* b = Child(&box->GetObject(), "B");
    // The hidden child sits between the other two, so counting it would show at once: the shares
    // would be 100 wide instead of 150, with a gap in the middle.
    hidden->GetObject().SetActive(false);
    LayoutInterface(scene, {1280, 720});
    EXPECT_TRUE(RectNear(a->screenRect, {0, 0, 150, 100}));
    EXPECT_TRUE(RectNear(b->screenRect, {150, 0, 150, 100}));
}

TEST_F(LayoutTest, GroupWithoutSizeControlLinesChildrenUpAtTheirOwnSize) {
    Object* c = AddCanvas();
    auto* col = Child(c, "Column");
    col->Place({0, 1}, {0, 0}, {300, 400}, {0, 1});
    auto* g = col->GetObject().AddComponent<LayoutGroup>();
    // The group now only sets positions, and each child keeps its sizeDelta. A starts at the top
    // padding, 5, and B at 5 + 40 + 10 = 55. The rest of the 400 units stays empty.
    g->controlChildSize = false;
    g->spacing = 10;
    g->paddingTop = 5;
    auto* a = Child(&col->GetObject(), "A");
    a->sizeDelta = {120, 40};
    auto* b = Child(&col->GetObject(), "B");
    b->sizeDelta = {80, 60};
    LayoutInterface(scene, {1280, 720});
    EXPECT_TRUE(RectNear(a->screenRect, {0, 5, 120, 40}));
    EXPECT_TRUE(RectNear(b->screenRect, {0, 55, 80, 60}));
}

TEST_F(LayoutTest, SliderPlacesFillAndHandleByValue) {
    Object* c = AddCanvas();
    auto* bar = Child(c, "TimeSlider");
    bar->Place({0, 1}, {100, -100}, {400, 20}, {0, 1});
    auto* slider = bar->GetObject().AddComponent<Slider>();
    slider->maxValue = 8;
    // Value 2 of 8 is a quarter of the bar, so the fill is 100 of 400 wide. The handle's centre
    // goes to 100 + 100 = 200, which puts its left edge at 185, and being 30 high on a bar of 20
    // it starts 5 above it.
    slider->SetValueWithoutNotify(2);
    auto* fill = Child(&bar->GetObject(), "Fill");
    fill->Stretch();
    auto* handle = Child(&bar->GetObject(), "Handle");
    handle->Place({0, 0.5f}, {0, 0}, {30, 30});
    LayoutInterface(scene, {1280, 720});
    EXPECT_TRUE(RectNear(fill->screenRect, {100, 100, 100, 20}));
    EXPECT_TRUE(RectNear(handle->screenRect, {185, 95, 30, 30}));
    // The new value alone moves nothing; fill and handle follow in the next layout pass.
    slider->SetValueWithoutNotify(8);
    LayoutInterface(scene, {1280, 720});
    EXPECT_TRUE(RectNear(fill->screenRect, {100, 100, 400, 20}));
    EXPECT_FLOAT_EQ(handle->screenRect.Center().x, 500);
}

TEST_F(LayoutTest, CanvasesDrawBySortingOrderAndHiddenOnesNotAtAll) {
    Object* a = AddCanvas();
    a->name = "A";
    Object* b = AddCanvas();
    b->name = "B";
    // B is created after A, so only a sort by this number can put it first. First in the list
    // means drawn first and therefore underneath.
    b->GetComponent<Canvas>()->sortingOrder = -1;
    Object* hidden = AddCanvas();
    hidden->SetActive(false);
    // Root objects without a Canvas must be left out as well, not only the inactive ones.
    scene.CreateObject("NotACanvas");
    auto order = CanvasesInDrawOrder(scene);
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], b);
    EXPECT_EQ(order[1], a);
}

TEST_F(LayoutTest, OrientationPlacementPicksThePlacementOfTheScreenItIsLaidOutOn) {
    Object* c = AddCanvas();
    auto* panel = Child(c, "Panel");
    panel->Place({0.5f, 0.5f}, {-145, 36}, {780, 504});
    // Called after Place because the placement the panel has at this moment becomes the landscape
    // one; the test itself sets only the portrait one.
    OrientationPlacement& p = PlaceByOrientation(panel->GetObject());
    // Upright: across the screen with 10 units either side, 500 tall under the top.
    p.portrait = {{0, 1}, {1, 1}, {0.5f, 1}, {0, -72}, {-20, 500}};
    struct Case {
        Vec2 screen;
        Rect expected;
    } cases[] = {
        {{1280, 720}, {105, 72, 780, 504}},  // as built
        {{720, 1280}, {10, 72, 700, 500}},   // scale 1
        {{640, 640}, {0, 0, 0, 0}},          // square counts as landscape: filled in below
        {{1280, 720}, {105, 72, 780, 504}},  // and back
    };
    // A square 640 screen has scale sqrt(0.5 * 0.889): the built placement, scaled.
    const float s = std::sqrt(640.0f / 1280 * 640.0f / 720);
    // Here s is 2/3. The panel's centre is 145 left of and 36 above the middle, and half its size
    // is 390 x 252, which gives the corner before scaling.
    cases[2].expected = {320 + (-145 - 390) * s, 320 - (36 + 252) * s, 780 * s, 504 * s};
    // The order matters: the last case returns to landscape after a portrait pass has overwritten
    // the RectTransform, so it passes only if the built placement was kept somewhere else.
    for (const auto& k : cases) {
        LayoutInterface(scene, k.screen);
        EXPECT_TRUE(RectNear(panel->screenRect, k.expected, 0.02f))
            << k.screen.x << " x " << k.screen.y;
    }
    // The layout pass wrote the chosen placement into the RectTransform.
    EXPECT_EQ(panel->sizeDelta.x, 780);
}

TEST_F(LayoutTest, ReadingSidePlacementMirrorsWhileItsTextIsRightAligned) {
    Object* c = AddCanvas();
    auto* row = Child(c, "Row");
    row->Place({0, 1}, {0, 0}, {400, 40}, {0, 1});
    // The centre is 46 from the row's left edge and the icon is 34 wide, so it starts at 29.
    // Mirrored, the centre is 46 from the right edge, at 354, and the icon starts at 337.
    auto* icon = Child(&row->GetObject(), "Icon");
    icon->Place({0, 0.5f}, {46, 0}, {34, 34});
    auto* label = Child(&row->GetObject(), "Label");
    label->Stretch();
    label->anchoredPosition = {28, 0};  // a 84-unit inset on the left, 28 on the right
    // The width is 400 - 112 = 288, and the centre is moved 28 to the right, to 228, so the label
    // starts at 84. Mirrored, it starts at 28.
    label->sizeDelta = {-112, 0};
    Text* text = label->GetObject().AddComponent<Text>();
    // Both calls come after the placements are set, since these are what gets mirrored. The label
    // follows its own text, and the icon follows a text on another object.
    FollowReadingSide(icon->GetObject(), text);
    FollowReadingSide(label->GetObject(), text);
    struct Case {
        TextAnchor alignment;
        // Left and right alternate to show that the mirrored placement is worked out from the
        // original each time and does not build up. Centred text counts as left.
        Rect icon, label;
    } cases[] = {
        {TextAnchor::UpperLeft, {29, 3, 34, 34}, {84, 0, 288, 40}},
        {TextAnchor::UpperRight, {337, 3, 34, 34}, {28, 0, 288, 40}},
        {TextAnchor::MiddleCenter, {29, 3, 34, 34}, {84, 0, 288, 40}},
        {TextAnchor::LowerRight, {337, 3, 34, 34}, {28, 0, 288, 40}},
    };
    for (const auto& k : cases) {
        text->alignment = k.alignment;
        LayoutInterface(scene, {1280, 720});
        EXPECT_TRUE(RectNear(icon->screenRect, k.icon)) << TextAnchorName(k.alignment) << " icon";
        EXPECT_TRUE(RectNear(label->screenRect, k.label))
            << TextAnchorName(k.alignment) << " label";
    }
}

// Records what the layout pass tells it, and places the children in a column.
class ColumnOfChildren : public LayoutController {
    PT_COMPONENT(ColumnOfChildren)
  public:
    Rect seen;
    float seenScale = 0;
    // The rectangle arrives in window pixels, but the children are placed in canvas units, which
    // the pass scales afterwards. That is why the placements below do not use the scale.
    void PlaceChildren(Object& self, const Rect& rect, const LayoutContext& context) override {
        seen = rect;
        seenScale = context.scale;
        float y = 0;
        for (auto& child : self.Children()) {
            // Offsets count upwards, so going down the column needs a negative y. Each child is 20
            // high and the step is 25, which leaves a gap of 5.
            child->Require<RectTransform>().Place({0, 1}, {0, -y}, {50, 20}, {0, 1});
            y += 25;
        }
    }
};

TEST_F(LayoutTest, AControllerPlacesChildrenAddedAfterTheSceneWasBuilt) {
    Object* c = AddCanvas();
    auto* box = Child(c, "Box");
    box->Place({0, 1}, {100, -50}, {200, 200}, {0, 1});
    // The controller is attached while the box is still empty. It goes through the children in
    // each pass, so those added later are placed without being registered.
    auto* column = box->GetObject().AddComponent<ColumnOfChildren>();
    for (int i = 0; i < 3; ++i) Child(&box->GetObject(), "Item" + std::to_string(i));
    LayoutInterface(scene, {2560, 1440});
    EXPECT_TRUE(RectNear(column->seen, {200, 100, 400, 400}));
    EXPECT_EQ(column->seenScale, 2);
    for (int i = 0; i < 3; ++i) {
        auto& item = box->GetObject().Children()[static_cast<size_t>(i)]->Require<RectTransform>();
        // At scale 2 the step of 25 units is 50 pixels and the item size 100 x 40, counted from
        // the box's corner at (200, 100).
        EXPECT_TRUE(RectNear(item.screenRect, {200, 100 + 50.0f * static_cast<float>(i), 100, 40}))
            << "item " << i;
    }
    // Switched off, it leaves the placements as they are.
    column->enabled = false;
    // An active controller would put this item back at offset 0, x 200. Left alone, the offset of
    // 30 units adds 60 pixels and gives 260.
    box->GetObject().Children()[0]->Require<RectTransform>().anchoredPosition = {30, 0};
    LayoutInterface(scene, {2560, 1440});
    EXPECT_TRUE(RectNear(box->GetObject().Children()[0]->Require<RectTransform>().screenRect,
                         {260, 100, 100, 40}));
}

}  // namespace
}  // namespace pt
