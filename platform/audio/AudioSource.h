// An audio source: plays one clip through the mixer. Stop keeps the position,
// so a Play after it resumes where the sound was; rewinding is SetTime(0).
// A clip that plays to its end stops by itself and rewinds to 0.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace pt {

class AudioVoice;

class AudioSource : public Component {
    PT_COMPONENT(AudioSource)
  public:
    AudioSource();
    // A clone gets its own voice with the same clip, stopped at 0.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    AudioClipPtr Clip() const;
    // Stops and rewinds.
    void SetClip(AudioClipPtr clip);
    // From the held position; does nothing without a clip that is ready to play.
    void Play();
    void Stop();
    bool IsPlaying() const;
    // Seconds into the clip.
    float Time() const;
    void SetTime(float seconds);

    void Describe(nlohmann::json& out) const override;

  private:
    std::shared_ptr<AudioVoice> voice_;
};

}  // namespace pt
