// Pointer events queued on the engine, as the window or a script delivers
// them, reach buttons, toggles and sliders, or become gestures.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Interface.h"
#include "platform/ui/Widgets.h"

namespace pt {
namespace {

// Each test starts with one empty canvas, adds widgets to it, queues pointer events and then calls
// engine.Step(), in which the queue is worked through. What came out is read from two lists:
// clicks, filled by the handlers that AddButton adds, and gestures, filled by the handler that
// SetUp adds to the engine.
class InputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        engine.AddSystem(&input);
        // The builder stores the canvas in the fixture, and Box falls back on that pointer, so the
        // scene has to be loaded before a test adds its first widget.
        engine.RegisterScene("Input", [this](Scene& s) {
            canvas = s.CreateObject("UICanvas");
            canvas->AddComponent<Canvas>();
        });
        engine.LoadScene("Input");
        engine.gestures.Add("test", [this](const GestureEvent& g) { gestures.push_back(g); });
    }

    // An object with an Image at window pixels (x, y) from the top left.
    Object* Box(const std::string& name, float x, float y, float w, float h,
                Object* parent = nullptr) {
        Object* o = (parent ? parent : canvas)->AddChild(name);
        // Anchor and pivot are both the top left corner, and y is negated because placements count
        // upwards while window pixels count downwards. At 1280 x 720 one canvas unit is one pixel,
        // so x 100, y 100 becomes the offset (100, -100) and covers the window from (100, 100).
        o->AddComponent<RectTransform>()->Place({0, 1}, {x, -y}, {w, h}, {0, 1});
        // The Image gives the pointer something to hit, so a box with no other component still
        // covers what lies under it.
        o->AddComponent<Image>();
        return o;
    }
    Button* AddButton(const std::string& name, float x, float y, float w = 100, float h = 100) {
        auto* b = Box(name, x, y, w, h)->AddComponent<Button>();
        // The name is captured by value because the handler runs long after the argument is gone.
        b->onClick.Add("count", [this, name] { clicks.push_back(name); });
        return b;
    }

    // This only queues the event. Several calls before one Step test that events are handled in
    // order within a single frame; a Step after each lets a test look at the state in between.
    void Send(PointerAction a, float x, float y, int id = 0) {
        PointerEvent e;
        e.action = a;
        e.pointerId = id;
        e.position = {x, y};
        engine.QueuePointer(e);
    }
    // Press and release arrive in the same frame, and this must still count as a full click.
    void Tap(float x, float y) {
        Send(PointerAction::Down, x, y);
        Send(PointerAction::Up, x, y);
        engine.Step();
    }
    // Degrees are signed, so turns in opposite directions cancel and the result is the net turn.
    float Sum(GestureKind k) const {
        float s = 0;
        for (auto& g : gestures)
            if (g.kind == k) s += g.degrees;
        return s;
    }
    // Each pinch factor is relative to the distance just before it, so the total is the product:
    // 200 to 300 to 400 pixels gives 1.5 * 1.333 = 2. With no matching event the result is 1.
    float Product(GestureKind k) const {
        float p = 1;
        for (auto& g : gestures)
            if (g.kind == k) p *= g.factor;
        return p;
    }
    int Count(GestureKind k) const {
        int n = 0;
        for (auto& g : gestures) n += g.kind == k;
        return n;
    }

    // Declared before the engine, so it outlives it: the engine's end unloads
    // the scene through every system it still holds.
    InterfaceInput input;  // no backend: lays out for its 1280 x 720
    Engine engine;
    // Set by the scene builder; the scene owns the object.
    Object* canvas = nullptr;
    std::vector<std::string> clicks;
    std::vector<GestureEvent> gestures;
};

TEST_F(InputTest, TopmostButtonWinsAndWhatCoversABlocksIt) {
    AddButton("Below", 100, 100);
    AddButton("Above", 150, 150);  // later sibling: drawn on top
    AddButton("Covered", 400, 100);
    Box("Panel", 380, 80, 200, 200);  // plain image over "Covered"
    // "Below" spans 100 to 200 on both axes and "Above" 150 to 250, so this point lies in both and
    // the later sibling wins. The next tap, at 120, lies in "Below" alone. The third is inside
    // "Covered" but also inside the panel on top of it, which has no button, so nothing is
    // clicked.
    Tap(160, 160);
    Tap(120, 120);
    Tap(450, 150);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Above", "Below"}));
}

