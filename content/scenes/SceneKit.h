// What every scene file builds its interface with: placed objects, button
// pictures, and the palette of interface colours. A scene file keeps only
// what is particular to its scene.
#pragma once

#include <array>
#include <string>

#include "app/atom/AtomModel.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/Sprite.h"

namespace ptable {

// The keyboard's focus ring as the last child of `canvas`, so it is drawn
// over everything else there; hidden until something has the focus.
pt::Object* AddFocusRing(pt::Object* canvas);

// A full-size interface object under `parent` (RectTransform stretched).
pt::Object* AddUiObject(pt::Object* parent, const std::string& name);

// An interface object of fixed size at an anchor of its parent.
pt::Object* Placed(pt::Object* parent, const std::string& name, pt::Vec2 anchor, pt::Vec2 position,
                   pt::Vec2 size, pt::Vec2 pivot = {0.5f, 0.5f});

// An interface object of fixed size whose top left corner is `topLeft` from
// the parent's, y down, the way panel layouts are written.
pt::Object* PlacedFromTopLeft(pt::Object* parent, const std::string& name, pt::Vec2 topLeft,
                              pt::Vec2 size);

// Button pictures are drawn at twice their size on screen, so they stay
// sharp on denser screens.
inline constexpr int kPictureScale = 2;
// A white glyph on a plate, for a button `size` canvas units square.
pt::SpritePtr ButtonPicture(const std::string& name, const std::string& glyph, pt::Color plate,
                            float size, float cornerRadius = 0.2f);

// The interface colours that more than one place uses.
namespace palette {

// Panels drawn over the scene: opaque, as the atom view under them would
// show through as a ghost behind the texts.
inline constexpr pt::Color kPanel{0.07f, 0.09f, 0.17f, 1};
// The player's strips, which may let the scene through a little.
inline constexpr pt::Color kStrip{kPanel.r, kPanel.g, kPanel.b, 0.85f};
// Switches: on and off plates.
inline constexpr pt::Color kSwitchOn = pt::Color::Bytes(46, 139, 87);
inline constexpr pt::Color kSwitchOff = pt::Color::Bytes(105, 105, 115);
inline constexpr pt::Color kInfoBlue = pt::Color::Bytes(40, 110, 200);
inline constexpr pt::Color kTeal = pt::Color::Bytes(0, 128, 128);
inline constexpr pt::Color kOrange = pt::Color::Bytes(214, 120, 30);
inline constexpr pt::Color kSkyBlue = pt::Color::Bytes(90, 178, 242);

// Particles, in the atom view, its count key and the menu's atom.
inline constexpr pt::Color kProton = pt::Color::Bytes(232, 70, 62);
inline constexpr pt::Color kNeutron = pt::Color::Bytes(160, 165, 176);
inline constexpr pt::Color kElectron = pt::Color::Bytes(110, 215, 255);

// Warm inner shells to cool outer ones; the shell boxes of the info panel
// use the same colours as the rings so the two read together.
inline constexpr std::array<pt::Color, kRingCount> kRings = {
    pt::Color::Bytes(250, 200, 90),  pt::Color::Bytes(250, 152, 102),
    pt::Color::Bytes(237, 120, 153), pt::Color::Bytes(190, 115, 217),
    pt::Color::Bytes(128, 128, 242), kSkyBlue,
    pt::Color::Bytes(90, 217, 190)};

}  // namespace palette

}  // namespace ptable
