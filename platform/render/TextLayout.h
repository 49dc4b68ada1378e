// Line breaking for interface text, apart from the font so tests can drive
// it with a made-up measure.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pt {

struct TextLine {
    std::string text;
    float width = 0;
};

using MeasureText = std::function<float(std::string_view)>;

// True when the first letter of `text` with a direction is Arabic or Hebrew.
// Such text arrives already shaped and in display order (left to right on
// screen), so its reading start is at the right end.
bool StartsRightToLeft(std::string_view text);

// Splits `text` at "\n" and, when `wrap` is on and `maxWidth` > 0, at blanks
// so that each line fits. A word wider than `maxWidth` keeps a line of its
// own. Right-to-left lines fill from their right end, so the first line shown
// holds the words read first.
std::vector<TextLine> BreakLines(std::string_view text, float maxWidth, bool wrap,
                                 const MeasureText& measure);

// Width of a line at a pixel size, and the distance between two lines' tops.
using MeasureTextAt = std::function<float(std::string_view, int px)>;
using LineSkipAt = std::function<float(int px)>;

// The largest pixel size from `largest` down to `smallest` at which `text`
// fits a box `width` x `height`: every line no wider than the box and all of
// them no taller (lines broken as BreakLines does). `smallest` when none fits.
// When a size fits and `fittedLines` is given, it receives that size's lines.
int FitPixelSize(std::string_view text, int largest, int smallest, float width, float height,
                 bool wrap, const MeasureTextAt& measure, const LineSkipAt& lineSkip,
                 std::vector<TextLine>* fittedLines = nullptr);

}  // namespace pt
