/*
 * Routes key presses to whichever view is showing and keeps track of one focused object. Start
 * registers the listener; OnKey then hands each key to the Tab, table, player or atom handling,
 * which moves the focus, presses a widget, turns the atom or sends a gesture through the engine.
 * Update repairs a focus whose object has been hidden and passes it to the ring, which is placed
 * during layout. The table cell is stored apart from the focus, so the table remembers its place
 * while the focus is elsewhere.
 */
#include "app/shell/KeyboardFocus.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "app/atom/ElementSpeech.h"
#include "app/capture/ScreenShoot.h"
#include "app/narration/AudioPlayer.h"
#include "app/shell/FocusOrder.h"
#include "app/shell/Languages.h"
#include "app/shell/StartPtableApp.h"
#include "platform/core/Describe.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/render/WindowHost.h"
#include "platform/ui/Interface.h"
#include "platform/ui/Widgets.h"

namespace {

using pt::Key;

bool IsEnter(Key k) {
    return k == Key::Return || k == Key::KeypadEnter;
}

// The widget a press of the object reaches, if it can be pressed right now.
pt::Component* Usable(pt::Object* o) {
    if (!o || !o->ActiveInHierarchy()) return nullptr;
    // The first usable kind wins, in the order button, toggle, slider. TabStops compares the
    // result with the component it is visiting, so an object carrying several kinds is listed
    // once.
    if (auto* b = o->GetComponent<pt::Button>(); b && b->enabled && b->interactable) return b;
    if (auto* t = o->GetComponent<pt::Toggle>(); t && t->enabled && t->interactable) return t;
    if (auto* s = o->GetComponent<pt::Slider>(); s && s->enabled && s->interactable) return s;
    return nullptr;
}

pt::Object* ObjectOf(pt::Button* b) {
    return b ? &b->GetObject() : nullptr;
}

// An object counts as under itself.
bool IsUnder(const pt::Object* o, const pt::Object* ancestor) {
    for (; o; o = o->Parent())
        if (o == ancestor) return true;
    return false;
}

}  // namespace

KeyboardFocus::~KeyboardFocus() {
    // The listener captures this object, so it must be removed before the object goes. If Start
    // never ran, there is nothing to remove.
    if (engine_ && listener_) engine_->keys.Remove(listener_);
}

void KeyboardFocus::Start() {
    engine_ = &pt::Engine::Current();
    listener_ = engine_->keys.Add("KeyboardFocus.OnKey", [this](pt::KeyEvent& e) { OnKey(e); });
}

bool KeyboardFocus::TableShown() const {
    const pt::Object* table = app ? app->P_tableContainer : nullptr;
    return table && table->ActiveInHierarchy();
}

bool KeyboardFocus::HelpShown() const {
    const pt::Object* help = app ? app->HelpPanel : nullptr;
    return help && help->ActiveInHierarchy();
}

bool KeyboardFocus::RightToLeft() const {
    if (app) return ptable::IsRightToLeft(app->currentLangID);
    // Needs the engine pointer that Start sets, so without an app this must not be called earlier.
    return ptable::IsRightToLeft(ptable::LanguageIndex(engine_->device.systemLanguage));
}

bool KeyboardFocus::OnPlayer(const pt::Object* o) const {
    return player && player->ContorllerCopntainer && IsUnder(o, player->ContorllerCopntainer);
}

pt::Object* KeyboardFocus::CellObject(ptable::GridPlace p) const {
    pt::Object* table = app ? app->P_tableContainer : nullptr;
    if (!table) return nullptr;
    // Rows and cells are found by name, such as Raw2 and Cell5 inside it, so the scene's names
    // must keep to this pattern.
    pt::Object* row = table->Find("Raw" + std::to_string(p.row));
    return row ? row->Find("Cell" + std::to_string(p.column)) : nullptr;
}

std::vector<pt::Object*> KeyboardFocus::TabStops() const {
    pt::Scene& scene = *GetObject().GetScene();
    const pt::Object* table = app ? app->P_tableContainer : nullptr;
    const bool tableShown = TableShown();
    // The two lists are filled in step, because ReadingOrder returns indices into the rectangles
    // that are then used on the stops.
    std::vector<pt::Object*> stops;
    std::vector<pt::Rect> rects;
    for (pt::Component* c : scene.Components()) {
        pt::Object& o = c->GetObject();
        if (Usable(&o) != c) continue;
        // The cells are one stop: the arrow keys move inside it.
        if (table && o.Parent() && o.Parent()->Parent() == table) continue;
        const pt::Rect r = pt::InterfaceRect(o);
        // Only what a finger could reach there: not covered by a panel drawn later.
        if (pt::ClickableFor(pt::HitTest(scene, r.Center())) != c) continue;
        stops.push_back(&o);
        rects.push_back(r);
    }
    const bool rightToLeft = RightToLeft();
    if (tableShown) {
        // Where the table's first cell in reading order lies, the table comes in the order.
        const ptable::GridPlace first = ptable::MoveCellFocus(
            {0, 0}, rightToLeft ? ptable::CellMove::RowEnd : ptable::CellMove::RowStart);
        // The stop is the cell the arrow keys left off at, but it is sorted by the first cell's
        // rectangle. The table thus keeps its place in the Tab order wherever the focus was inside
        // it.
        if (pt::Object* firstCell = CellObject(first); firstCell && CellObject(cell_)) {
            stops.push_back(CellObject(cell_));
            rects.push_back(pt::InterfaceRect(*firstCell));
        }
    }
    std::vector<pt::Object*> ordered;
    for (std::size_t i : ptable::ReadingOrder(rects, rightToLeft)) ordered.push_back(stops[i]);
    return ordered;
}

