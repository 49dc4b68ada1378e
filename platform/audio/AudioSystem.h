// Joins the frame loop for sound. Headless there is no device pulling the
// mixer, so each frame advances it by the game time that passed; positions
// in tests and automation are then exact whatever the wall clock does. With
// the SDL device open the device callback pulls instead and this does nothing.
#pragma once

#include "platform/core/Engine.h"

namespace pt {

class AudioSystem : public EngineSystem {
  public:
    // Runs before the start hooks, so sources read this frame's position.
    void BeginFrame(Engine& engine, Scene& scene) override;

  private:
    long long lastFrame_ = -1;  // output frame of the game time last seen
};

}  // namespace pt
