// The Bohr model's geometry: where the rings, their electrons and the count
// key go, as numbers and plain functions, shared by the scene that builds the
// model and the framing that keeps it in view.
//
// The rings lie nearly flat, in the ring holder's x-z plane about the
// nucleus, and the camera looks down on them from above, so every ring reads
// as a wide ellipse round the nucleus and none ever turns edge-on while the
// rings spin in their own planes.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "app/atom/ElementTables.h"
#include "platform/core/Math.h"

namespace ptable {

inline constexpr int kRingCount = 7;
// Electron objects per ring: the shells of the fullest element.
inline const std::array<std::int32_t, kShellCount>& RingCapacity() {
    return kElectronShells.back();
}

inline constexpr float kFirstRingRadius = 0.85f;
inline constexpr float kRingSpacing = 0.46f;
inline constexpr float kRingTube = 0.024f;
inline constexpr float kElectronRadius = 0.1f;

// How steeply the camera looks down on the flat rings: steep enough that the
// innermost ellipse clears the nucleus, shallow enough that the model stays
// wide rather than tall.
inline constexpr float kCameraElevationDegrees = 42;
// A longer lens than the usual 60 degrees: the model sits off the window's
// centre, and a wide lens would skew its ellipses there.
inline constexpr float kCameraFieldOfView = 36;

// Each ring leans out of the flat plane by its own small angle, towards its
// own side (golden-angle steps), so no two rings share a plane and the model
// does not look machined. While a ring turns about the vertical its lean
// sweeps round with it; the leans fall off outwards because neighbouring outer
// rings are relatively closer, so even when two neighbours lean opposite ways
// towards and away from the camera their ellipses keep apart.
inline constexpr std::array<float, kRingCount> kTiltDegrees = {5.0f, 4.2f, 3.5f, 2.8f,
                                                               2.2f, 1.7f, 1.3f};
inline constexpr float kTiltSideStepDegrees = 137.5f;
// Where electron 1 of each ring sits, in turns, so the rings' first
// electrons do not line up on one spoke.
inline constexpr std::array<float, kRingCount> kStartTurn = {0.0f,  0.125f, 0.31f, 0.07f,
                                                             0.22f, 0.4f,   0.16f};

// The three 3D counts form a colour key left of the model: each number beside
// a ball of its particle's colour. The key is laid out in its own units; the
// framing places it at the left of the model's screen room and sizes it so
// that one unit is kCountsUnit canvas units there, whatever the zoom.
inline constexpr float kCountsUnit = 80;
inline constexpr float kCountsRowPitch = 0.65f;
inline constexpr float kCountsTextSize = 0.42f;
inline constexpr float kCountsBallRadius = 0.14f;
inline constexpr float kCountsKeyX = -0.5f;
inline constexpr float kCountsTextX = 0.25f;
// Room for a three-digit count round its centre.
inline constexpr float kCountsTextHalfWidth = 0.42f;
// The key's width, from the left edge of its balls, and its gap to the model.
inline constexpr float kCountsLeft = kCountsKeyX - kCountsBallRadius;
inline constexpr float kCountsWidth = kCountsTextX + kCountsTextHalfWidth - kCountsLeft;
inline constexpr float kCountsGap = 0.3f;

// Radius of ring k (1 to 7).
float RingRadius(int k);

// Slot order for `count` evenly spaced places on a ring such that every
// prefix of the order is spread round the whole ring: each next electron goes
// into the middle of the longest run of free slots (ties: the run farthest
// from the slot taken last). Long runs are split before short ones are
// filled, so the free slots never clump, and the full ring is exactly even.
std::vector<int> SpreadOrder(int count);

// A torus mesh lies in its local x-y plane about the z axis, so electrons go
// in that plane too; RingPose lays that plane down flat.
pt::Vec3 RingPoint(float radius, float turns);

// Ring s's (0 to 6) place in the holder: its plane laid flat (the torus axis
// turned from z to up), then leaned by the ring's own small angle about a
// level axis pointing to the ring's own side.
pt::Quat RingPose(std::size_t s);

// Points round the model, relative to its centre in its default place
// (holder unturned), that the framing keeps in view when the outermost shown
// ring reaches `reach`: that reach all round, raised and lowered by the
// largest lean.
std::vector<pt::Vec3> ModelOutline(float reach);

}  // namespace ptable