void KeyboardFocus::FocusCell(ptable::GridPlace place) {
    // The place is remembered even when no object is found for it; the focus is then null and
    // nothing is announced. A place without an atomic number can take the focus but is not
    // announced either. The summary is asked for with the number less one, so element 1 is index
    // 0.
    cell_ = place;
    focused_ = CellObject(place);
    if (focused_) focusedRect_ = pt::InterfaceRect(*focused_);
    // A screen reader cannot see the ring: it is told which element has the focus.
    if (auto number = ptable::AtomicNumberAt(place); number && focused_ && app)
        pt::HostAnnounce(ptable::ElementSummary(*number - 1, app->currentLangID));
}

void KeyboardFocus::Tab(bool backwards) {
    const std::vector<pt::Object*> stops = TabStops();
    // Stays empty when the focused object is not among the stops, and NextStop then begins at the
    // first or last one.
    std::optional<std::size_t> current;
    for (std::size_t i = 0; i < stops.size(); ++i)
        if (stops[i] == focused_) current = i;
    const auto next = ptable::NextStop(stops.size(), current, backwards);
    // With no stops at all the focus stays as it was.
    if (!next) return;
    focused_ = stops[*next];
    focusedRect_ = pt::InterfaceRect(*focused_);
}

void KeyboardFocus::Press(pt::Object* target) {
    // Checked again at the moment of the press, since the widget may have been disabled or hidden
    // after it got the focus. A null or unusable target does nothing, and neither does a slider,
    // which has no press.
    pt::Component* widget = Usable(target);
    if (auto* b = dynamic_cast<pt::Button*>(widget))
        pt::Engine::Guarded("Button.onClick", [b] { b->onClick.Invoke(); });
    else if (auto* t = dynamic_cast<pt::Toggle*>(widget))
        pt::Engine::Guarded("Toggle.onValueChanged", [t] { t->SetIsOn(!t->IsOn()); });
}

bool KeyboardFocus::TableKeys(const pt::KeyEvent& e) {
    ptable::CellMove move;
    switch (e.key) {
        case Key::Left:
            move = ptable::CellMove::Left;
            break;
        case Key::Right:
            move = ptable::CellMove::Right;
            break;
        case Key::Up:
            move = ptable::CellMove::Up;
            break;
        case Key::Down:
            move = ptable::CellMove::Down;
            break;
        case Key::Home:
            move = ptable::CellMove::RowStart;
            break;
        case Key::End:
            move = ptable::CellMove::RowEnd;
            break;
        default:
            // Leaves before the move is read, as this is the one path that does not set it.
            return false;
    }
    // The first arrow key only brings the focus into the table, where it was last.
    const bool inTable = focused_ && focused_ == CellObject(cell_);
    FocusCell(inTable ? ptable::MoveCellFocus(cell_, move) : cell_);
    return true;
}

bool KeyboardFocus::PlayerKeys(const pt::KeyEvent& e) {
    if (!player) return false;
    if (e.key == Key::PageUp || e.key == Key::PageDown) {
        Press(ObjectOf(e.key == Key::PageUp ? player->PrevBTN : player->NextBTN));
        return true;
    }
    // Space is taken only while the focus is on the player. Otherwise it goes back to OnKey, which
    // presses the focused object.
    if (e.key == Key::Space && OnPlayer(focused_)) {
        pt::Object* play = ObjectOf(player->PlayBTN);
        Press(play && play->ActiveInHierarchy() ? play : ObjectOf(player->PauseBTN));
        return true;
    }
    return false;
}

