// What a screen reader should find on a screen drawn as pictures: the shown
// buttons, labelled, and the shown texts, in drawing order. A page mirrors
// these as HTML buttons and a live region beside its canvas.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Scene.h"

namespace pt {

struct MirrorEntry {
    std::string path;   // scene path, for pressing a button
    std::string label;  // as drawn (shaped Arabic stays as drawn; the page reads it back)
    bool pressable = false;
};

// Every shown, usable button that a press at its centre reaches (labelled by
// the texts inside it, or else by its name in words) and every shown,
// non-empty text outside buttons. Reads the last layout pass.
std::vector<MirrorEntry> ScreenReaderMirror(Scene& scene);

// An object name as words: "ScreenshotButton" -> "Screenshot",
// "ResetAtomContainerBoutton" -> "Reset atom container", "NextBTN" -> "Next".
std::string NameInWords(const std::string& objectName);

}  // namespace pt