TEST_F(InputTest, HiddenButtonsAndTheirChildrenGetNothingAndLetThePointerThrough) {
    AddButton("Under", 100, 100);
    Button* hidden = AddButton("HiddenOnTop", 100, 100);
    // The hidden button has the same rectangle as "Under" and is the later sibling, so it would
    // win the tap at (150, 150) if inactive objects were still hit.
    hidden->GetObject().SetActive(false);
    Object* parent = Box("HiddenParent", 400, 100, 100, 100);
    parent->SetActive(false);
    auto* child = Box("Child", 400, 100, 100, 100, parent)->AddComponent<Button>();
    child->onClick.Add("count", [this] { clicks.push_back("Child"); });
    Tap(150, 150);
    Tap(450, 150);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Under"}));
}

TEST_F(InputTest, NonInteractableButtonIgnoresTheClickButStillCoversWhatIsBelow) {
    AddButton("Below", 100, 100);
    Button* off = AddButton("Off", 100, 100);
    // Unlike an inactive object, a button that is not interactable stays in the hit test. The
    // press ends at it and does not fall through to "Below", which has the same rectangle.
    off->interactable = false;
    Send(PointerAction::Down, 150, 150);
    engine.Step();
    EXPECT_FALSE(off->pressed) << "a disabled button shows no pressed look";
    Send(PointerAction::Up, 150, 150);
    engine.Step();
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(gestures.empty()) << "a press on a widget is no gesture";
}

TEST_F(InputTest, ClickOnlyOnReleaseInsideTheSameButton) {
    Button* a = AddButton("A", 100, 100);
    AddButton("B", 300, 100);
    Send(PointerAction::Down, 150, 150);
    engine.Step();
    EXPECT_TRUE(a->pressed);
    EXPECT_TRUE(clicks.empty()) << "no click on the press itself";
    // Only the look changes here. The press still belongs to A, as the last part of this test
    // shows by coming back for a click.
    Send(PointerAction::Move, 600, 600);
    engine.Step();
    EXPECT_FALSE(a->pressed) << "the pressed look leaves with the pointer";
    Send(PointerAction::Up, 600, 600);
    engine.Step();
    EXPECT_TRUE(clicks.empty()) << "released outside";

    // Pressed on A, released on B: neither.
    Send(PointerAction::Down, 150, 150);
    Send(PointerAction::Up, 350, 150);
    engine.Step();
    EXPECT_TRUE(clicks.empty());

    // Out and back in again: a click.
    Send(PointerAction::Down, 150, 150);
    // What counts is where the press began and where it ended, not the path between. No gesture
    // surface is involved here; on one, a press that travels too far loses its click.
    Send(PointerAction::Move, 600, 600);
    Send(PointerAction::Move, 160, 160);
    Send(PointerAction::Up, 160, 160);
    engine.Step();
    EXPECT_EQ(clicks, (std::vector<std::string>{"A"}));
    EXPECT_FALSE(a->pressed);
}

TEST_F(InputTest, PressOnAChildImageReachesTheParentsButton) {
    Button* b = AddButton("LangButton", 100, 100);
    // The image covers 110 to 150 of the window on both axes, so the tap at (120, 120) lands on it
    // and not directly on the button's own object.
    Box("Image", 10, 10, 40, 40, &b->GetObject());  // parent-relative
    Tap(120, 120);
    EXPECT_EQ(clicks, (std::vector<std::string>{"LangButton"}));
    engine.Step();
    // The two lookups differ on purpose: HitTest returns the topmost object under the point, here
    // the child, and ClickableFor goes from there to the widget that takes the click.
    Object* hit = HitTest(*engine.ActiveScene(), {120, 120});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name, "Image");
    EXPECT_EQ(ClickableFor(hit), b);
}

