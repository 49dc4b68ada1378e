// Touch-gesture components driven through Engine::gestures, the way the
// interface input delivers the gestures that no widget took.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/gestures/TouchGestures.h"
#include "platform/render/Scene3D.h"

namespace pt {
namespace {

// Absolute, in world units or scale factors. Positions in these tests reach about 11.5, where
// float rounding through a tangent and a rotation stays well under it.
constexpr float kTol = 1e-4f;

// Compares axis by axis, so a failure shows which component is off, with `what` naming the case.
void ExpectNear(Vec3 expected, Vec3 got, const std::string& what) {
    EXPECT_NEAR(expected.x, got.x, kTol) << what;
    EXPECT_NEAR(expected.y, got.y, kTol) << what;
    EXPECT_NEAR(expected.z, got.z, kTol) << what;
}

// The delta is in screen pixels with y growing downwards, so a negative dy has to move an object
// up.
GestureEvent Drag(float dx, float dy) {
    GestureEvent g;
    g.kind = GestureKind::Drag;
    g.delta = {dx, dy};
    return g;
}
GestureEvent Pinch(float factor) {
    GestureEvent g;
    g.kind = GestureKind::Pinch;
    g.factor = factor;
    return g;
}
GestureEvent Twist(float degrees) {
    GestureEvent g;
    g.kind = GestureKind::Twist;
    g.degrees = degrees;
    return g;
}

// A camera ten units in front of an object carrying all three components.
class GestureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        engine.RegisterScene("Gestures", [this](Scene& s) {
            camera = s.CreateObject("Main Camera");
            camera->transform.localPosition = {0, 0, -10};
            camera->AddComponent<Camera>();
            atom = s.CreateObject("AtomContainer");
            translate = atom->AddComponent<TouchTranslate>();
            scale = atom->AddComponent<TouchScale>();
            rotate = atom->AddComponent<TouchRotate>();
        });
        // Runs the builder above, which fills the object and component pointers; they are null
        // until then.
        engine.LoadScene("Gestures");
        engine.Step();  // start hooks subscribe
    }
    // Calls the listeners directly, with no frame in between, so a test can check the transform
    // right after sending.
    void Send(const GestureEvent& g) { engine.gestures.Invoke(g); }

    Engine engine;
    // These pointers are borrowed from the loaded scene. Once a test destroys the atom, the atom
    // and its three components must not be used through them.
    Object* camera = nullptr;
    Object* atom = nullptr;
    TouchTranslate* translate = nullptr;
    TouchScale* scale = nullptr;
    TouchRotate* rotate = nullptr;
};

TEST_F(GestureTest, StartSubscribesEachComponentUnderItsOwnLabel) {
    // The vectors are compared in order, so this list has to follow the order in which SetUp adds
    // the components.
    std::vector<std::string> expected{"TouchTranslate.OnGesture", "TouchScale.OnGesture",
                                      "TouchRotate.OnGesture"};
    EXPECT_EQ(engine.gestures.Labels(), expected);
}

TEST_F(GestureTest, DragOfTheScreenHeightMovesByTheVisibleHeightAtTheObjectsDepth) {
    // At depth 10 with a 60 degree view, the 720 pixel screen spans 2*10*tan(30) units.
    const float visible = 2.0f * 10.0f * std::tan(30.0f * kDegToRad);
    // 720 of 720 pixels is one visible height: 2 * 10 * tan(30) = 11.547 units.
    Send(Drag(0, -720));  // upwards on screen
    ExpectNear({0, visible, 0}, atom->transform.Position(), "after a full-height upward drag");
    // Drags add up: the 720 pixels down cancel the first drag, and 360 pixels to the right leave
    // half a visible height, 5.774 units.
    Send(Drag(360, 720));  // half a height right, back down
    ExpectNear({visible / 2, 0, 0}, atom->transform.Position(), "after dragging right and down");
}

