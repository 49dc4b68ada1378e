/*
 * Groups rectangles into lines by height, sorts each line along the reading direction, and steps
 * round a ring of stops. KeyboardFocus passes in the rectangles of its stops, orders them by the
 * returned indices and then asks for the next position. The functions keep no state between calls.
 */
#include "app/shell/FocusOrder.h"

#include <algorithm>
#include <numeric>

namespace ptable {

std::vector<std::size_t> ReadingOrder(const std::vector<pt::Rect>& rects, bool rightToLeft) {
    std::vector<std::size_t> byTop(rects.size());
    std::iota(byTop.begin(), byTop.end(), std::size_t{0});
    // Stable, so rectangles with equal tops keep their input order.
    std::stable_sort(byTop.begin(), byTop.end(),
                     [&](std::size_t a, std::size_t b) { return rects[a].y < rects[b].y; });
    std::vector<std::size_t> order;
    order.reserve(rects.size());
    for (std::size_t i = 0; i < byTop.size();) {
        // A line is the first rectangle left and those whose middle lies within its height.
        const pt::Rect& first = rects[byTop[i]];
        std::size_t end = i + 1;
        while (end < byTop.size()) {
            const float middle = rects[byTop[end]].Center().y;
            // With a first rectangle at y 100 and 40 high, a middle at 139 joins the line and one
            // at 140 ends it.
            if (middle < first.y || middle >= first.y + first.h) break;
            ++end;
        }
        std::vector<std::size_t> line(byTop.begin() + static_cast<long>(i),
                                      byTop.begin() + static_cast<long>(end));
        std::stable_sort(line.begin(), line.end(), [&](std::size_t a, std::size_t b) {
            return rightToLeft ? rects[a].x + rects[a].w > rects[b].x + rects[b].w
                               : rects[a].x < rects[b].x;
        });
        order.insert(order.end(), line.begin(), line.end());
        i = end;
    }
    return order;
}

std::optional<std::size_t> NextStop(std::size_t count, std::optional<std::size_t> current,
                                    bool backwards) {
    if (count == 0) return std::nullopt;
    if (!current || *current >= count) return backwards ? count - 1 : 0;
    // Adding count first keeps the unsigned value from going below zero: from 0 of 5, (0 + 5 - 1)
    // % 5 is 4.
    return backwards ? (*current + count - 1) % count : (*current + 1) % count;
}

}  // namespace ptable
