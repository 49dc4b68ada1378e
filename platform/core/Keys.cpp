/*
 * Translates between keys and their names through one table. A key's enum value is its index
 * there, so KeyName is a plain array access, while KeyFromName searches from the front and turns
 * the index of the match back into a key. A key added to the enum needs its name at the same
 * position; the assertion compares the number of entries, not their order.
 */
#include "platform/core/Keys.h"

#include <array>
#include <cctype>
#include <utility>

namespace pt {

namespace {

// In the order of the enum, so a key's name is its entry.
// clang-format off
constexpr std::array kKeyNames = {
    "Return", "Escape", "Backspace", "Tab", "Space", "Delete", "Insert",
    "Home", "End", "PageUp", "PageDown", "Left", "Right", "Up", "Down",
    "Keypad Enter", "+", "-", "=", "Keypad +", "Keypad -",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};
// clang-format on
static_assert(kKeyNames.size() == static_cast<size_t>(Key::F12) + 1,
              "every key has exactly one name");

bool SameIgnoringCase(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    // Both must end together: "F1" against "F10" stops at i = 2 with a 0 left over, so it is no
    // match.
    return i == a.size() && !b[i];
}

}  // namespace

const char* KeyName(Key key) {
    return kKeyNames[static_cast<size_t>(key)];
}

std::optional<Key> KeyFromName(const std::string& name) {
    for (size_t i = 0; i < kKeyNames.size(); ++i)
        if (SameIgnoringCase(name, kKeyNames[i])) return static_cast<Key>(i);
    return std::nullopt;
}

}  // namespace pt
