#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <exception>
#include <functional>
#include <thread>

#include "platform/audio/AudioFile.h"

namespace pt {

namespace {

// Below this a clip is decoded at once: it is quick, and not worth a job.
constexpr double kProgressiveSeconds = 1.0;
// What a long clip has decoded before it is handed out: far more than the
// worker needs to get ahead of playback.
constexpr double kFirstPartSeconds = 0.25;
// Frames the worker decodes between two publications of its progress.
constexpr long long kWorkerChunkFrames = 8192;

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
    std::unique_ptr<AudioStreamDecoder> decoder = AudioStreamDecoder::OpenFile(path, error);
    if (!decoder) return nullptr;
    const int channels = decoder->Channels();
    const int rate = decoder->SampleRate();
    const long long frames = decoder->ExactFrames();
    if (static_cast<double>(frames) < kProgressiveSeconds * rate) {
        AudioData data;
        if (!decoder->ReadRest(data, error)) return nullptr;
        return FromData(std::move(name), std::move(data));
    }

    auto clip = std::make_shared<AudioClip>(std::move(name));
    try {
        // The header's count, already capped to what the bytes can hold, sizes
        // the samples once: the mixer reads them while the worker writes.
        clip->samples_.resize(static_cast<size_t>(frames * channels));
    } catch (const std::bad_alloc&) {
        error = "not enough memory for the decoded sound (" + path + ")";
        return nullptr;
    } catch (const std::length_error&) {
        error = "the decoded sound is too long to hold (" + path + ")";
        return nullptr;
    }
    const long long first = std::min(frames, std::llround(kFirstPartSeconds * rate));
    long long at = 0;
    while (at < first) {
        const long long got =
            decoder->Read(clip->samples_.data() + at * channels, first - at, error);
        if (got < 0) return nullptr;
        if (got == 0) break;
        at += got;
    }
    if (at < first) {
        // The stream ended well before its header said: a short clip after all.
        clip->samples_.resize(static_cast<size_t>(at * channels));
        clip->samples_.shrink_to_fit();
    }
    if (at == 0) {
        clip->Fail("the sound holds no samples");
        return clip;
    }
    clip->channels_ = channels;
    clip->sampleRate_ = rate;
    clip->frames_.store(at < first ? at : frames);
    clip->decoded_.store(at);
    clip->decoding_.store(at == first && at < frames);
    const bool rest = clip->decoding_.load();
    clip->state_.store(AudioLoadState::Loaded, std::memory_order_release);
    if (!rest) return clip;

    // The job holds the clip weakly: a clip nobody plays any more (the next
    // tap replaced it) is not decoded to its end.
    std::weak_ptr<AudioClip> weak = clip;
    std::shared_ptr<AudioStreamDecoder> stream = std::move(decoder);
    DecodeWorker::Get().Push([weak, stream, channels] {
        try {
            for (;;) {
                const std::shared_ptr<AudioClip> c = weak.lock();
                if (!c) return;
                // Only this job moves these two once the clip is out.
                const long long done = c->decoded_.load();
                const long long total = c->frames_.load();
                if (done >= total) {
                    c->EndDecode(done, "");
                    return;
                }
                std::string why;
                const long long got = stream->Read(c->samples_.data() + done * channels,
                                                   std::min(kWorkerChunkFrames, total - done), why);
                if (got <= 0) {
                    c->EndDecode(done, why);
                    return;
                }
                c->Decoded(done + got);
            }
        } catch (const std::exception& e) {
            if (auto c = weak.lock()) c->EndDecode(c->decoded_.load(), e.what());
        } catch (...) {
            if (auto c = weak.lock()) c->EndDecode(c->decoded_.load(), "decoding failed");
        }
    });
    return clip;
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
            channels_ = data.channels;
            sampleRate_ = data.sampleRate;
            frames_.store(data.Frames());
            decoded_.store(data.Frames());
            samples_ = std::move(data.samples);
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

// Under the lock, so a WaitForFrames between its test and its sleep cannot
// miss the news.
void AudioClip::Decoded(long long frames) {
    {
        std::lock_guard lock(mutex_);
        decoded_.store(frames);
    }
    settled_.notify_all();
}

void AudioClip::EndDecode(long long frames, std::string error) {
    {
        std::lock_guard lock(mutex_);
        // The length first: whoever sees the decode over sees the length it left.
        if (frames < frames_.load()) frames_.store(frames);
        decoded_.store(frames);
        if (!error.empty()) error_ = std::move(error);
        decoding_.store(false);
    }
    settled_.notify_all();
}

float AudioClip::Length() const {
    if (!IsReadyToPlay()) return LoadState() == AudioLoadState::Loading ? expectedLength_ : 0;
    return static_cast<float>(static_cast<double>(frames_.load()) / sampleRate_);
}

int AudioClip::Channels() const {
    return IsReadyToPlay() ? channels_ : 0;
}

int AudioClip::SampleRate() const {
    return IsReadyToPlay() ? sampleRate_ : 0;
}

long long AudioClip::Frames() const {
    return IsReadyToPlay() ? frames_.load() : 0;
}

long long AudioClip::DecodedFrames() const {
    return IsReadyToPlay() ? decoded_.load() : 0;
}

bool AudioClip::IsFullyDecoded() const {
    return !decoding_.load();
}

const float* AudioClip::Samples() const {
    return IsReadyToPlay() ? samples_.data() : nullptr;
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

long long AudioClip::WaitForFrames(long long frames) const {
    std::unique_lock lock(mutex_);
    settled_.wait(lock, [&] { return decoded_.load() >= frames || !decoding_.load(); });
    return decoded_.load();
}

}  // namespace pt