TEST_F(InputTest, AFailingHandlerEndsOnlyItselfAndIsLogged) {
    Button* bad = AddButton("Bad", 100, 100);
    // This is the second handler on the button. The counting one was added first by AddButton,
    // which is why "Bad" still appears in clicks.
    bad->onClick.Add("throws", [] { throw std::runtime_error("handler failed"); });
    AddButton("Good", 300, 100);
    Send(PointerAction::Down, 150, 150);
    Send(PointerAction::Up, 150, 150);
    // The second button's events sit in the same queue, so an exception that escaped the first
    // click would also lose this one.
    Send(PointerAction::Down, 350, 150);
    Send(PointerAction::Up, 350, 150);
    engine.Step();
    EXPECT_EQ(clicks, (std::vector<std::string>{"Bad", "Good"}));
    // SetUp clears the log, so entries left by an earlier test cannot satisfy this check.
    EXPECT_GT(Log::Count(), 0u);
}

TEST_F(InputTest, ButtonDestroyedWhileHeldIsLeftAlone) {
    Button* b = AddButton("Gone", 100, 100);
    Send(PointerAction::Down, 150, 150);
    engine.Step();
    // The pointer is still down on the button, so the input system has to cope with a press whose
    // target no longer exists. From here on the test must not use b either.
    engine.ActiveScene()->Destroy(&b->GetObject());
    engine.Step();
    Send(PointerAction::Up, 150, 150);
    engine.Step();
    EXPECT_TRUE(clicks.empty());
    // The release must still end the press in the input system's own count, although there was no
    // widget left to receive it.
    EXPECT_EQ(input.PointersDown(), 0u);
}

