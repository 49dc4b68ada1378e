// The drawing code both backends share: the 3D scene of the first shown
// camera (meshes and 3D texts, farthest first), then every canvas in
// drawing order.
#pragma once

#include <memory>

#include "platform/core/Math.h"
#include "platform/render/Backends.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace pt {

class Scene;

class SceneRenderer {
  public:
    // `surface`: the XRGB surface a software renderer draws into, when there is
    // one; plain fills then go straight into it (see SurfaceFill.h), in
    // `bands` bands of rows at once (0: as many as the frame's work pays for).
    explicit SceneRenderer(SDL_Renderer* renderer, SDL_Surface* surface = nullptr, int bands = 0);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // The surface the software renderer now draws into (a window's pixels
    // change with its size); the next frame is drawn whole into it.
    void UseSurface(SDL_Surface* surface);

    // Lays the interface out for `size` (pixels) and draws one whole frame
    // into the renderer's current target.
    void Draw(Scene& scene, Vec2 size);
    RenderStats Stats() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pt