TEST_F(GestureTest, DragStaysInThePlaneFacingATurnedCamera) {
    // Camera on the +x side looking back at the origin.
    camera->transform.localPosition = {10, 0, 0};
    // Minus 90 degrees about y turns the forward direction from +z to -x, towards the origin.
    camera->transform.localRotation = Quat::AngleAxis(-90, {0, 1, 0});
    Vec3 forward = camera->transform.Forward();
    ExpectNear({-1, 0, 0}, forward, "camera forward");
    // The distance along the view direction: (0 - 10) * -1 = 10, the same depth as in the default
    // set-up.
    float depthBefore = Vec3::Dot(atom->transform.Position() - Vec3{10, 0, 0}, forward);
    Send(Drag(100, 50));
    Vec3 moved = atom->transform.Position();
    float depthAfter = Vec3::Dot(moved - Vec3{10, 0, 0}, forward);
    EXPECT_NEAR(depthBefore, depthAfter, kTol)
        << "a drag must not change the distance to the camera";
    // World units per pixel: 11.547 / 720 = 0.01604. The drag is therefore 1.604 units along the
    // camera's right and, as 50 pixels down count against up, -0.802 along its up.
    const float upp = 2.0f * 10.0f * std::tan(30.0f * kDegToRad) / 720.0f;
    ExpectNear(camera->transform.Right() * (100 * upp) + camera->transform.Up() * (-50 * upp),
               moved, "offset along the camera's right and up");
}

TEST_F(GestureTest, DragMovesAChildInWorldSpace) {
    Object* holder = engine.ActiveScene()->CreateObject("Holder");
    holder->transform.localScale = {2, 2, 2};
    holder->transform.localPosition = {1, 0, 0};
    atom->SetParent(holder);
    // Read after the parent is set, so the check does not depend on whether parenting keeps the
    // local or the world position.
    Vec3 before = atom->transform.Position();
    Send(Drag(72, 0));
    // 72 pixels are a tenth of the height, 1.155 world units. Adding that to the local position
    // unconverted would move the child 2.309 units under a parent scaled by 2.
    const float upp = 2.0f * 10.0f * std::tan(30.0f * kDegToRad) / 720.0f;
    ExpectNear(before + Vec3{72 * upp, 0, 0}, atom->transform.Position(),
               "world offset regardless of the parent's scale");
}

TEST_F(GestureTest, PinchScalesUniformlyWithinTheLimits) {
    struct Case {
        float start, factor, expected;
    };
    // The limits are 0.3 and 3: 2.5 * 2 = 5 is cut to 3, and 0.5 * 0.1 = 0.05 is raised to 0.3. A
    // factor of zero, below zero or NaN leaves the scale as it was instead of clamping it.
    const Case cases[] = {
        {1.0f, 1.5f, 1.5f}, {1.0f, 0.5f, 0.5f},  {2.5f, 2.0f, 3.0f}, {0.5f, 0.1f, 0.3f},
        {1.0f, 0.0f, 1.0f}, {1.0f, -2.0f, 1.0f}, {1.0f, NAN, 1.0f},  {3.0f, 1.2f, 3.0f},
    };
    for (const auto& c : cases) {
        // A pinch multiplies the current scale, so every case has to set its own start.
        atom->transform.localScale = {c.start, c.start, c.start};
        Send(Pinch(c.factor));
        ExpectNear({c.expected, c.expected, c.expected}, atom->transform.localScale,
                   "start " + std::to_string(c.start) + " pinch " + std::to_string(c.factor));
    }
}

TEST_F(GestureTest, TwistTurnsAboutTheWorldAxis) {
    struct Case {
        Vec3 axis;
        Vec3 probe, expected;  // a local direction and where it points after a 90 degree twist
    };
    const Case cases[] = {
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 0, 2}, {1, 0, 0}, {0, 1, 0}},  // length of the axis does not matter
    };
    for (const auto& c : cases) {
        // Twists add to the current rotation; the expected directions hold only when starting from
        // none.
        atom->transform.localRotation = {};
        rotate->axis = c.axis;
        Send(Twist(90));
        ExpectNear(c.expected, atom->transform.Rotation() * c.probe,
                   "axis " + std::to_string(c.axis.x) + "," + std::to_string(c.axis.y) + "," +
                       std::to_string(c.axis.z));
    }
}

TEST_F(GestureTest, TwistAboutAZeroAxisTurnsNothing) {
    // Starting from 30 degrees shows a rotation that was reset, as well as one that was turned by
    // the 45.
    atom->transform.localRotation = Quat::AngleAxis(30, {0, 1, 0});
    Quat before = atom->transform.localRotation;
    rotate->axis = {0, 0, 0};
    Send(Twist(45));
    EXPECT_NEAR(Quat::Angle(before, atom->transform.localRotation), 0, 1e-3f);
}

