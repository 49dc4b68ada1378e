// The mixer: every playing voice summed into float stereo at a fixed output
// rate, resampled from each clip's own rate. In a window the SDL audio
// device's callback pulls it; headless, AudioSystem advances it by game time,
// so positions are exact sample counts either way.
//
// A voice is the mixer-side state of one AudioSource. The audio thread only
// ever sees voices and clips, never scene objects; both sides meet under the
// mixer's lock.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioFile.h"

namespace pt {

class AudioMixer;

class AudioVoice {
  public:
    explicit AudioVoice(AudioMixer& mixer) : mixer_(mixer) {}

    // A new clip stops the voice and rewinds it.
    void SetClip(AudioClipPtr clip);
    AudioClipPtr Clip() const;
    // Starts from the held position; nothing happens without a ready clip.
    void Play();
    // Stops and keeps the position, so Play resumes there.
    void Stop();
    bool IsPlaying() const;
    // Position in seconds of the clip.
    float Time() const;
    // Clamped to the clip; a value equal to Time() keeps the exact position.
    void SetTime(float seconds);

  private:
    friend class AudioMixer;
    float TimeLocked() const;
    AudioMixer& mixer_;
    AudioClipPtr clip_;
    bool playing_ = false;
    // Position in clip frames times the output rate, so stepping by the clip
    // rate per output frame is exact integer arithmetic.
    long long cursor_ = 0;
};

class AudioMixer {
  public:
    static constexpr int kOutputRate = 48000;
    static constexpr int kOutputChannels = 2;

    // The process's mixer, shared by the device callback and every source.
    static AudioMixer& Main();

    std::shared_ptr<AudioVoice> CreateVoice();
    void RemoveVoice(const AudioVoice* voice);
    size_t VoiceCount() const;

    // Mixes `frames` stereo frames into `out` (overwritten), advancing every
    // playing voice; `out` may be null to advance without producing sound.
    // A voice that reaches its clip's end stops and rewinds to 0. Over the
    // part of its clip not decoded yet a voice is silent: the device holds
    // its position there, on game time it keeps to the clock. It waits for
    // the decoder only over a clip's opening (AudioClip::WaitForOpening),
    // which the worker decodes first thing.
    void Render(float* out, long long frames);
    long long RenderedFrames() const;

    // Headless: everything rendered from now on goes into a WAV file as well.
    bool StartRecording(const std::string& path, std::string& error);
    // Finishes the file; returns the frames it holds.
    long long StopRecording();
    bool IsRecording() const;

    // True while the SDL device pulls the mixer (AudioSystem then leaves it alone).
    bool DevicePulls() const;
    void SetDevicePulls(bool pulls);

  private:
    friend class AudioVoice;
    void MixVoice(AudioVoice& v, float* out, long long frames);

    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<AudioVoice>> voices_;
    long long rendered_ = 0;
    bool devicePulls_ = false;
    AudioFileWriter recorder_;
    long long recordedFrames_ = 0;
    std::vector<float> scratch_;
};

}  // namespace pt
