// The order in which Tab and Shift+Tab move the keyboard focus over what is
// on screen: reading order, lines from the top down, each line from the side
// the interface language reads from. Plain functions over rectangles, so the
// order is tested without a scene.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/ui/RectTransform.h"

namespace ptable {

// Indices of `rects` (window pixels) in reading order. A rectangle belongs
// to the line of the first rectangle above it whose height its middle falls
// within; lines go top to bottom, and along a line left to right, or right
// to left when `rightToLeft`.
std::vector<std::size_t> ReadingOrder(const std::vector<pt::Rect>& rects, bool rightToLeft);

// The stop after (or, `backwards`, before) `current` among `count` stops,
// wrapping at either end. Without a current stop: the first (or last).
// None when there are no stops.
std::optional<std::size_t> NextStop(std::size_t count, std::optional<std::size_t> current,
                                    bool backwards);

}  // namespace ptable
