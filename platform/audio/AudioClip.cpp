#include "platform/audio/AudioClip.h"

#include <chrono>
#include <deque>
#include <exception>
#include <functional>
#include <thread>

#include "platform/audio/AudioFile.h"

namespace pt {

namespace {

// One thread decodes downloaded clips in turn, so a burst of downloads never
// competes with the frame loop for more than one core.
class DecodeWorker {
  public:
    static DecodeWorker& Get() {
        static DecodeWorker worker;
        return worker;
    }
    void Push(std::function<void()> job) {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
        }
        wake_.notify_one();
    }
    ~DecodeWorker() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        if (thread_.joinable()) thread_.join();
    }

  private:
    DecodeWorker() : thread_([this] { Loop(); }) {}
    void Loop() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
                if (stop_) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            job();
        }
    }
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace

const char* AudioLoadStateName(AudioLoadState state) {
    switch (state) {
        case AudioLoadState::Loading:
            return "Loading";
        case AudioLoadState::Loaded:
            return "Loaded";
        case AudioLoadState::Failed:
            return "Failed";
    }
    return "Failed";
}

AudioClip::AudioClip(std::string name) : name_(std::move(name)) {}

std::shared_ptr<AudioClip> AudioClip::FromData(std::string name, AudioData data) {
    auto clip = std::make_shared<AudioClip>(std::move(name));
    clip->Finish(std::move(data));
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::string& path, std::string name,
                                               std::string& error) {
    AudioData data;
    if (!DecodeAudioFile(path, data, error)) return nullptr;
    return FromData(std::move(name), std::move(data));
}

std::shared_ptr<AudioClip> AudioClip::DecodeInBackground(std::string name,
                                                         std::shared_ptr<const std::string> bytes) {
    auto clip = std::make_shared<AudioClip>(std::move(name));
    // The slider needs the length as soon as the clip is set, before decoding ends.
    double seconds = 0;
    std::string probeError;
    if (bytes && ProbeAudioBytes(*bytes, seconds, probeError))
        clip->expectedLength_ = static_cast<float>(seconds);
    DecodeWorker::Get().Push([clip, bytes = std::move(bytes)] {
        // Nothing may leave the worker: an exception here would end the
        // program for the sake of one downloaded file.
        try {
            AudioData data;
            std::string error;
            if (bytes && DecodeAudioBytes(*bytes, data, error))
                clip->Finish(std::move(data));
            else
                clip->Fail(bytes ? error : "no data");
        } catch (const std::exception& e) {
            clip->Fail(std::string("decoding failed: ") + e.what());
        } catch (...) {
            clip->Fail("decoding failed");
        }
    });
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Broken(std::string name, std::string error) {
    auto clip = std::make_shared<AudioClip>(std::move(name));
    clip->Fail(std::move(error));
    return clip;
}

void AudioClip::Finish(AudioData data) {
    {
        std::lock_guard lock(mutex_);
        if (LoadState() != AudioLoadState::Loading) return;
        if (data.Frames() <= 0 || data.sampleRate <= 0) {
            error_ = "the sound holds no samples";
            state_.store(AudioLoadState::Failed, std::memory_order_release);
        } else {
            data_ = std::move(data);
            state_.store(AudioLoadState::Loaded, std::memory_order_release);
        }
    }
    settled_.notify_all();
}

void AudioClip::Fail(std::string error) {
    {
        std::lock_guard lock(mutex_);
        if (LoadState() != AudioLoadState::Loading) return;
        error_ = std::move(error);
        state_.store(AudioLoadState::Failed, std::memory_order_release);
    }
    settled_.notify_all();
}

float AudioClip::Length() const {
    if (!IsReadyToPlay()) return LoadState() == AudioLoadState::Loading ? expectedLength_ : 0;
    return static_cast<float>(static_cast<double>(data_.Frames()) / data_.sampleRate);
}

int AudioClip::Channels() const {
    return IsReadyToPlay() ? data_.channels : 0;
}

int AudioClip::SampleRate() const {
    return IsReadyToPlay() ? data_.sampleRate : 0;
}

long long AudioClip::Frames() const {
    return IsReadyToPlay() ? data_.Frames() : 0;
}

const float* AudioClip::Samples() const {
    return IsReadyToPlay() ? data_.samples.data() : nullptr;
}

std::string AudioClip::Error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

bool AudioClip::WaitUntilSettled(double timeoutSeconds) const {
    std::unique_lock lock(mutex_);
    return settled_.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                             [this] { return LoadState() != AudioLoadState::Loading; });
}

}  // namespace pt
