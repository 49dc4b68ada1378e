// The atom view as it is seen, on screens of three shapes: the camera frames
// the Bohr model in the part of the screen that the controls leave free, and
// while the rings turn, moment after moment, they stay wide ellipses that
// never cross one another or cover the nucleus, and the whole model stays
// clear of the controls. Oganesson is open throughout, so all seven rings and
// all 118 electrons are shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "content/scenes/Scenes.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Mesh.h"
#include "platform/render/Scene3D.h"
#include "platform/ui/Interface.h"
#include "platform/ui/Widgets.h"
#include "tests/support/SceneEngine.h"

namespace {

constexpr int kRings = 7;
constexpr const char* kTorus = "AtomContainer/Torus";

std::string RingPath(int k) {
    return std::string(kTorus) + "/n" + std::to_string(k);
}

// Moments after the element opens, in seconds: irregular, so that the rings,
// which turn at different rates, are caught in many positions relative to
// one another.
constexpr std::array<double, 6> kMoments = {0, 2.3, 5.9, 11.4, 19.7, 31.2};

// Cells of the table: all seven shells, three shells, one electron.
constexpr const char* kOganesson = "Raw6/Cell17";
constexpr const char* kMagnesium = "Raw2/Cell1";
constexpr const char* kHydrogen = "Raw0/Cell0";

struct ScreenCase {
    const char* label;
    pt::Vec2 size;
    bool belowPanel;  // a tall screen has its free room below the info panel
};

// What the screen shows of one drawn part of the model: a box round its centre.
struct Mark {
    std::string what;
    double x, y, halfW, halfH;
};

// The screen's free room for the model, from where the interface was laid out.
struct FreeArea {
    pt::Rect panel;
    double left = 0, top = 0, right = 0, bottom = 0;  // around the whole model's room

    // A mark that covers no control and stays on screen.
    bool Holds(const Mark& m) const {
        const bool clearOfPanel = m.x + m.halfW < panel.x || m.x - m.halfW > panel.x + panel.w ||
                                  m.y + m.halfH < panel.y || m.y - m.halfH > panel.y + panel.h;
        return clearOfPanel && m.x - m.halfW > left && m.x + m.halfW < right &&
               m.y - m.halfH > top && m.y + m.halfH < bottom;
    }
};

class AtomViewTest : public testing::TestWithParam<ScreenCase> {
  protected:
    void SetUp() override {
        ptable::test::PrepareSceneEngine(engine, "en");
        engine.device.headless = true;
        input.screenSize = GetParam().size;
        engine.AddSystem(&input);
        engine.LoadScene(ptable::kTableSceneName);
        engine.Step();
        scene = engine.ActiveScene();
        ASSERT_NE(scene, nullptr);
        Open(kOganesson);
        ASSERT_TRUE(scene->Get(kTorus).ActiveInHierarchy());
    }
    void TearDown() override { engine.RemoveSystem(&input); }

    // Opens the element of a table cell ("Raw0/Cell0") as a tap on it does.
    void Open(const std::string& cell) {
        scene->Get("UICanvas/Periodic table/" + cell).Require<pt::Button>().onClick.Invoke();
        engine.Step();
        opened = engine.Time();
    }

    void RunUntil(double moment) {
        while (engine.Time() - opened < moment - 1e-9) engine.Step();
    }

    pt::ViewProjection View() const {
        const pt::Object& cam = scene->Get("Main Camera");
        return pt::MakeViewProjection(cam.transform, cam.Require<pt::Camera>(), GetParam().size);
    }

    FreeArea Area() const {
        FreeArea a;
        a.panel = pt::InterfaceRect(scene->Get("UICanvas/AtomView/InfoPanel"));
        a.right = GetParam().size.x;
        a.bottom = GetParam().size.y;
        // The view controls: a column on the left of a wide screen, a bar along
        // the bottom of a tall one.
        for (const char* b :
             {"PtableButton", "LangButton", "ChangeOrintaionDirectionButton", "MoveMentButton",
              "ResizeButton", "ResetAtomContainerBoutton", "HelpButton"}) {
            const pt::Rect r = pt::InterfaceRect(scene->Get(std::string("UICanvas/Controls/") + b));
            if (GetParam().size.y > GetParam().size.x)
                a.bottom = std::min(a.bottom, static_cast<double>(r.y));
            else
                a.left = std::max(a.left, static_cast<double>(r.x + r.w));
        }
        const pt::Rect bar = pt::InterfaceRect(scene->Get("UICanvas/Controls/TopBar"));
        a.top = bar.y + bar.h;
        for (const char* p : {"UICanvas/Player/PlayerControls", "UICanvas/Player/TitlePanel"})
            a.bottom = std::min(a.bottom, static_cast<double>(pt::InterfaceRect(scene->Get(p)).y));
        return a;
    }

