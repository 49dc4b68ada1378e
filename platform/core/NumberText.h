// Numbers as text, the same in every build.
#pragma once

#include <string>

namespace pt {

// The shortest text that reads back as the same float ("2.4", "0", "1e+20"),
// as std::to_chars writes it: fixed or scientific, whichever is shorter,
// fixed on a tie.
std::string ShortestFloatText(float v);

// The same through printf and strtof, for standard libraries without a
// floating-point std::to_chars (the browser build's). Public so tests can
// hold it against std::to_chars where that exists.
std::string ShortestFloatTextByPrintf(float v);

}  // namespace pt
