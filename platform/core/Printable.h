// Text from outside (a script line, a path, an option) quoted in a message:
// what a terminal would act on instead of showing is written as an escape, so
// a message can never move the cursor, recolour or rewrite the screen.
#pragma once

#include <string>
#include <string_view>

namespace pt {

// `text` with control characters (C0, DEL, C1), the bidirectional controls
// and line separators written as \n, \t, \r, \xNN or \uNNNN, bytes that are
// not UTF-8 as \xNN, and a backslash doubled; every other character as it is.
std::string Printable(std::string_view text);
// The same in single quotes: 'text'.
std::string Quoted(std::string_view text);

}  // namespace pt
