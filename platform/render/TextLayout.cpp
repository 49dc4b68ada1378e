/*
 * Breaks text into measured lines and searches for a pixel size at which they fit a box. Both
 * public entry points run the same path: the text is split at newlines, each piece is wrapped at
 * blanks when asked, and each finished line goes to a sink. BreakLines collects them all, while
 * FitPixelSize uses the sink's false to abandon a size early. No state is kept between calls, and
 * widths come only from the caller's measure.
 */
#include "platform/render/TextLayout.h"

#include <algorithm>
#include <cstdint>

namespace pt {

namespace {

// Next code point of UTF-8 text; malformed bytes come back one at a time.
char32_t NextCodePoint(std::string_view s, size_t& i) {
    auto b = static_cast<unsigned char>(s[i++]);
    // The lead byte tells how many bytes follow: D7 90 has one, so 0x17 shifted by six and joined
    // with 0x10 gives 0x5D0. A stray continuation byte counts as a single one and is no letter to
    // either test below.
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    char32_t cp = extra == 3 ? b & 0x07 : extra == 2 ? b & 0x0F : extra == 1 ? b & 0x1F : b;
    for (int k = 0; k < extra && i < s.size(); ++k) {
        auto c = static_cast<unsigned char>(s[i]);
        // The offending byte is not consumed, so it starts the next code point.
        if ((c & 0xC0) != 0x80) break;
        cp = (cp << 6) | (c & 0x3F);
        ++i;
    }
    return cp;
}

bool IsRtlLetter(char32_t c) {
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) ||
           (c >= 0xFE70 && c <= 0xFEFC);
}

bool IsLtrLetter(char32_t c) {
    // 0xD7 and 0xF7 are the multiplication and division signs, which sit among the Latin letters.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0x370 && c <= 0x52F);
}

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t start = 0;
    // Runs of blanks give no empty words; a last word sets `start` past the size, which ends the
    // loop.
    while (start <= line.size()) {
        size_t blank = line.find(' ', start);
        if (blank == std::string_view::npos) blank = line.size();
        if (blank > start) words.push_back(line.substr(start, blank - start));
        start = blank + 1;
    }
    return words;
}

// Takes each finished line; false stops the breaking early.
using LineSink = std::function<bool(TextLine&&)>;

// Returns false when `sink` stopped it.
bool WrapLine(std::string_view line, float maxWidth, const MeasureText& measure,
              const LineSink& sink) {
    float whole = measure(line);
    // A line that fits keeps its blanks as they are; a broken one is rejoined with single blanks.
    if (whole <= maxWidth) return sink({std::string(line), whole});
    auto words = Words(line);
    if (words.empty()) return sink({std::string(line), whole});
    bool rtl = StartsRightToLeft(line);
    // With room for two words, "c b a" becomes "b a" and then "c": words are taken from the right
    // end and put in front.
    if (rtl) std::reverse(words.begin(), words.end());
    std::string current(words[0]);
    // The width of `current` once measured: a line that grew by a word was
    // measured when the word was let in, so it is not measured again.
    float currentWidth = 0;
    bool measured = false;
    auto finish = [&] {
        // The width must be taken before `current` is moved from.
        float width = measured ? currentWidth : measure(current);
        return sink({std::move(current), width});
    };
    for (size_t k = 1; k < words.size(); ++k) {
        std::string candidate =
            rtl ? std::string(words[k]) + " " + current : current + " " + std::string(words[k]);
        float width = measure(candidate);
        if (width <= maxWidth) {
            current = std::move(candidate);
            currentWidth = width;
            measured = true;
        } else {
            if (!finish()) return false;
            current = std::string(words[k]);
            measured = false;
        }
    }
    return finish();
}

void BreakLinesInto(std::string_view text, float maxWidth, bool wrap, const MeasureText& measure,
                    const LineSink& sink) {
    size_t start = 0;
    // Empty text still gives one empty line, and "a\n" gives "a" and an empty one.
    while (true) {
        size_t nl = text.find('\n', start);
        std::string_view line =
            text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (wrap && maxWidth > 0) {
            if (!WrapLine(line, maxWidth, measure, sink)) return;
        } else if (!sink({std::string(line), measure(line)})) {
            return;
        }
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
}

}  // namespace

bool StartsRightToLeft(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        char32_t c = NextCodePoint(text, i);
        if (IsRtlLetter(c)) return true;
        if (IsLtrLetter(c)) return false;
    }
    // Digits and punctuation alone count as left to right.
    return false;
}

std::vector<TextLine> BreakLines(std::string_view text, float maxWidth, bool wrap,
                                 const MeasureText& measure) {
    std::vector<TextLine> out;
    BreakLinesInto(text, maxWidth, wrap, measure, [&](TextLine&& l) {
        out.push_back(std::move(l));
        return true;
    });
    return out;
}

int FitPixelSize(std::string_view text, int largest, int smallest, float width, float height,
                 bool wrap, const MeasureTextAt& measure, const LineSkipAt& lineSkip,
                 std::vector<TextLine>* fittedLines) {
    if (text.empty()) return largest;
    smallest = std::max(1, std::min(smallest, largest));
    std::vector<TextLine> lines;
    // `smallest` is returned without being measured, and `fittedLines` is then left untouched.
    for (int px = largest; px > smallest; --px) {
        const float skip = lineSkip(px);
        // A size fails at its first line that is too wide or does not fit
        // below the others; the lines after it need no measuring.
        bool fits = true;
        lines.clear();
        BreakLinesInto(
            text, width, wrap, [&](std::string_view s) { return measure(s, px); },
            [&](TextLine&& l) {
                // The one added counts the line at hand: at a skip of 20 and height 50, the third
                // needs 60 and fails.
                fits = l.width <= width && skip * static_cast<float>(lines.size() + 1) <= height;
                if (fits) lines.push_back(std::move(l));
                return fits;
            });
        if (fits) {
            if (fittedLines) *fittedLines = std::move(lines);
            return px;
        }
    }
    return smallest;
}

}  // namespace pt