    // Points round ring k's circle as the ring lies now, in world space.
    std::vector<pt::Vec3> RingCircle(int k, int count) const {
        const pt::Object& ring = scene->Get(RingPath(k));
        const float r = ring.Require<pt::MeshRenderer>().radius;
        std::vector<pt::Vec3> out;
        for (int j = 0; j < count; ++j) {
            const double a = 2 * std::numbers::pi * j / count;
            out.push_back(ring.transform.TransformPoint(
                {r * static_cast<float>(std::cos(a)), r * static_cast<float>(std::sin(a)), 0}));
        }
        return out;
    }

    // Every drawn part of the shown model: spheres as their screen discs, the
    // rings as points along their tubes, the 3D counts as their text boxes.
    std::vector<Mark> Marks() const {
        const pt::ViewProjection vp = View();
        std::vector<Mark> marks;
        std::vector<const pt::Object*> stack = {&scene->Get(kTorus)};
        while (!stack.empty()) {
            const pt::Object* o = stack.back();
            stack.pop_back();
            if (!o->ActiveInHierarchy()) continue;
            for (const auto& c : o->Children()) stack.push_back(c.get());
            const pt::Vec3 v = vp.ToView(o->transform.Position());
            EXPECT_GT(v.z, vp.nearPlane) << o->Path() << " is behind the camera";
            if (v.z <= vp.nearPlane) continue;
            const pt::Vec2 s = vp.ToScreen(v);
            if (const auto* m = o->GetComponent<pt::MeshRenderer>()) {
                const double scale = o->transform.LossyScale().x;
                if (m->shape == pt::MeshRenderer::Shape::Sphere) {
                    const double r = vp.PixelsAt(m->radius, v.z) * scale;
                    marks.push_back({o->Path(), s.x, s.y, r, r});
                    continue;
                }
                for (const pt::Vec3& p : RingCircle(std::stoi(o->name.substr(1)), 720)) {
                    const pt::Vec3 pv = vp.ToView(p);
                    const pt::Vec2 ps = vp.ToScreen(pv);
                    const double t = std::max(1.0, vp.PixelsAt(m->tubeRadius, pv.z) * scale);
                    marks.push_back({o->Path(), ps.x, ps.y, t, t});
                }
            } else if (const auto* t = o->GetComponent<pt::TextMesh>()) {
                // Three digits of DejaVu Sans are about 1.9 line heights wide.
                const double px = vp.PixelsAt(t->characterSize, v.z);
                marks.push_back({o->Path(), s.x, s.y, 0.33 * px * 3, 0.5 * px});
            }
        }
        return marks;
    }