TEST_F(GestureTest, EachComponentAnswersOnlyItsOwnGesture) {
    Send(Pinch(2));
    Send(Twist(40));
    ExpectNear({0, 0, 0}, atom->transform.Position(), "pinch and twist must not move");
    Send(Drag(50, 50));
    // Checked after all three gestures: the 2 comes from the pinch alone, applied once.
    ExpectNear({2, 2, 2}, atom->transform.localScale, "drag and twist must not scale");
}

TEST_F(GestureTest, SwitchedOffOrHiddenComponentsIgnoreGestures) {
    struct Case {
        const char* what;
        GestureEvent gesture;
    };
    const Case cases[] = {{"drag", Drag(100, 100)}, {"pinch", Pinch(2)}, {"twist", Twist(60)}};
    for (bool hideInstead : {false, true}) {
        for (const auto& c : cases) {
            // Back to position 0, scale 1 and no rotation, so a gesture that got through in one
            // case cannot spoil the next.
            atom->transform.Reset();
            if (hideInstead) {
                atom->SetActive(false);
            } else {
                translate->enabled = scale->enabled = rotate->enabled = false;
            }
            Send(c.gesture);
            std::string why =
                std::string(c.what) + (hideInstead ? " while hidden" : " while disabled");
            ExpectNear({0, 0, 0}, atom->transform.localPosition, why);
            ExpectNear({1, 1, 1}, atom->transform.localScale, why);
            EXPECT_NEAR(Quat::Angle({}, atom->transform.localRotation), 0, 1e-3f) << why;
            // Both switches are restored whichever was used, so each case tests one way of
            // silencing alone.
            atom->SetActive(true);
            translate->enabled = scale->enabled = rotate->enabled = true;
        }
    }
    // Switched back on, they answer again.
    Send(Drag(0, -720));
    EXPECT_GT(atom->transform.Position().y, 1.0f);
}

TEST_F(GestureTest, DestroyingAComponentRemovesOnlyItsListener) {
    int others = 0;
    engine.gestures.Add("Scene.Counter", [&](const GestureEvent&) { ++others; });
    engine.ActiveScene()->Destroy(atom);
    // No frame is stepped in this test, so the pending destruction is carried out here, before the
    // labels are read.
    engine.ActiveScene()->ApplyDestroys();
    EXPECT_EQ(engine.gestures.Labels(), std::vector<std::string>{"Scene.Counter"});
    Send(Drag(10, 10));
    EXPECT_EQ(others, 1);
}

TEST_F(GestureTest, ACloneSubscribesOnItsOwnStart) {
    Object* copy = engine.ActiveScene()->Instantiate(*atom, nullptr, "Copy");
    // A clone must not take over the original's subscribed state, or its own start would have
    // nothing left to do.
    EXPECT_FALSE(copy->GetComponent<TouchScale>()->Subscribed());
    EXPECT_EQ(engine.gestures.Count(), 3u);
    engine.Step();
    EXPECT_TRUE(copy->GetComponent<TouchScale>()->Subscribed());
    EXPECT_EQ(engine.gestures.Count(), 6u);
    Send(Pinch(2));
    // Both go from 1 to 2. If the clone's listeners acted on the original, the original would
    // reach 4 and the clone stay at 1.
    ExpectNear({2, 2, 2}, copy->transform.localScale, "the clone scales");
    ExpectNear({2, 2, 2}, atom->transform.localScale, "the original scales");
}

TEST(DragToWorld, ZeroHeightScreenAndTinyDepth) {
    // The units per pixel come from dividing by the screen height, so a height of zero needs an
    // answer of its own.
    ExpectNear({0, 0, 0}, DragToWorld({10, 10}, 5, 60, 0, {1, 0, 0}, {0, 1, 0}),
               "no screen, no movement");
    // Depth 0 would make the visible height, and with it the movement, zero. Only the direction is
    // checked, so the smallest depth used in its place may change.
    Vec3 nearCam = DragToWorld({100, 0}, 0, 60, 720, {1, 0, 0}, {0, 1, 0});
    EXPECT_GT(nearCam.x, 0) << "an object in the camera plane still follows the finger";
}

}  // namespace
}  // namespace pt
