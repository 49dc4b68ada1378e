// The orbit animation: turn rate per second of game time at any frame rate,
// the radius kept, the switches, and a centre that moves.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/atom/RotateAround.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {

constexpr pt::Vec3 kUp{0, 1, 0};
// Float steps summed over a few hundred frames: well under a hundredth of a degree.
constexpr float kDegTolerance = 0.02f;
constexpr float kPosTolerance = 1e-3f;

std::string Str(pt::Vec3 v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) +
           ")";
}

class RotateAroundTest : public ::testing::Test {
  protected:
    void SetUp() override {
        pt::Log::SetEcho(false);
        pt::Log::Clear();
        engine.RegisterScene("Orbit", [this](pt::Scene& s) {
            target = s.CreateObject("Nucleus");
            mover = s.CreateObject("Electron");
            orbit = mover->AddComponent<RotateAround>();
        });
        engine.LoadScene("Orbit");
    }
    // Places the objects, runs the first frame (no frame time yet, so no motion)
    // and records the starting pose.
    void Begin(int fps, pt::Vec3 centre, pt::Vec3 start, pt::Quat startRotation = {}) {
        engine.UseFixedStep(1.0 / fps);
        target->transform.localPosition = centre;
        mover->transform.localPosition = start;
        mover->transform.localRotation = startRotation;
        engine.Step();
        p0 = mover->transform.Position();
        q0 = mover->transform.Rotation();
        t0 = engine.Time();
    }
    double RunFor(double seconds, int fps) {
        const int frames = static_cast<int>(std::lround(seconds * fps));
        for (int i = 0; i < frames; ++i) engine.Step();
        return engine.Time() - t0;
    }
    void ExpectPose(pt::Vec3 wantPos, pt::Quat wantRot, const std::string& what) {
        pt::Vec3 got = mover->transform.Position();
        EXPECT_LT(pt::Vec3::Distance(got, wantPos), kPosTolerance)
            << what << ": expected position " << Str(wantPos) << ", got " << Str(got);
        float off = pt::Quat::Angle(mover->transform.Rotation(), wantRot);
        EXPECT_LT(off, kDegTolerance) << what << ": orientation off by " << off << " degrees";
    }

    pt::Engine engine;
    pt::Object* target = nullptr;
    pt::Object* mover = nullptr;
    RotateAround* orbit = nullptr;
    pt::Vec3 p0;
    pt::Quat q0;
    double t0 = 0;
};

TEST_F(RotateAroundTest, StartsWithTheDocumentedValues) {
    EXPECT_EQ(orbit->OrbitSpeed, 10.0f);
    EXPECT_FALSE(orbit->rotateAroundMySelf);
    EXPECT_TRUE(orbit->rotateAroundOther);
    EXPECT_EQ(orbit->RotationTarg, nullptr);
}

struct RateCase {
    float speed;
    int fps;
    double seconds;
};

class OrbitRateTest : public RotateAroundTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(OrbitRateTest, TurnsOrbitSpeedDegreesPerSecondAndKeepsTheRadius) {
    const RateCase c = GetParam();
    orbit->OrbitSpeed = c.speed;
    orbit->RotationTarg = target;
    const pt::Vec3 centre{1, -2, 3};
    Begin(c.fps, centre, centre + pt::Vec3{4, 0.5f, -1}, pt::Quat::AngleAxis(30, {1, 0, 0}));
    const float radius = pt::Vec3::Distance(p0, centre);

    const double elapsed = RunFor(c.seconds, c.fps);
    ASSERT_NEAR(elapsed, c.seconds, 1e-9);

    const pt::Quat turn = pt::Quat::AngleAxis(c.speed * static_cast<float>(elapsed), kUp);
    ExpectPose(centre + turn * (p0 - centre), turn * q0,
               std::to_string(c.fps) + " fps, speed " + std::to_string(c.speed));
    EXPECT_NEAR(pt::Vec3::Distance(mover->transform.Position(), centre), radius, kPosTolerance);
}

TEST_P(OrbitRateTest, UprightSpinTurnsAboutItsOwnVerticalAxisInPlace) {
    const RateCase c = GetParam();
    orbit->OrbitSpeed = c.speed;
    orbit->rotateAroundMySelf = true;
    orbit->rotateAroundOther = false;
    Begin(c.fps, {}, {2, 1, -3});

    const double elapsed = RunFor(c.seconds, c.fps);
    const pt::Quat turn = pt::Quat::AngleAxis(c.speed * static_cast<float>(elapsed), kUp);
    ExpectPose(p0, q0 * turn, std::to_string(c.fps) + " fps spin");
}

INSTANTIATE_TEST_SUITE_P(FrameRates, OrbitRateTest,
                         ::testing::Values(RateCase{10, 30, 1.0}, RateCase{10, 144, 1.0},
                                           RateCase{-25, 60, 2.0}, RateCase{90, 144, 3.0}),
                         [](const auto& info) {
                             const RateCase& c = info.param;
                             return std::string(c.speed < 0 ? "minus" : "") +
                                    std::to_string(static_cast<int>(std::fabs(c.speed))) +
                                    "deg_at_" + std::to_string(c.fps) + "fps";
                         });