    pt::Engine engine;
    pt::InterfaceInput input;
    pt::Scene* scene = nullptr;
    double opened = 0;
};

// Distance from the centre to the nearest and the farthest point of a ring
// on screen, in each of `kBins` directions round the centre.
constexpr int kBins = 180;
using Extent = std::array<std::array<double, 2>, kBins>;

Extent RadialExtent(const std::vector<pt::Vec3>& ring, const pt::ViewProjection& vp,
                    pt::Vec2 centre) {
    Extent bins;
    bins.fill({1e9, -1e9});
    for (const pt::Vec3& p : ring) {
        const pt::Vec2 s = vp.ToScreen(vp.ToView(p));
        const double dx = s.x - centre.x, dy = s.y - centre.y;
        double a = std::atan2(dy, dx) / (2 * std::numbers::pi);
        if (a < 0) a += 1;
        auto& bin = bins[static_cast<std::size_t>(a * kBins) % kBins];
        const double d = std::hypot(dx, dy);
        bin = {std::min(bin[0], d), std::max(bin[1], d)};
    }
    return bins;
}

// Where ring `outer` comes nearest ring `inner` on screen (its nearest point
// less the inner one's farthest, over the directions both reach), in pixels.
double Clearance(const Extent& inner, const Extent& outer, int* atBin) {
    double least = 1e9;
    for (int b = 0; b < kBins; ++b) {
        if (inner[b][1] < 0 || outer[b][1] < 0) continue;  // no sample in this direction
        const double gap = outer[b][0] - inner[b][1];
        if (gap < least) {
            least = gap;
            *atBin = b;
        }
    }
    return least;
}

// Rings closer than this on screen would read as touching.
constexpr double kLeastRingGap = 4;

// Smaller atoms are framed closer up, so each of these is checked.
TEST_P(AtomViewTest, TheModelStaysClearOfTheControlsAtEveryMoment) {
    struct Case {
        const char* cell;
        std::vector<double> moments;
    };
    const std::vector<Case> cases = {
        {kOganesson, {kMoments.begin(), kMoments.end()}},
        {kMagnesium, {0, 7.3}},
        {kHydrogen, {0, 7.3}},
    };
    for (const Case& c : cases) {
        if (&c != &cases.front()) Open(c.cell);
        for (double moment : c.moments) {
            RunUntil(moment);
            const FreeArea area = Area();
            const std::vector<Mark> marks = Marks();
            ASSERT_GT(marks.size(), 3u);
            int faults = 0;
            for (const Mark& m : marks)
                if (!area.Holds(m) && ++faults <= 5)
                    ADD_FAILURE() << c.cell << " at " << moment << " s: " << m.what
                                  << " is drawn round (" << m.x << ", " << m.y << ") +-(" << m.halfW
                                  << ", " << m.halfH << ") over a control or off screen";
            EXPECT_EQ(faults, 0) << c.cell << " at " << moment << " s";
        }
    }
}

// A small atom is seen closer up than a full one, within a limit, so that
// shells still compare between elements; the count key keeps its size.
TEST_P(AtomViewTest, ASmallAtomIsSeenCloserUpButNotWithoutLimit) {
    auto ringWidth = [&] {
        const pt::ViewProjection vp = View();
        double minX = 1e9, maxX = -1e9;
        for (const pt::Vec3& p : RingCircle(1, 720)) {
            const double x = vp.ToScreen(vp.ToView(p)).x;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
        }
        return maxX - minX;
    };
    auto keyBall = [&] {
        for (const Mark& m : Marks())
            if (m.what.ends_with("/ProtonKey")) return m.halfW;
        ADD_FAILURE() << "no proton key drawn";
        return 0.0;
    };
    const double fullWidth = ringWidth(), fullKey = keyBall();
    Open(kHydrogen);
    const double zoom = ringWidth() / fullWidth;
    EXPECT_GT(zoom, 1.3) << "hydrogen's ring is no larger than in oganesson";
    EXPECT_LT(zoom, 1.7) << "hydrogen is blown up beyond comparison";
    EXPECT_NEAR(keyBall() / fullKey, 1, 0.05);
}

// The framing is not just "small enough": the model fills its room, which in
// a wide screen is between the button column and the info panel, and in a
// tall one below the panel.
TEST_P(AtomViewTest, TheModelFillsTheFreeRoomOfTheScreen) {
    const FreeArea area = Area();
    const double roomTop = GetParam().belowPanel ? area.panel.y + area.panel.h : area.top;
    const double roomRight = GetParam().belowPanel ? area.right : area.panel.x;
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const Mark& m : Marks()) {
        minX = std::min(minX, m.x - m.halfW);
        maxX = std::max(maxX, m.x + m.halfW);
        minY = std::min(minY, m.y - m.halfH);
        maxY = std::max(maxY, m.y + m.halfH);
    }
    EXPECT_GT(minX, area.left);
    EXPECT_LT(maxX, roomRight);
    EXPECT_GT(minY, roomTop);
    EXPECT_LT(maxY, area.bottom);
    const double fillW = (maxX - minX) / (roomRight - area.left);
    const double fillH = (maxY - minY) / (area.bottom - roomTop);
    EXPECT_GT(std::max(fillW, fillH), 0.85)
        << "the model spans " << fillW << " of its room's width and " << fillH << " of its height";
}

