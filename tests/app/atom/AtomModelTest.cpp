// The atom model's geometry and the framing's maths, without a scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/atom/AtomModel.h"
#include "app/atom/AtomViewFraming.h"
#include "app/shell/ScreenPlan.h"

namespace ptable {
namespace {

// Longest run of free slots on a ring of `count` slots with `taken` taken.
int LongestFreeRun(std::vector<int> taken, int count) {
    // `taken` is a copy, so sorting it leaves the caller's order alone. The loop needs neighbours
    // on the ring to be adjacent in the vector.
    std::sort(taken.begin(), taken.end());
    if (taken.size() == 1) return count - 1;
    int longest = 0;
    for (std::size_t i = 0; i < taken.size(); ++i) {
        // The last taken slot is followed by the first one a full turn on. With slots 1 and 5 of 8
        // taken, 5 is followed by 1 + 8 = 9, which leaves a run of 3 (slots 6, 7 and 0).
        const int next = taken[(i + 1) % taken.size()] + (i + 1 == taken.size() ? count : 0);
        longest = std::max(longest, next - taken[i] - 1);
    }
    return longest;
}

TEST(SpreadOrder, EveryPrefixIsSpreadRoundTheRingAndTheFullRingTakesEachSlotOnce) {
    for (int count : {1, 2, 3, 8, 18, 32}) {
        const std::vector<int> order = SpreadOrder(count);
        std::vector<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        std::vector<int> every(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) every[static_cast<std::size_t>(i)] = i;
        // Comparing the sorted order with 0 to count - 1 catches a missing, repeated or
        // out-of-range slot in one check.
        EXPECT_EQ(sorted, every) << "ring of " << count;
        for (int p = 1; p < count; ++p) {
            // No free run is longer than twice the even share of the free slots.
            const int share = (count - p + p - 1) / p;
            // The share is the free slots per taken one, rounded up: 3 taken of 8 leave 5 free, so
            // the share is 2 and a run may be at most 4.
            const std::vector<int> prefix(order.begin(), order.begin() + p);
            EXPECT_LE(LongestFreeRun(prefix, count), 2 * share)
                << "ring of " << count << ", first " << p << " electrons";
        }
    }
}

TEST(AtomViewFraming, FitsTheOutlineIntoTheRoomCentredAndLooksDownAtTheSetElevation) {
    const pt::Vec3 aim{0, 0, 0};
    // The electron radius is added so that electrons centred on the outermost ring fall inside the
    // outline too.
    const std::vector<pt::Vec3> outline = ModelOutline(RingRadius(kRingCount) + kElectronRadius);
    const pt::Vec2 screen{1280, 720};
    const float focal = 600;
    // A wide room, a shallow strip and a tall room, so that both width and height get to be the
    // limiting side.
    for (const pt::Rect room : {pt::Rect{100, 72, 800, 480}, pt::Rect{100, 476, 1168, 68},
                                pt::Rect{400, 100, 200, 500}}) {
        const auto view =
            FitOutline(outline, aim, kCameraElevationDegrees, room, 0.03f, focal, screen, 0);
        // This must be an ASSERT, since the view is dereferenced below.
        ASSERT_TRUE(view) << "room at " << room.x << ", " << room.y;
        const ScreenBounds b = ProjectOutline(outline, aim, *view);
        ASSERT_TRUE(b.valid);
        EXPECT_GE(b.minX, room.x - 1);
        EXPECT_GE(b.minY, room.y - 1);
        EXPECT_LE(b.maxX, room.x + room.w + 1);
        EXPECT_LE(b.maxY, room.y + room.h + 1);
        // It fills the room in one direction at least, less the margin.
        EXPECT_GT(std::max(b.Width() / room.w, b.Height() / room.h), 0.9f);
        EXPECT_NEAR((b.minX + b.maxX) / 2, room.Center().x, 2);
        EXPECT_NEAR((b.minY + b.maxY) / 2, room.Center().y, 2);
        const pt::Vec3 sight = (aim - view->eye).Normalized();
        // `sight` is a unit vector from the eye to the aim, so its y is negative when looking
        // down, and the arcsine of -y is the elevation.
        EXPECT_NEAR(std::asin(-sight.y) * pt::kRadToDeg, kCameraElevationDegrees, 0.5f);
    }
    // A room without width, or an outline without points, must yield no view.
    EXPECT_FALSE(FitOutline(outline, aim, 42, {0, 0, 0, 100}, 0.03f, focal, screen, 0));
    EXPECT_FALSE(FitOutline({}, aim, 42, {0, 0, 100, 100}, 0.03f, focal, screen, 0));
}

TEST(AtomViewFraming, RoomsLieClearOfTheColumnTopBarInfoPanelAndPlayer) {
    for (const pt::Vec2 screen : {pt::Vec2{1280, 720}, pt::Vec2{720, 1280}, pt::Vec2{2400, 1080}}) {
        const ScreenPlan& plan = PlanFor(screen);
        const float scale = 1;
        const std::array<pt::Rect, 2> rooms = ModelRooms(screen, scale, plan);
        const float panelLeft = screen.x - (plan.rightMargin + plan.infoPanel.sizeDelta.x) * scale;
        // The panel's anchored y is negated to give a distance down from the top of the screen,
        // the way room.y is measured.
        const float panelBottom =
            (-plan.infoPanel.anchoredPosition.y + plan.infoPanel.sizeDelta.y) * scale;
        // The title's top is given as a height above the bottom edge.
        const float titleTop = screen.y - plan.trackTitleTop * scale;
        for (const pt::Rect& room : rooms) {
            EXPECT_GE(room.x, plan.columnRight * scale);
            EXPECT_GE(room.y, plan.topBarHeight * scale);
            EXPECT_LE(room.y + room.h, titleTop);
        }
        // The order of the rooms matters: the first is held to the panel's left edge, the second
        // to its bottom.
        EXPECT_LE(rooms[0].x + rooms[0].w, panelLeft) << "beside the panel, " << screen.x;
        EXPECT_GE(rooms[1].y, panelBottom) << "below the panel, " << screen.x;
    }
}

}  // namespace
}  // namespace ptable