// A tilted object uses its world up as angles about its own axes: lying on its
// back (up = world +z) it turns about its own z axis, not the world's.
TEST_F(RotateAroundTest, TiltedSpinUsesTheWorldUpAsOwnAxisAngles) {
    orbit->OrbitSpeed = 60;
    orbit->rotateAroundMySelf = true;
    orbit->rotateAroundOther = false;
    Begin(30, {}, {0, 0, 0}, pt::Quat::AngleAxis(90, {1, 0, 0}));
    ASSERT_LT(pt::Vec3::Distance(mover->transform.Up(), {0, 0, 1}), 1e-5f);
    engine.Step();
    const float step = 60 * engine.DeltaTime();
    ExpectPose(p0, q0 * pt::Quat::AngleAxis(step, {0, 0, 1}), "one frame lying on its back");
}

// A quarter turn about +y carries +x to -z in this engine's frame, so a
// negative speed must land on +z: the sign really flips the sense.
TEST_F(RotateAroundTest, NegativeSpeedTurnsTheOtherWay) {
    orbit->RotationTarg = target;
    orbit->OrbitSpeed = -90;
    Begin(30, {}, {1, 0, 0});
    RunFor(1.0, 30);
    ExpectPose({0, 0, 1}, pt::Quat::AngleAxis(-90, kUp), "speed -90 after 1 s");
}

TEST_F(RotateAroundTest, NothingMovesWithBothSwitchesOffOrSpeedZero) {
    struct Case {
        const char* name;
        float speed;
        bool self, other;
    };
    const Case cases[] = {{"both switches off", 45, false, false}, {"speed 0", 0, true, true}};
    for (const Case& c : cases) {
        orbit->OrbitSpeed = c.speed;
        orbit->rotateAroundMySelf = c.self;
        orbit->rotateAroundOther = c.other;
        orbit->RotationTarg = target;
        Begin(60, {0, 0, 0}, {3, 1, 2}, pt::Quat::AngleAxis(20, {0, 0, 1}));
        RunFor(2.0, 60);
        ExpectPose(p0, q0, c.name);
    }
}

TEST_F(RotateAroundTest, ObjectOnTheCentreOnlyTurns) {
    orbit->RotationTarg = target;
    orbit->OrbitSpeed = 30;
    const pt::Vec3 centre{2, 2, 2};
    Begin(60, centre, centre);
    const double elapsed = RunFor(1.0, 60);
    ExpectPose(centre, pt::Quat::AngleAxis(30 * static_cast<float>(elapsed), kUp) * q0,
               "on the centre");
}

TEST_F(RotateAroundTest, CentreFollowsAMovingTarget) {
    orbit->RotationTarg = target;
    orbit->OrbitSpeed = 60;
    Begin(30, {0, 0, 0}, {2, 0, 0});
    RunFor(0.5, 30);

    // The target jumps; the next frame must orbit the new centre, not the old one.
    const pt::Vec3 moved{10, 0, -4};
    target->transform.localPosition = moved;
    const pt::Vec3 before = mover->transform.Position();
    const pt::Quat rotBefore = mover->transform.Rotation();
    engine.Step();
    const pt::Quat turn = pt::Quat::AngleAxis(60 * engine.DeltaTime(), kUp);
    ExpectPose(moved + turn * (before - moved), turn * rotBefore, "first frame after the jump");

    // From then on the distance to the new centre stays.
    const float radius = pt::Vec3::Distance(mover->transform.Position(), moved);
    RunFor(2.0, 30);
    EXPECT_NEAR(pt::Vec3::Distance(mover->transform.Position(), moved), radius, kPosTolerance);
}

TEST_F(RotateAroundTest, OrbitsInWorldSpaceUnderAMovedParent) {
    // Electrons sit under their ring; the orbit is about the world's vertical axis
    // through the target, whatever the parent's placement.
    pt::Object* ring = engine.ActiveScene()->CreateObject("Ring");
    ring->transform.localPosition = {5, 0, 0};
    ring->transform.localScale = {2, 2, 2};
    mover->SetParent(ring);
    orbit->RotationTarg = target;
    orbit->OrbitSpeed = 45;
    engine.UseFixedStep(1.0 / 60);
    target->transform.localPosition = {5, 0, 0};
    mover->transform.localPosition = {1, 0, 0};  // world (7, 0, 0)
    engine.Step();
    p0 = mover->transform.Position();
    q0 = mover->transform.Rotation();
    t0 = engine.Time();
    const double elapsed = RunFor(2.0, 60);
    const pt::Quat turn = pt::Quat::AngleAxis(45 * static_cast<float>(elapsed), kUp);
    const pt::Vec3 centre{5, 0, 0};
    ExpectPose(centre + turn * (p0 - centre), turn * q0, "under a scaled parent");
}

}  // namespace