// The camera looks down on the flat rings steeply enough that every ring is
// a wide open ellipse and never goes edge-on as it turns.
TEST_P(AtomViewTest, RingsReadAsWideEllipsesFromAboveAtEveryMoment) {
    const pt::Vec3 eye = scene->Get("Main Camera").transform.Position();
    const pt::Vec3 sight = (scene->Get(kTorus).transform.Position() - eye).Normalized();
    const double elevation = std::asin(-sight.y) * 180 / std::numbers::pi;
    EXPECT_GE(elevation, 35);
    EXPECT_LE(elevation, 50);
    for (double moment : kMoments) {
        RunUntil(moment);
        const pt::ViewProjection vp = View();
        for (int k = 1; k <= kRings; ++k) {
            double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
            for (const pt::Vec3& p : RingCircle(k, 720)) {
                const pt::Vec2 s = vp.ToScreen(vp.ToView(p));
                minX = std::min<double>(minX, s.x);
                maxX = std::max<double>(maxX, s.x);
                minY = std::min<double>(minY, s.y);
                maxY = std::max<double>(maxY, s.y);
            }
            const double ratio = (maxY - minY) / (maxX - minX);
            EXPECT_TRUE(ratio > 0.5 && ratio < 0.85)
                << "at " << moment << " s ring n" << k << " is " << maxX - minX << " px wide and "
                << maxY - minY << " px high";
        }
    }
}

// Seen from the camera, each ring lies wholly outside the one inside it, and
// the innermost ring and its electrons wholly outside the nucleus, so nothing
// covers it. Checked at moments of the running animation.
TEST_P(AtomViewTest, RingsNeverCrossAndLeaveTheNucleusInViewAtEveryMoment) {
    for (double moment : kMoments) {
        RunUntil(moment);
        const pt::ViewProjection vp = View();
        const pt::Object& nucleus = scene->Get(std::string(kTorus) + "/Nucleus");
        const pt::Vec3 nv = vp.ToView(nucleus.transform.Position());
        const pt::Vec2 centre = vp.ToScreen(nv);
        double nucleusPx = 0;
        for (const auto& ball : nucleus.Children()) {
            const pt::Vec3 bv = vp.ToView(ball->transform.Position());
            const pt::Vec2 s = vp.ToScreen(bv);
            const double reach = std::hypot(s.x - centre.x, s.y - centre.y) +
                                 vp.PixelsAt(ball->Require<pt::MeshRenderer>().radius, bv.z);
            nucleusPx = std::max(nucleusPx, reach);
        }
        ASSERT_GT(nucleusPx, 10) << "the nucleus is too small to see";

        Extent inner = RadialExtent(RingCircle(1, 4000), vp, centre);
        for (int b = 0; b < kBins; ++b) {
            if (inner[b][1] < 0) continue;
            EXPECT_GT(inner[b][0], nucleusPx + kLeastRingGap)
                << "at " << moment << " s ring n1 runs over the nucleus at " << 2 * b << " degrees";
        }
        for (const auto& e : scene->Get(RingPath(1)).Children()) {
            const pt::Vec3 ev = vp.ToView(e->transform.Position());
            const pt::Vec2 s = vp.ToScreen(ev);
            EXPECT_GT(std::hypot(s.x - centre.x, s.y - centre.y) -
                          vp.PixelsAt(e->Require<pt::MeshRenderer>().radius, ev.z),
                      nucleusPx)
                << "at " << moment << " s " << e->Path() << " covers the nucleus";
        }
        for (int k = 2; k <= kRings; ++k) {
            const Extent outer = RadialExtent(RingCircle(k, 4000), vp, centre);
            int at = 0;
            const double gap = Clearance(inner, outer, &at);
            EXPECT_GT(gap, kLeastRingGap)
                << "at " << moment << " s rings n" << k - 1 << " and n" << k << " come within "
                << gap << " px at " << 2 * at << " degrees round the nucleus";
            inner = outer;
        }
    }
}

