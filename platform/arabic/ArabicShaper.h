// The Arabic shaper: turns logical-order text into what a left-to-right
// glyph drawer can show as is, namely Arabic presentation forms in display
// order. Needs no window; the UI text fixer and the tests call it directly.
#pragma once

#include <string>
#include <string_view>

namespace pt {

struct ShapeOptions {
    // Keep the vowel marks (harakat, tanween, shadda, sukun, dagger alef and
    // the Quranic marks of the Arabic block). Kept marks stay combining
    // characters and sit right after their base letter in the output, so a
    // left-to-right drawer stacks them on it. Removed, they are dropped before
    // shaping. The combining madda and hamza (U+0653..U+0655) and wavy hamza
    // (U+065F) are part of the letter, not vowels, and are always kept.
    bool keepVowelMarks = false;
    // Write the digits 0-9 as Arabic-Indic digits U+0660..U+0669. They are
    // converted before ordering, so they are ordered as the Arabic numbers
    // they have become.
    bool arabicIndicDigits = false;
};

// Shapes UTF-8 text in logical order and returns UTF-8 in display order.
//
// - Each line ("\n"; a "\r" before it stays at its line's end) is shaped on
//   its own; the lines and line feeds keep their order.
// - Letters take their isolated, initial, medial or final presentation form
//   by how their neighbours join; lam followed by alef, alef with hamza above,
//   alef with hamza below or alef with madda becomes one lam-alef ligature,
//   also when vowel marks sit on the lam.
// - A line with any strong right-to-left character is a right-to-left
//   paragraph (so a mixed line keeps its Arabic reading order even if it
//   starts with a Latin word); any other line is left-to-right. Runs of
//   Latin letters and digits stay left to right, and brackets in
//   right-to-left runs are mirrored.
// - Characters without presentation forms pass through unchanged.
// - Invalid UTF-8 never reads past the end of the view: each maximal
//   ill-formed subsequence becomes one U+FFFD. The result is always valid UTF-8.
std::string ShapeArabic(std::string_view utf8LogicalText, const ShapeOptions& options = {});

// The same, with every line through FriBidi's whole algorithm: ShapeArabic
// skips its level passes for lines of right-to-left letters, marks and
// spaces only, and must give the very same bytes. For tests.
std::string ShapeArabicWithFullBidi(std::string_view utf8LogicalText,
                                    const ShapeOptions& options = {});

}  // namespace pt
