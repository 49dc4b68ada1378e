#include "platform/audio/AudioSystem.h"

#include <cmath>

#include "platform/audio/AudioMixer.h"

namespace pt {

void AudioSystem::BeginFrame(Engine& engine, Scene&) {
    AudioMixer& mixer = AudioMixer::Main();
    // Whole output frames from the engine's clock, not a sum of per-frame
    // deltas, so no rounding builds up over a long run.
    long long now = std::llround(engine.Time() * AudioMixer::kOutputRate);
    if (mixer.DevicePulls() || lastFrame_ < 0 || now < lastFrame_) {
        lastFrame_ = now;
        return;
    }
    mixer.Render(nullptr, now - lastFrame_);
    lastFrame_ = now;
}

}  // namespace pt
