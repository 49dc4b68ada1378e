// How a number from the element tables ("107.9", "294", "100") is spoken as
// narration clips: the whole part, then "Words/Wor011" (the decimal point)
// and the decimal part when there is one. A part of 100 or more that starts
// with 1 or 2 is spoken as a hundreds clip and the remainder with its leading
// zero ("107" -> Numbers/100, Numbers/07); other parts are one clip each.
#pragma once

#include <string>
#include <vector>

namespace ptable {

// The clip paths for `str`, each beginning with `PrefixPath`, writing the
// narration's debug log lines as it goes. Throws std::invalid_argument when a
// part is not made of decimal digits.
std::vector<std::string> NumberClips(const std::string& str, const std::string& PrefixPath);

}  // namespace ptable
