// Audio clips: sound decoded into memory as float samples. A clip made from
// downloaded bytes is decoded on a worker thread and is not ready to play
// until that has finished; everything else is ready when it is made.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace pt {

enum class AudioLoadState { Loading, Loaded, Failed };
const char* AudioLoadStateName(AudioLoadState state);

// Decoded sound: interleaved float samples in -1..1.
struct AudioData {
    int channels = 0;
    int sampleRate = 0;
    std::vector<float> samples;
    long long Frames() const {
        return channels > 0 ? static_cast<long long>(samples.size()) / channels : 0;
    }
};

class AudioClip {
  public:
    // A clip whose samples arrive later, through Finish or Fail.
    explicit AudioClip(std::string name);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // Ready at once.
    static std::shared_ptr<AudioClip> FromData(std::string name, AudioData data);
    // Decodes a WAV, OGG Vorbis or MP3 file; null, with `error` set, when it cannot.
    static std::shared_ptr<AudioClip> FromFile(const std::string& path, std::string name,
                                               std::string& error);
    // Loading at once; a worker thread decodes `bytes` and the clip turns
    // Loaded or Failed. The caller keeps nothing alive: the worker holds both.
    // Only the header is read here, so the length is known while loading.
    static std::shared_ptr<AudioClip> DecodeInBackground(std::string name,
                                                         std::shared_ptr<const std::string> bytes);
    // A clip that will never play (a download that brought nothing).
    static std::shared_ptr<AudioClip> Broken(std::string name, std::string error);

    const std::string& Name() const { return name_; }
    AudioLoadState LoadState() const { return state_.load(std::memory_order_acquire); }
    bool IsReadyToPlay() const { return LoadState() == AudioLoadState::Loaded; }
    // Seconds; while loading, what the header promised (0 when unknown).
    float Length() const;
    int Channels() const;
    int SampleRate() const;
    long long Frames() const;
    // The samples; only valid while IsReadyToPlay().
    const float* Samples() const;
    // Why the clip failed; empty otherwise.
    std::string Error() const;
    // Blocks until the clip is no longer loading, at most `timeoutSeconds`;
    // true when it settled. For tools and tests, never for the frame loop.
    bool WaitUntilSettled(double timeoutSeconds) const;

    // Completes a Loading clip (any thread). Later calls are ignored.
    void Finish(AudioData data);
    void Fail(std::string error);

  private:
    std::string name_;
    std::atomic<AudioLoadState> state_{AudioLoadState::Loading};
    float expectedLength_ = 0;  // set before the clip is shared
    AudioData data_;            // written once, before state_ turns Loaded
    mutable std::mutex mutex_;
    mutable std::condition_variable settled_;
    std::string error_;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace pt
