// Keyboard keys as the engine layer knows them, named as SDL names them
// ("Return", "Escape", "Left", "A", "Keypad Enter"), so a script's `key NAME`
// and the window's key events speak the same words.
#pragma once

#include <optional>
#include <string>

namespace pt {

enum class Key {
    Return,
    Escape,
    Backspace,
    Tab,
    Space,
    Delete,
    Insert,
    Home,
    End,
    PageUp,
    PageDown,
    Left,
    Right,
    Up,
    Down,
    KeypadEnter,
    Plus,
    Minus,
    Equals,
    KeypadPlus,
    KeypadMinus,
    // clang-format off
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    // clang-format on
};

// The SDL name of a key ("Return", "A", "Keypad Enter").
const char* KeyName(Key key);
// The key of an SDL key name, ignoring case as SDL does; none for a key the
// engine does not know.
std::optional<Key> KeyFromName(const std::string& name);

}  // namespace pt