TEST_F(InputTest, ToggleClickFlipsItAndRaisesTheEvent) {
    Object* o = Box("IsAutoPlay", 100, 100, 40, 40);
    auto* t = o->AddComponent<Toggle>();
    std::vector<bool> seen;
    t->onValueChanged.Add("seen", [&](bool on) { seen.push_back(on); });
    Tap(120, 120);
    // The toggle starts switched on, so the first tap turns it off.
    EXPECT_FALSE(t->IsOn());
    Tap(120, 120);
    EXPECT_TRUE(t->IsOn());
    // The third tap must neither flip the toggle nor raise the event, which is why seen ends with
    // two entries after three taps.
    t->interactable = false;
    Tap(120, 120);
    EXPECT_TRUE(t->IsOn());
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST_F(InputTest, SliderPressAndDragSetTheValueFromThePointer) {
    Object* o = Box("TimeSlider", 100, 100, 400, 20);
    auto* s = o->AddComponent<Slider>();
    // The bar runs from x 100 to 500 and the value from 0 to 10, so value = (x - 100) / 400 * 10.
    // A press at 200 gives 2.5 and a move to 400 gives 7.5.
    s->maxValue = 10;
    Object* handle = o->AddChild("Handle");
    handle->AddComponent<RectTransform>()->Place({0, 0.5f}, {0, 0}, {20, 30});
    handle->AddComponent<Image>();
    std::vector<float> seen;
    s->onValueChanged.Add("seen", [&](float v) { seen.push_back(v); });

    Send(PointerAction::Down, 200, 110);  // a quarter of the way along
    engine.Step();
    EXPECT_FLOAT_EQ(s->Value(), 2.5f);
    EXPECT_TRUE(s->dragging);
    Send(PointerAction::Move, 400, 112);
    engine.Step();
    EXPECT_FLOAT_EQ(s->Value(), 7.5f);
    Send(PointerAction::Move, 900, 112);  // beyond the end: held at the maximum
    // By the formula x 900 would give 20, which is held at 10. The release at the same place
    // changes nothing, so it adds no further entry to seen.
    Send(PointerAction::Up, 900, 112);
    engine.Step();
    EXPECT_FLOAT_EQ(s->Value(), 10);
    EXPECT_FALSE(s->dragging);
    EXPECT_EQ(seen, (std::vector<float>{2.5f, 7.5f, 10}));
    EXPECT_TRUE(gestures.empty());

    // Grabbing the handle off-centre moves it by the drag, without a jump first.
    s->SetValueWithoutNotify(5);  // handle centred on x 300
    engine.Step();
    // The handle is 20 wide and covers 290 to 310, so this press is on it but 5 pixels right of
    // its centre. Taking the value straight from the pointer would give 5.125; it has to stay 5.
    // The later move of 40 pixels is a tenth of the bar and adds 1.
    Send(PointerAction::Down, 305, 110);
    engine.Step();
    EXPECT_FLOAT_EQ(s->Value(), 5);
    Send(PointerAction::Move, 345, 110);
    Send(PointerAction::Up, 345, 110);
    engine.Step();
    EXPECT_NEAR(s->Value(), 6, 1e-4);
}

TEST_F(InputTest, OnePointerOnNothingClickableDrags) {
    Box("Panel", 0, 0, 200, 200);  // stops pointers but takes no clicks
    Send(PointerAction::Down, 100, 100);
    Send(PointerAction::Move, 130, 90);
    Send(PointerAction::Move, 130, 90);  // no movement, no event
    Send(PointerAction::Move, 700, 400);
    Send(PointerAction::Up, 700, 400);
    engine.Step();
    ASSERT_EQ(gestures.size(), 2u);
    EXPECT_EQ(gestures[0].kind, GestureKind::Drag);
    // Deltas are in window pixels with y down, so the negative y is a move upwards. Each one is
    // measured from the previous position, which makes the second (700 - 130, 400 - 90).
    EXPECT_EQ(gestures[0].delta, (Vec2{30, -10}));
    EXPECT_EQ(gestures[1].delta, (Vec2{570, 310}));
}

TEST_F(InputTest, TwoPointersSpreadingPinchByTheRatioOfDistances) {
    Send(PointerAction::Down, 540, 360, 0);
    Send(PointerAction::Down, 740, 360, 1);
    Send(PointerAction::Move, 840, 360, 1);  // 200 -> 300
    Send(PointerAction::Move, 440, 360, 0);  // 300 -> 400
    Send(PointerAction::Up, 440, 360, 0);
    Send(PointerAction::Up, 840, 360, 1);
    engine.Step();
    // Each move is handled by itself, even within one frame, so the two moves give two pinches, of
    // 300 / 200 and 400 / 300.
    ASSERT_EQ(Count(GestureKind::Pinch), 2);
    EXPECT_NEAR(gestures[0].factor, 1.5f, 1e-5);
    EXPECT_NEAR(Product(GestureKind::Pinch), 2, 1e-5);
    EXPECT_EQ(Count(GestureKind::Drag), 0) << "two fingers do not drag";
    EXPECT_EQ(Count(GestureKind::Twist), 0) << "moving apart along a line is no twist";

    gestures.clear();
    Send(PointerAction::Down, 440, 360, 0);
    Send(PointerAction::Down, 840, 360, 1);
    Send(PointerAction::Move, 540, 360, 0);
    // The distance goes from 400 to 300 to 200, so the factors are 0.75 and 0.667 and their
    // product is 0.5.
    Send(PointerAction::Move, 740, 360, 1);
    engine.Step();
    EXPECT_NEAR(Product(GestureKind::Pinch), 0.5f, 1e-5) << "closing in halves the distance";
    EXPECT_LT(gestures.back().factor, 1);
}

TEST_F(InputTest, TwoPointersTurningTwistCounterClockwisePositive) {
    // A quarter turn about (640, 360), counter-clockwise as seen on screen.
    Send(PointerAction::Down, 540, 360, 0);
    Send(PointerAction::Down, 740, 360, 1);
    // With one finger moved, the line from finger 0 to finger 1 goes from (200, 0) to (100, -100),
    // which is 45 degrees counter-clockwise on a y-down screen. The second move makes it (0, -200)
    // and adds the other 45. The distance shrinks to 141 and returns to 200, so the pinch factors
    // cancel.
    Send(PointerAction::Move, 640, 460, 0);
    Send(PointerAction::Move, 640, 260, 1);
    engine.Step();
    EXPECT_NEAR(Sum(GestureKind::Twist), 90, 1e-3);
    EXPECT_NEAR(Product(GestureKind::Pinch), 1, 1e-4) << "the distance ends where it began";
    for (auto& g : gestures)
        if (g.kind == GestureKind::Twist) {
            // Between the two moves the midpoint of the fingers lies at x 690, 50 pixels from the
            // centre of the turn; the tolerance of 51 leaves room for that.
            EXPECT_NEAR(g.position.x, 640, 51);
        }
    gestures.clear();
    // Neither finger has been lifted, so these moves continue the same two-finger gesture and
    // retrace it.
    Send(PointerAction::Move, 740, 360, 1);
    Send(PointerAction::Move, 540, 360, 0);
    engine.Step();
    EXPECT_NEAR(Sum(GestureKind::Twist), -90, 1e-3) << "back again: clockwise";
}

TEST_F(InputTest, APointerOnAButtonTakesNoPartInAPinch) {
    AddButton("Reset", 0, 0, 200, 200);
    // This finger belongs to the button for as long as it is held, so the second one counts as a
    // single free pointer and drags instead of pinching.
    Send(PointerAction::Down, 100, 100, 0);  // on the button
    Send(PointerAction::Down, 700, 360, 1);
    Send(PointerAction::Move, 800, 360, 1);
    engine.Step();
    EXPECT_EQ(Count(GestureKind::Pinch), 0);
    ASSERT_EQ(Count(GestureKind::Drag), 1) << "the free finger drags on its own";
    EXPECT_EQ(gestures[0].delta, (Vec2{100, 0}));
}

TEST_F(InputTest, DesktopStandInsWheelPinchesModifierWheelAndRightDragTwist) {
    PointerEvent wheel;
    wheel.action = PointerAction::Wheel;
    wheel.position = {640, 360};
    wheel.wheel = {0, 2};
    engine.QueuePointer(wheel);
    // The same event object is changed and queued again, so the test relies on the queue keeping
    // its own copy of each one.
    wheel.wheel = {0, -1};
    engine.QueuePointer(wheel);
    wheel.modifier = true;
    wheel.wheel = {0, 1.5f};
    engine.QueuePointer(wheel);
    PointerEvent right;
    right.action = PointerAction::Down;
    right.position = {600, 300};
    right.secondary = true;
    engine.QueuePointer(right);
    right.action = PointerAction::Move;
    right.position = {640, 300};
    engine.QueuePointer(right);
    right.action = PointerAction::Up;
    engine.QueuePointer(right);
    engine.Step();
    ASSERT_EQ(gestures.size(), 4u);
    EXPECT_EQ(gestures[0].kind, GestureKind::Pinch);
    // Every wheel notch multiplies by 1.1: two notches give 1.1 * 1.1 = 1.21, and one notch back
    // gives 1 / 1.1.
    EXPECT_NEAR(gestures[0].factor, 1.21f, 1e-5);
    EXPECT_NEAR(gestures[1].factor, 1 / 1.1f, 1e-5);
    EXPECT_EQ(gestures[2].kind, GestureKind::Twist);
    // With the modifier held a notch is worth 10 degrees, so 1.5 notches turn by 15.
    EXPECT_NEAR(gestures[2].degrees, 15, 1e-5);
    EXPECT_EQ(gestures[3].kind, GestureKind::Twist);
    // The right button moved 40 pixels to the right at half a degree per pixel, negative because
    // clockwise turns are negative. Its release adds no fifth gesture.
    EXPECT_NEAR(gestures[3].degrees, -20, 1e-5) << "dragging right turns clockwise";
}

}  // namespace
}  // namespace pt

