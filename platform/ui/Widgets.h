// The interface widgets. They hold state only; the layout pass, the renderer
// and the hit-testing in this folder and in platform/render give them their
// look and their input.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <tuple>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Fields.h"
#include "platform/core/Input.h"
#include "platform/core/Math.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"

namespace pt {

// Root of a screen-space interface: scales its children from a reference
// resolution to the window, matching width or height (0 width, 1 height).
class Canvas : public Component {
    PT_COMPONENT(Canvas)
  public:
    Vec2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;  // higher draws later (on top)
    Rect screenRect;       // the whole window, written by the layout pass
    float scale = 1;       // canvas units to pixels, written by the layout pass
    void Describe(nlohmann::json& out) const override;

  public:
    // The members the scene dump shows and unset references are named by.
    static constexpr auto Fields() { return std::tuple{PT_FIELD(Canvas, sortingOrder)}; }
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
const char* TextAnchorName(TextAnchor a);

// Base of what draws in the interface and can stop a pointer.
class Graphic : public Component {
  public:
    Color color = Color::White();
    bool raycastTarget = true;
};

class Text : public Graphic {
    PT_COMPONENT(Text)
  public:
    std::string text;     // UTF-8; "\n" breaks lines
    float fontSize = 24;  // canvas units
    bool bold = false;
    bool wrap = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
    // Drawn at the largest size from fontSize down to minFontSize at which
    // the text fits its rectangle (broken into lines when `wrap`), so a
    // label stays inside a box whose size depends on the screen.
    bool bestFit = false;
    float minFontSize = 10;
    Text() { raycastTarget = false; }
    void Describe(nlohmann::json& out) const override;

  public:
    // The members the scene dump shows and unset references are named by.
    static constexpr auto Fields() {
        return std::tuple{PT_FIELD(Text, text), PT_FIELD(Text, color), PT_FIELD(Text, fontSize)};
    }
};

class Image : public Graphic {
    PT_COMPONENT(Image)
  public:
    SpritePtr sprite;  // null draws a plain rectangle in `color`
    bool preserveAspect = false;
    // Canvas units; rounds the corners of an image drawn without a picture
    // (no sprite or a Solid one), anti-aliased.
    float cornerRadius = 0;
    void Describe(nlohmann::json& out) const override;

  public:
    // The members the scene dump shows and unset references are named by.
    static constexpr auto Fields() { return std::tuple{PT_FIELD(Image, color)}; }
};

class RawImage : public Graphic {
    PT_COMPONENT(RawImage)
  public:
    SpritePtr texture;
    void Describe(nlohmann::json& out) const override;

  public:
    // The members the scene dump shows and unset references are named by.
    static constexpr auto Fields() { return std::tuple{PT_FIELD(RawImage, color)}; }
};

// A click is a press and release inside the same button while it is interactable.
class Button : public Component {
    PT_COMPONENT(Button)
  public:
    Event<> onClick;
    bool interactable = true;
    bool pressed = false;  // held down right now (drawn darker)
    // Tint multiplied into the object's Image while pressed or disabled.
    Color pressedTint{0.78f, 0.78f, 0.78f, 1};
    Color disabledTint{0.55f, 0.55f, 0.55f, 0.6f};
    void Describe(nlohmann::json& out) const override;

  public:
    // The members the scene dump shows and unset references are named by.
    static constexpr auto Fields() {
        return std::tuple{PT_FIELD(Button, interactable), PT_FIELD(Button, onClick)};
    }
};

// Horizontal slider. Children named "Fill" and "Handle" (RectTransform) are
// placed by the layout pass to show the value; dragging anywhere sets it.
class Slider : public Component {
    PT_COMPONENT(Slider)
  public:
    float minValue = 0;
    float maxValue = 1;
    bool interactable = true;
    bool wholeNumbers = false;
    Event<float> onValueChanged;
    bool dragging = false;

    float Value() const { return value_; }
    // Clamps to the range; raises onValueChanged when the value changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float NormalizedValue() const;
    void Describe(nlohmann::json& out) const override;

  private:
    float Clamp(float v) const;
    float value_ = 0;

  public:
    // The members the scene dump shows and unset references are named by.
    static constexpr auto Fields() {
        return std::tuple{PT_FIELD(Slider, minValue), PT_FIELD(Slider, maxValue),
                          PT_FIELD(Slider, interactable), PT_FIELD(Slider, onValueChanged)};
    }
};

// A switch. A click flips it; a child named "Checkmark" shows the on state.
class Toggle : public Component {
    PT_COMPONENT(Toggle)
  public:
    bool interactable = true;
    Event<bool> onValueChanged;
    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on);  // raises onValueChanged when it changes
    void SetIsOnWithoutNotify(bool on) { isOn_ = on; }
    void Describe(nlohmann::json& out) const override;

  private:
    bool isOn_ = true;

  public:
    // The members the scene dump shows and unset references are named by.
    static constexpr auto Fields() {
        return std::tuple{PT_FIELD(Toggle, interactable), PT_FIELD(Toggle, onValueChanged)};
    }
};

// Clips its object's children to its rectangle: they are drawn, and take
// pointers, only inside it, so content moved past its edges (a zoomed table)
// stays within its place on screen.
class RectMask : public Component {
    PT_COMPONENT(RectMask)
};

// An area whose content can be panned and pinched although buttons cover it.
// A press on a button under it turns into a gesture of the area once the
// pointer has moved `slop` pixels, or once a second finger comes down on the
// area; a press released before that clicks as anywhere else. The area's
// gestures go to OnSurfaceGesture instead of Engine::gestures, so nothing
// behind it moves along, and each of its taps to OnSurfaceTap.
class GestureSurface : public Component {
  public:
    float slop = 12;  // window pixels
    // A drag, pinch or twist that began on the area.
    virtual void OnSurfaceGesture(const GestureEvent&) {}
    // A press and release on the area that did not move past the slop, after
    // any click it made.
    virtual void OnSurfaceTap(Vec2) {}
    // Moves the content so that `child` lies inside the area, as a person
    // would before tapping it; the automation's click calls it.
    virtual void Reveal(const Object&) {}
};

// Arranges the shown children of its object in a row or a column.
class LayoutGroup : public Component {
    PT_COMPONENT(LayoutGroup)
  public:
    enum class Axis { Horizontal, Vertical };
    Axis axis = Axis::Vertical;
    float spacing = 0;
    float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
    // Children stretch across the other axis and share this axis equally.
    bool controlChildSize = true;
    void Describe(nlohmann::json& out) const override;

  public:
    // The members the scene dump shows and unset references are named by.
    static constexpr auto Fields() { return std::tuple{PT_FIELD(LayoutGroup, spacing)}; }
};

// Text drawn at the object's place in the 3D scene, facing the camera.
class TextMesh : public Component {
    PT_COMPONENT(TextMesh)
  public:
    std::string text;
    Color color = Color::White();
    float characterSize = 0.25f;  // world units of a line's height
    bool bold = false;
    void Describe(nlohmann::json& out) const override;

  public:
    // The members the scene dump shows and unset references are named by.
    static constexpr auto Fields() {
        return std::tuple{PT_FIELD(TextMesh, text), PT_FIELD(TextMesh, color)};
    }
};

nlohmann::json ColorJson(Color c);

}  // namespace pt