bool KeyboardFocus::AtomKeys(const pt::KeyEvent& e) {
    if (!app) return false;
    pt::Object* atom = app->AtomContainer;
    // A key has no position on screen, so the gesture is given the middle of it, or a fixed point
    // when there is no backend.
    const pt::Vec2 centre =
        engine_->GetBackend() ? engine_->GetBackend()->ScreenSize() * 0.5f : pt::Vec2{640, 360};
    pt::GestureEvent g;
    g.position = centre;
    switch (e.key) {
        case Key::Left:
        case Key::Right:
            // A twist, as two fingers would turn it: about the axis the user chose.
            g.kind = pt::GestureKind::Twist;
            g.degrees = e.key == Key::Left ? turnDegrees : -turnDegrees;
            break;
        // These turn the atom directly and return, so no gesture is sent. Turning about the
        // world's axis keeps up and down the same on screen however the atom is already turned.
        case Key::Up:
        case Key::Down:
            if (atom)
                atom->transform.Rotate({1, 0, 0}, e.key == Key::Up ? turnDegrees : -turnDegrees,
                                       pt::Space::World);
            return true;
        case Key::Plus:
        case Key::Equals:  // "+" without Shift on most layouts
        case Key::KeypadPlus:
        case Key::Minus:
        case Key::KeypadMinus:
            g.kind = pt::GestureKind::Pinch;
            // Minus uses the reciprocal, so the factors of one press each way, 1.15 and 1 / 1.15,
            // multiply to 1.
            g.factor = e.key == Key::Minus || e.key == Key::KeypadMinus ? 1 / zoomStep : zoomStep;
            break;
        case Key::Digit0:
            Press(ObjectOf(app->ResetAtomContainerBoutton));
            return true;
        default:
            return false;
    }
    engine_->gestures.Invoke(g);
    return true;
}

void KeyboardFocus::OnKey(pt::KeyEvent& e) {
    // Only the key going down counts, and a key that another listener has already handled is left
    // alone.
    if (e.action != pt::KeyAction::Down || e.handled) return;
    if ((e.key == Key::Space || IsEnter(e.key)) && typingText && typingText()) return;
    // Starts true because some conditions below do the work themselves: when TableKeys, PlayerKeys
    // or AtomKeys returns true, its empty branch leaves this set. When they return false the chain
    // goes on, so Enter can still press the focused object.
    bool handled = true;
    if (e.key == Key::Tab) {
        Tab(e.shift);
    } else if (e.key == Key::F1 && app) {
        // F1 counts as handled even when help is already open.
        if (!HelpShown()) Press(ObjectOf(app->HelpButton));
    } else if (e.key == Key::Escape && app) {
        if (HelpShown()) {
            pt::Object* close = ObjectOf(app->XHelpButton);
            Press(close && close->ActiveInHierarchy() ? close : ObjectOf(app->XHelpButtonAr));
        } else if (!TableShown()) {
            Press(ObjectOf(app->PtableButton));
        } else {
            // With the table showing and help closed there is nothing to leave, so Escape stays
            // free for other listeners.
            handled = false;
        }
    } else if (!HelpShown() && TableShown() && TableKeys(e)) {
    } else if (app && !HelpShown() && !TableShown() && (PlayerKeys(e) || AtomKeys(e))) {
    } else if ((IsEnter(e.key) || e.key == Key::Space) && focused_) {
        Press(focused_);
    } else {
        handled = false;
    }
    if (handled) e.handled = true;
}

void KeyboardFocus::Update() {
    if (focused_ && !focused_->ActiveInHierarchy()) {
        // Play and pause share a place: the focus goes to whichever shows now.
        pt::Object* twin = nullptr;
        // The stored rectangle dates from when the focused object last showed, so an equal one
        // marks the control now in its place. Of several matches the last wins; with none the
        // focus is dropped.
        for (pt::Object* stop : TabStops())
            if (pt::InterfaceRect(*stop) == focusedRect_) twin = stop;
        focused_ = twin;
    }
    // Refreshed each frame while something is focused, so the search above has the last place to
    // compare with once the object is hidden.
    if (focused_) focusedRect_ = pt::InterfaceRect(*focused_);
    pt::Object& ringObject = pt::Use(*this, &KeyboardFocus::ring);
    if (auto* placement = ringObject.GetComponent<FocusRingPlacement>())
        placement->target = focused_;
    const bool capturing = screenShoot && screenShoot->Capturing();
    ringObject.SetActive(focused_ && !capturing);
}

void KeyboardFocus::Describe(nlohmann::json& out) const {
    pt::WriteFields(*this, out);
    out["focused"] = pt::RefJson(focused_);
    out["cell"] = {cell_.row, cell_.column};
}

void FocusRingPlacement::PlaceSelf(pt::RectTransform& own, const pt::LayoutContext& context) {
    if (!target) return;
    const pt::Rect t = pt::InterfaceRect(*target);
    // Falls back to 1 so that the divisions below never meet a zero scale.
    const float s = context.scale > 0 ? context.scale : 1;
    // A margin of 3 and two bands of 3 make 9, so a target 100 by 40 canvas units gets a ring of
    // 118 by 58.
    const float grow = margin + 2 * ptable::kFocusRingBand;
    // Top left of the parent, y up: the ring's corner goes `grow` out from the target's.
    own.anchorMin = own.anchorMax = {0, 1};
    own.pivot = {0, 1};
    own.anchoredPosition = {(t.x - context.parent.x) / s - grow,
                            -(t.y - context.parent.y) / s + grow};
    // Both anchors sit at one point, so this is the ring's whole size and not an addition to the
    // parent's.
    own.sizeDelta = {t.w / s + 2 * grow, t.h / s + 2 * grow};
}

void FocusRingPlacement::Describe(nlohmann::json& out) const {
    pt::WriteFields(*this, out);
}