namespace pt {
namespace {

// A pannable area that keeps what it is told.
class RecordingSurface : public GestureSurface {
    PT_COMPONENT(RecordingSurface)
  public:
    // Gestures that the surface takes are recorded here and do not reach the fixture's own list,
    // so the tests can tell which of the two received them.
    void OnSurfaceGesture(const GestureEvent& g) override { gestures.push_back(g); }
    void OnSurfaceTap(Vec2 at) override { taps.push_back(at); }
    std::vector<GestureEvent> gestures;
    std::vector<Vec2> taps;
};

// Adds to the plain fixture a pannable, masked area covering 100 to 500 of the window on both
// axes, with one button well inside it and one reaching over its edge. The tests check how a press
// on such a button is shared out between the button and the area.
class SurfaceInputTest : public InputTest {
  protected:
    void SetUp() override {
        InputTest::SetUp();
        engine.Step();
        area = Box("Area", 100, 100, 400, 400);
        surface = area->AddComponent<RecordingSurface>();
        area->AddComponent<RectMask>();
        // Children are placed from the area's corner: the cell covers 100..200 of the window.
        auto* b = Box("Cell", 0, 0, 100, 100, area)->AddComponent<Button>();
        b->onClick.Add("count", [this] { clicks.push_back("Cell"); });
        // A child reaching past the area's right edge, where the mask cuts it.
        Box("Wide", 350, 200, 200, 100, area)->AddComponent<Button>()->onClick.Add("count", [this] {
            clicks.push_back("Wide");
        });
        engine.Step();
    }
    Object* area = nullptr;
    RecordingSurface* surface = nullptr;
};

TEST_F(SurfaceInputTest, APressThatStaysIsAClickAndATapOfTheArea) {
    Tap(150, 150);
    EXPECT_EQ(clicks, std::vector<std::string>{"Cell"});
    // One press is reported twice, as a click to the button and as a tap to the surface around it.
    ASSERT_EQ(surface->taps.size(), 1u);
    EXPECT_TRUE(surface->gestures.empty());
    // A press that wanders a little, within the slop, still clicks.
    Send(PointerAction::Down, 150, 150);
    engine.Step();
    // Eight pixels from the press is still within the slop, so the button keeps its click.
    Send(PointerAction::Move, 158, 150);
    engine.Step();
    Send(PointerAction::Up, 158, 150);
    engine.Step();
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(SurfaceInputTest, APressThatTravelsPansTheAreaAndClicksNothing) {
    Send(PointerAction::Down, 150, 150);
    engine.Step();
    // Four moves of 10 pixels, each in its own frame, carry the pointer 40 pixels from the press.
    // That is beyond the slop, so the press becomes a pan and the button loses it, although the
    // pointer never leaves the cell.
    for (int x = 160; x <= 190; x += 10) {
        Send(PointerAction::Move, static_cast<float>(x), 150);
        engine.Step();
    }
    Send(PointerAction::Up, 190, 150);
    engine.Step();
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(surface->taps.empty());
    float moved = 0;
    // Only the total is checked, not the number of events, because movement held back inside the
    // slop has to be made up for later.
    for (auto& g : surface->gestures) moved += g.kind == GestureKind::Drag ? g.delta.x : 0;
    EXPECT_FLOAT_EQ(moved, 40) << "the whole way from the press, slop included";
    EXPECT_TRUE(gestures.empty()) << "nothing behind the area moves along";
}

TEST_F(SurfaceInputTest, ASecondFingerMakesAPinchOfTheAreaEvenOnAButton) {
    Send(PointerAction::Down, 150, 150, 0);
    engine.Step();
    // The first finger rests on the cell and this one on the bare area. Inside a surface a button
    // does not keep its finger out of the pinch, unlike a button directly on the canvas. The
    // distance grows from 100 to 150, a factor of 1.5.
    Send(PointerAction::Down, 250, 150, 1);
    engine.Step();
    Send(PointerAction::Move, 300, 150, 1);
    engine.Step();
    Send(PointerAction::Up, 300, 150, 1);
    // This finger never moved and lifts over the cell, which would be a click had the second
    // finger not turned the press into a pinch.
    Send(PointerAction::Up, 150, 150, 0);
    engine.Step();
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(surface->taps.empty());
    float factor = 1;
    for (auto& g : surface->gestures) factor *= g.kind == GestureKind::Pinch ? g.factor : 1;
    EXPECT_FLOAT_EQ(factor, 1.5f);
    EXPECT_TRUE(gestures.empty());
}

TEST_F(SurfaceInputTest, TheMaskKeepsPointersToItsRectangle) {
    // "Wide" covers x 450 to 650 and y 300 to 400 of the window, but the mask ends at x 500. Both
    // taps are inside the button's own rectangle, and only this one is also inside the mask.
    Tap(480, 350);  // the wide child, inside the area
    Tap(600, 350);  // the wide child, past the area's edge
    EXPECT_EQ(clicks, std::vector<std::string>{"Wide"});
    // The hit test itself has to respect the mask. With the button cut away, nothing else lies at
    // this point.
    EXPECT_EQ(HitTest(*engine.ActiveScene(), {600, 350}), nullptr);
}

}  // namespace
}  // namespace pt
