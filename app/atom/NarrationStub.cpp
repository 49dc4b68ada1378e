// Stand-in for the narration builder until app/narration/NarrationBuilder.cpp
// lands: it lets the atom view link and run silently. Delete this file when
// the real builder arrives.
#include "app/atom/AtomChanger.h"

void AtomChanger::RebiuldPlayList() {}

void AtomChanger::tryAbortOldSound() {}

std::vector<std::string> AtomChanger::GenerateArabicSoundList() {
    return {};
}

std::vector<std::string> AtomChanger::generateNumber(const std::string&, const std::string&) {
    return {};
}