// The moments above are samples; this covers every moment. Each ring only
// ever turns about the vertical through the nucleus, at its own rate, so any
// two neighbours can meet at any pair of turns: try them all on a grid.
TEST_P(AtomViewTest, NeighbouringRingsNeverCrossAtAnyPairOfTurns) {
    constexpr int kTurns = 24;
    const pt::ViewProjection vp = View();
    const pt::Vec3 c = scene->Get(std::string(kTorus) + "/Nucleus").transform.Position();
    const pt::Vec2 centre = vp.ToScreen(vp.ToView(c));
    // extents[k][j]: ring k + 1 turned by j / kTurns of a full turn.
    std::vector<std::vector<Extent>> extents(kRings);
    for (int k = 1; k <= kRings; ++k) {
        const std::vector<pt::Vec3> built = RingCircle(k, 1500);
        for (int j = 0; j < kTurns; ++j) {
            const pt::Quat turn = pt::Quat::AngleAxis(360.0f * j / kTurns, {0, 1, 0});
            std::vector<pt::Vec3> turned;
            for (const pt::Vec3& p : built) turned.push_back(c + turn * (p - c));
            extents[k - 1].push_back(RadialExtent(turned, vp, centre));
        }
    }
    for (int k = 1; k < kRings; ++k) {
        double least = 1e9;
        int worstI = 0, worstJ = 0, at = 0;
        for (int i = 0; i < kTurns; ++i)
            for (int j = 0; j < kTurns; ++j) {
                int bin = 0;
                const double gap = Clearance(extents[k - 1][i], extents[k][j], &bin);
                if (gap < least) {
                    least = gap;
                    worstI = i;
                    worstJ = j;
                    at = bin;
                }
            }
        EXPECT_GT(least, kLeastRingGap)
            << "rings n" << k << " and n" << k + 1 << " come within " << least << " px at "
            << 2 * at << " degrees round the nucleus, turned by " << 360 * worstI / kTurns
            << " and " << 360 * worstJ / kTurns << " degrees";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, AtomViewTest,
                         testing::Values(ScreenCase{"Landscape1280x720", {1280, 720}, false},
                                         ScreenCase{"Landscape960x540", {960, 540}, false},
                                         ScreenCase{"Portrait720x1280", {720, 1280}, true}),
                         [](const testing::TestParamInfo<ScreenCase>& info) {
                             return std::string(info.param.label);
                         });

// ---------------------------------------------------------------------------
// The rings' own planes, as built.

// The torus axis of a ring: its plane's normal, in world space.
pt::Vec3 Normal(const pt::Object& ring) {
    return ring.transform.Rotation() * pt::Vec3{0, 0, 1};
}

double DegreesBetween(pt::Vec3 a, pt::Vec3 b) {
    const double c = std::clamp<double>(pt::Vec3::Dot(a.Normalized(), b.Normalized()), -1, 1);
    return std::acos(c) * 180 / std::numbers::pi;
}

// Each ring lies nearly flat, with its own small lean out of the level plane.
// The leans differ in size, not only in direction, so two rings never come
// to share a plane as their leans sweep round with their turning.
TEST_P(AtomViewTest, RingsLieNearlyFlatEachWithALeanOfItsOwn) {
    std::vector<double> leans;
    for (int k = 1; k <= kRings; ++k) {
        const double lean = DegreesBetween(Normal(scene->Get(RingPath(k))), {0, 1, 0});
        EXPECT_GE(lean, 1) << "ring n" << k << " lies exactly flat";
        EXPECT_LE(lean, 8) << "ring n" << k << " is not nearly flat";
        leans.push_back(lean);
    }
    for (int a = 0; a < kRings; ++a)
        for (int b = a + 1; b < kRings; ++b)
            EXPECT_GT(std::abs(leans[a] - leans[b]), 0.3)
                << "rings n" << a + 1 << " and n" << b + 1 << " lean alike (" << leans[a] << ", "
                << leans[b] << " degrees)";
    // Turning about the vertical sweeps a lean round but keeps its size.
    RunUntil(kMoments.back());
    for (int k = 1; k <= kRings; ++k)
        EXPECT_NEAR(DegreesBetween(Normal(scene->Get(RingPath(k))), {0, 1, 0}), leans[k - 1], 0.05)
            << "ring n" << k;
}

}  // namespace
