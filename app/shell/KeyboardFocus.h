// KeyboardFocus: a hardware keyboard reaches what a finger does. It keeps
// one focused thing on screen (an element cell of the table, or a shown
// button, switch or slider), moves it with the arrow keys over the table and
// with Tab and Shift+Tab over everything in reading order (right to left in
// Arabic), and presses it with Enter or Space through its click event, so a
// key does exactly what a tap does. Escape closes the help panel or, in the
// atom view, shows the table again; F1 opens help. In the atom view the arrow
// keys turn the atom, + and - zoom it and 0 resets it; Page Up and Page Down
// step the narration, and Space plays and pauses it while the focus is on
// the player. A ring drawn round the focused thing shows where it is.
#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <tuple>
#include <vector>

#include "app/table/CellFocus.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Fields.h"
#include "platform/core/Input.h"
#include "platform/ui/Placement.h"

class AudioPlayer;
class ScreenShoot;
class StartPtableApp;

namespace pt {
class Engine;
}

class KeyboardFocus : public pt::Component {
    PT_COMPONENT(KeyboardFocus)
  public:
    KeyboardFocus() = default;
    KeyboardFocus(const KeyboardFocus&) = delete;
    ~KeyboardFocus() override;

    // Start hook: listens to the engine's keys from now on.
    void Start() override;
    // Every frame: the ring follows the focus, which moves to the twin that
    // took a hidden control's place (play and pause) or is dropped; the ring
    // hides while nothing is focused and while a screenshot is being taken.
    void Update() override;
    void Describe(nlohmann::json& out) const override;

    // Set in the scene.
    // The table scene's controller: table, help, buttons, language, atom.
    // Without it (the menu) only Tab and Enter work, in the system language's order.
    StartPtableApp* app = nullptr;
    AudioPlayer* player = nullptr;       // the narration controls; optional
    ScreenShoot* screenShoot = nullptr;  // optional: the ring stays out of its pictures
    // True while a text field is being typed into (the table's search holds
    // text): Space is a letter of it then, and Enter its own, not a press.
    // Such a field acts on Enter first and marks the key handled.
    std::function<bool()> typingText;
    pt::Object* ring = nullptr;  // required: the focus ring, drawn over everything

    // What has the focus; null for nothing.
    pt::Object* Focused() const { return focused_; }
    // The cell the table's arrow keys start from.
    ptable::GridPlace FocusedCell() const { return cell_; }

    // Degrees an arrow key turns the atom, and the zoom step of + and -.
    float turnDegrees = 15;
    float zoomStep = 1.15f;

  private:
    void OnKey(pt::KeyEvent& e);
    bool TableKeys(const pt::KeyEvent& e);
    bool AtomKeys(const pt::KeyEvent& e);
    bool PlayerKeys(const pt::KeyEvent& e);
    void Tab(bool backwards);
    void Press(pt::Object* target);
    void FocusCell(ptable::GridPlace place);
    bool TableShown() const;
    bool RightToLeft() const;
    bool HelpShown() const;
    bool OnPlayer(const pt::Object* o) const;
    pt::Object* CellObject(ptable::GridPlace place) const;
    // The shown controls a Tab reaches, in reading order; the table counts
    // as one stop, where its first cell in reading order lies.
    std::vector<pt::Object*> TabStops() const;

    pt::Engine* engine_ = nullptr;
    pt::ListenerId listener_ = 0;
    pt::Object* focused_ = nullptr;
    pt::Rect focusedRect_;  // where the focused thing was, to find its twin
    ptable::GridPlace cell_{0, 0};

  public:
    // The members the scene dump shows and unset references are named by.
    static constexpr auto Fields() {
        return std::tuple{PT_FIELD(KeyboardFocus, app),         PT_FIELD(KeyboardFocus, player),
                          PT_FIELD(KeyboardFocus, screenShoot), PT_FIELD(KeyboardFocus, ring),
                          PT_FIELD(KeyboardFocus, turnDegrees), PT_FIELD(KeyboardFocus, zoomStep)};
    }
};

// Keeps the focus ring round its target, worked out in the layout pass after
// the target's own rectangle, so the ring sits on it in the same frame at any
// zoom of the table.
class FocusRingPlacement : public pt::LayoutController {
    PT_COMPONENT(FocusRingPlacement)
  public:
    const pt::Object* target = nullptr;
    float margin = 3;  // canvas units between the target and the ring's inner edge
    void PlaceSelf(pt::RectTransform& own, const pt::LayoutContext& context) override;
    void Describe(nlohmann::json& out) const override;

  public:
    // The members the scene dump shows and unset references are named by.
    static constexpr auto Fields() {
        return std::tuple{PT_FIELD(FocusRingPlacement, target),
                          PT_FIELD(FocusRingPlacement, margin)};
    }
};

namespace ptable {

// The two bands of the focus ring: a light one and a dark one, so one of
// them stands out on any background.
inline constexpr pt::Color kFocusRingLight{1.0f, 0.86f, 0.16f, 1};
inline constexpr pt::Color kFocusRingDark{0.04f, 0.04f, 0.08f, 1};
// Canvas units of each band.
inline constexpr float kFocusRingBand = 3;

}  // namespace ptable
