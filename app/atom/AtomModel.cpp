/*
 * Computes the geometry of the rings and electrons, keeping no state between calls. RingPoint
 * gives a place in a ring's own plane, and RingPose turns that plane into the holder's space.
 * SpreadOrder picks which evenly spaced slot fills next, while ModelOutline samples the band the
 * leaning rings sweep.
 */
#include "app/atom/AtomModel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ptable {

float RingRadius(int k) {
    return kFirstRingRadius + kRingSpacing * static_cast<float>(k - 1);
}

// Needs a count of at least 1, because slot 0 is taken before the loop. A count of 8 gives 0, 4,
// 2, 6, 1, 5, 3, 7.
std::vector<int> SpreadOrder(int count) {
    std::vector<int> order{0};
    std::vector<bool> taken(static_cast<std::size_t>(count), false);
    taken[0] = true;
    auto isTaken = [&](int slot) { return taken[static_cast<std::size_t>(slot % count)]; };
    auto ringDistance = [count](int a, int b) {
        int d = std::abs(a - b);
        return std::min(d, count - d);
    };
    while (static_cast<int>(order.size()) < count) {
        int best = -1, bestRun = -1, bestFromLast = -1;
        for (int s = 0; s < count; ++s) {
            if (!isTaken(s) || isTaken(s + 1)) continue;
            // A run of free slots starts right after the taken slot s.
            int run = 0;
            while (!isTaken(s + 1 + run)) ++run;
            // An even run has two middle slots, and both compete; an odd run yields the same slot
            // twice.
            for (int mid : {(run - 1) / 2, run / 2}) {
                int slot = (s + 1 + mid) % count;
                int fromLast = ringDistance(slot, order.back());
                if (run > bestRun || (run == bestRun && fromLast > bestFromLast)) {
                    best = slot;
                    bestRun = run;
                    bestFromLast = fromLast;
                }
            }
        }
        taken[static_cast<std::size_t>(best)] = true;
        order.push_back(best);
    }
    return order;
}

pt::Vec3 RingPoint(float radius, float turns) {
    float a = turns * 2.0f * pt::kPi;
    return {radius * std::cos(a), radius * std::sin(a), 0};
}

pt::Quat RingPose(std::size_t s) {
    const float side = kTiltSideStepDegrees * static_cast<float>(s) * pt::kDegToRad;
    const pt::Quat flat = pt::Quat::AngleAxis(-90, {1, 0, 0});
    // The right-hand rotation applies first, so the lean acts on an already flat plane.
    return pt::Quat::AngleAxis(kTiltDegrees[s], {std::cos(side), 0, std::sin(side)}) * flat;
}

std::vector<pt::Vec3> ModelOutline(float reach) {
    std::vector<pt::Vec3> points;
    // Ring 0 leans most, so its angle bounds the others; a reach of 3.71 gives about 0.32.
    const float lean = reach * std::sin(kTiltDegrees[0] * pt::kDegToRad);
    constexpr int kSteps = 48;
    for (int j = 0; j < kSteps; ++j) {
        const float a = 2 * pt::kPi * static_cast<float>(j) / kSteps;
        for (float y : {-lean, lean})
            points.push_back({reach * std::cos(a), y, reach * std::sin(a)});
    }
    return points;
}

}  // namespace ptable
