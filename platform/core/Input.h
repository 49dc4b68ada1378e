// Input as the engine receives it from the window, touch screen, keyboard or
// automation script. The interface layer consumes it each frame: it hit-tests
// buttons and sliders, turns the rest of the pointers into gestures, and hands
// keys and typed text to their listeners (Engine::keys, Engine::textInput).
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Keys.h"
#include "platform/core/Math.h"

namespace pt {

enum class PointerAction { Down, Move, Up, Wheel };

struct PointerEvent {
    PointerAction action = PointerAction::Down;
    int pointerId = 0;       // 0 the mouse or first finger, 1 the second finger...
    Vec2 position;           // window pixels, origin top left
    Vec2 wheel;              // wheel steps, for Wheel
    bool modifier = false;   // a held Ctrl/Shift turns the wheel into a twist
    bool secondary = false;  // right mouse button: drag twists
};

// Gestures that no widget took, for the touch components.
enum class GestureKind { Drag, Pinch, Twist };

struct GestureEvent {
    GestureKind kind = GestureKind::Drag;
    Vec2 position;      // window pixels: where the gesture happens
    Vec2 delta;         // Drag: pixels moved this step
    float factor = 1;   // Pinch: distance ratio this step (>1 spreads)
    float degrees = 0;  // Twist: counter-clockwise on screen this step
};

enum class KeyAction { Down, Up };

// A key press or release. Keys name keys, not characters: what a key types
// arrives separately as a TextInputEvent, with the keyboard layout applied.
struct KeyEvent {
    KeyAction action = KeyAction::Down;
    Key key = Key::Return;
    bool shift = false, ctrl = false, alt = false;  // modifiers held at the time
    bool repeat = false;                            // a held key's automatic repeat
    // Set by the listener that acted on the key; later listeners leave it alone.
    bool handled = false;
};

// Text typed while text input is on: UTF-8, one character or one finished
// input-method composition at a time.
struct TextInputEvent {
    std::string text;
};

}  // namespace pt
