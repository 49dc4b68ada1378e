// Pointer input as the engine receives it from the window, touch screen or
// automation script. The interface layer consumes it each frame: it hit-tests
// buttons and sliders and turns the rest into gestures.
#pragma once

#include <cstdint>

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

}  // namespace pt
