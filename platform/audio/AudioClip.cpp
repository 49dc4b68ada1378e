#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>
#include <exception>
#include <new>
#include <thread>

#include "platform/audio/AudioFile.h"
#include "platform/core/Log.h"

namespace pt {

namespace {

// Below this a clip is decoded at once: it is quick, and not worth a job.
constexpr double kProgressiveSeconds = 1.0;
// The opening of a long clip, which the worker decodes ahead of any other job
// and the mixer waits for: far more than the worker needs to get ahead of
// playback.
constexpr double kFirstPartSeconds = 0.25;
// A sound whose header gives no exact length is decoded at once up to here
// (a few milliseconds of work), so short ones get their true length.
constexpr double kUnknownLengthAtOnceSeconds = 8.0;
// Frames one slice of the worker decodes before it turns to the next clip.
constexpr long long kWorkerChunkFrames = 8192;
// Whether a long clip's opening goes to the worker. Not in the browser: there
// the worker's file reads are carried out by the main thread, which would
// then have to block for the opening, and blocking it is what the page must
// never do.
#ifdef __EMSCRIPTEN__
constexpr bool kOpeningOnWorker = false;
#else
constexpr bool kOpeningOnWorker = true;
#endif

}  // namespace

// One clip's decode on the worker, a slice at a time. It holds the clip
// weakly: a clip nobody plays any more is dropped at its next slice.
struct ClipDecode {
    std::weak_ptr<AudioClip> clip;
    std::string name;
    std::shared_ptr<const std::string> bytes;    // a download, opened on the first slice
    std::string path;                            // or a file that arrived, the same way
    std::unique_ptr<AudioStreamDecoder> stream;  // open from then on
    bool loading = false;  // a download: the clip turns Loaded only at the end
    // A file that arrived turns Loaded once this much is decoded, as a long
    // clip from a file does (0: at the end, as a download).
    long long readyAt = 0;
    // A long clip from a file: the frames at its start that the mixer may be
    // waiting for. They go before every other job, held or not.
    long long opening = 0;
    long long done = 0;

    bool InOpening() const { return done < opening; }

    void LogDropped() const {
        Log::Write("[audio] stopped decoding '" + name + "': nothing plays it any more");
    }

    // Decodes one slice; false once the job is over.
    bool Step() {
        const std::shared_ptr<AudioClip> c = clip.lock();
        if (!c) {
            LogDropped();
            return false;
        }
        if (!stream) return Open(*c);
        std::string why;
        long long room = 0;
        float* at = c->WritableFrames(done, room);
        long long got = 0;
        if (done >= c->capacity_) {
            // A known length is all there is; at the bounds, a frame more
            // is asked for only to learn whether the sound goes on.
            float probe[kMaxClipChannels];
            if (!c->exact_) got = stream->Read(probe, 1, why);
            if (got > 0) return Stop(*c, "the sound goes on past its bounds");
        } else {
            if (!at) return Stop(*c, "not enough memory for the decoded sound");
            // No more of the opening than it holds: while held, the worker
            // does nothing else.
            got = stream->Read(
                at,
                InOpening() ? std::min(opening - done, room) : std::min(kWorkerChunkFrames, room),
                why);
        }
        if (got < 0) return Stop(*c, why);
        if (got == 0) {
            if (loading)
                c->Publish(done);
            else if (done == 0)
                return Stop(*c, "the sound holds no samples");
            else
                c->EndDecode(done, "");
            return false;
        }
        done += got;
        if (loading && readyAt > 0 && done >= readyAt && done < c->capacity_) {
            c->PublishPart(c->capacity_, done);
            loading = false;
        } else if (!loading) {
            c->Decoded(done);
        }
        return true;
    }

    bool Open(AudioClip& c) {
        std::string error;
        stream = path.empty() ? AudioStreamDecoder::Open(bytes, "", error)
                              : AudioStreamDecoder::OpenFile(path, error);
        bytes.reset();
        if (!stream) {
            c.Fail(error);
            return false;
        }
        const long long exact = stream->ExactFrames();
        c.LayOut(stream->Channels(), stream->SampleRate(),
                 exact > 0 ? exact : MaxClipFrames(stream->SampleRate()), exact > 0);
        if (!path.empty() && exact > 0)
            readyAt = std::llround(kFirstPartSeconds * stream->SampleRate());
        return true;
    }

    bool Stop(AudioClip& c, const std::string& why) {
        if (loading) {
            c.Fail(why);
        } else {
            char seconds[32];
            std::snprintf(seconds, sizeof seconds, "%.2f",
                          static_cast<double>(done) / c.SampleRate());
            Log::Write("[audio] '" + name + "' ends after " + seconds + " s: " + why);
            c.EndDecode(done, why);
        }
        return false;
    }
};

namespace {

// One thread decodes downloaded clips and the rest of long ones, so a burst
// of them never competes with the frame loop for more than one core. Jobs
// take turns a slice at a time.
class DecodeWorker {
  public:
    static DecodeWorker& Get() {
        static DecodeWorker worker;
        started_.store(true, std::memory_order_release);
        return worker;
    }
    static bool Started() { return started_.load(std::memory_order_acquire); }
    void Push(std::unique_ptr<ClipDecode> job) {
        {
            std::lock_guard lock(mutex_);
            // Started by the first clip, not by the hold set at the program's
            // start: in a page a thread is costly to start, and the first
            // frame would wait for it. Natively the program then stays
            // single-threaded while it opens its window, so the C library
            // skips the locks of every stdio and heap call there (the X input
            // method's compose table is read a character at a time).
            if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
            if (job->InOpening())
                openings_.push_back(std::move(job));
            else
                jobs_.push_back(std::move(job));
        }
        wake_.notify_one();
    }
    void Hold(bool hold) {
        {
            std::lock_guard lock(mutex_);
            held_ = hold;
        }
        wake_.notify_one();
    }
    ~DecodeWorker() { Stop(); }
    // The jobs left are dropped, and the thread ends. A job whose clip nothing
    // holds any more logs the note its next slice would have written, so the
    // log's last lines do not depend on whether the worker woke before the stop.
    void Stop() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        if (thread_.joinable()) thread_.join();
    }

  private:
    DecodeWorker() = default;
    void Loop() {
        for (;;) {
            std::unique_ptr<ClipDecode> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] {
                    return stop_ || !openings_.empty() || (!held_ && !jobs_.empty());
                });
                if (stop_) {
                    DropLeft(lock);
                    return;
                }
                auto& from = openings_.empty() ? jobs_ : openings_;
                job = std::move(from.front());
                from.pop_front();
            }
            if (Run(*job)) {
                std::lock_guard lock(mutex_);
                // An opening is finished before anything else is started.
                if (job->InOpening())
                    openings_.push_front(std::move(job));
                else
                    jobs_.push_back(std::move(job));
            }
        }
    }
    // In the order the worker would have taken them; held jobs it would not
    // have taken at all.
    void DropLeft(std::unique_lock<std::mutex>& lock) {
        std::deque<std::unique_ptr<ClipDecode>> left = std::move(openings_);
        if (!held_)
            for (auto& job : jobs_) left.push_back(std::move(job));
        openings_.clear();
        jobs_.clear();
        lock.unlock();
        for (const auto& job : left)
            if (job->clip.expired()) job->LogDropped();
    }
    // Nothing may leave the worker: an exception here would end the program
    // for the sake of one sound.
    static bool Run(ClipDecode& job) {
        std::string why;
        try {
            return job.Step();
        } catch (const std::exception& e) {
            why = std::string("decoding failed: ") + e.what();
        } catch (...) {
            why = "decoding failed";
        }
        if (auto c = job.clip.lock()) job.Stop(*c, why);
        return false;
    }
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::unique_ptr<ClipDecode>> openings_;
    std::deque<std::unique_ptr<ClipDecode>> jobs_;
    bool stop_ = false;
    bool held_ = false;
    std::thread thread_;
    static inline std::atomic<bool> started_{false};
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

void AudioClip::LayOut(int channels, int rate, long long capacity, bool exact) {
    channels_ = channels;
    sampleRate_ = rate;
    capacity_ = capacity;
    exact_ = exact;
    blocks_.clear();
    blocks_.resize(static_cast<size_t>((capacity + kBlockFrames - 1) / kBlockFrames));
}

float* AudioClip::WritableFrames(long long at, long long& room) {
    room = 0;
    const auto index = static_cast<size_t>(at / kBlockFrames);
    if (at >= capacity_ || index >= blocks_.size()) return nullptr;
    const long long blockStart = static_cast<long long>(index) * kBlockFrames;
    const long long blockFrames =
        exact_ ? std::min(kBlockFrames, capacity_ - blockStart) : kBlockFrames;
    if (!blocks_[index]) {
        try {
            blocks_[index].reset(new float[static_cast<size_t>(blockFrames * channels_)]);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }
    room = blockStart + blockFrames - at;
    return blocks_[index].get() + (at - blockStart) * channels_;
}

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::string& path, std::string name,
                                               std::string& error) {
    std::unique_ptr<AudioStreamDecoder> decoder = AudioStreamDecoder::OpenFile(path, error);
    if (!decoder) return nullptr;
    const int channels = decoder->Channels();
    const int rate = decoder->SampleRate();
    const long long exact = decoder->ExactFrames();
    // How much is decoded here, before the clip is handed out.
    const long long atOnce = exact > 0
                                 ? (static_cast<double>(exact) < kProgressiveSeconds * rate
                                        ? exact
                                        : std::min(exact, std::llround(kFirstPartSeconds * rate)))
                                 : std::llround(kUnknownLengthAtOnceSeconds * rate);

    auto clip = std::make_shared<AudioClip>(name);
    clip->LayOut(channels, rate, exact > 0 ? exact : MaxClipFrames(rate), exact > 0);
    // The rest goes to the worker, from `done` on (with `opening` frames of
    // it promised first).
    auto decodeRest = [&](long long done, long long opening) {
        auto job = std::make_unique<ClipDecode>();
        job->clip = clip;
        job->name = std::move(name);
        job->stream = std::move(decoder);
        job->done = done;
        job->opening = opening;
        DecodeWorker::Get().Push(std::move(job));
        return clip;
    };
    if (kOpeningOnWorker && exact > 0 && atOnce < exact) {
        // Ready on the header's word: decoding even the opening here would
        // hold up the frame that asked for the clip.
        clip->opening_ = atOnce;
        clip->frames_.store(exact);
        clip->decoding_.store(true);
        clip->state_.store(AudioLoadState::Loaded, std::memory_order_release);
        return decodeRest(0, atOnce);
    }
    long long at = 0;
    // One frame past what is decoded here tells a short sound of unknown
    // length from a long one.
    const long long want = exact > 0 ? atOnce : atOnce + 1;
    while (at < want) {
        long long room = 0;
        float* to = clip->WritableFrames(at, room);
        if (!to) {
            error = "not enough memory for the decoded sound (" + path + ")";
            return nullptr;
        }
        const long long got = decoder->Read(to, std::min(room, want - at), error);
        if (got < 0) return nullptr;
        if (got == 0) break;
        at += got;
    }
    if (at == 0) {
        clip->Fail("the sound holds no samples");
        return clip;
    }
    // Ended here: a short clip after all, whatever its header said.
    const bool ended = at < want;
    const bool rest = !ended && (exact > 0 ? at < exact : true);
    const long long frames =
        rest ? (exact > 0 ? exact : std::max(decoder->EstimatedFrames(), at)) : at;
    clip->frames_.store(frames);
    clip->decoded_.store(at);
    clip->decoding_.store(rest);
    clip->state_.store(AudioLoadState::Loaded, std::memory_order_release);
    if (!rest) return clip;
    return decodeRest(at, 0);
}

std::shared_ptr<AudioClip> AudioClip::DecodeInBackground(std::string name,
                                                         std::shared_ptr<const std::string> bytes) {
    auto clip = std::make_shared<AudioClip>(name);
    // The slider needs the length as soon as the clip is set, before decoding ends.
    double seconds = 0;
    std::string probeError;
    if (bytes && ProbeAudioBytes(*bytes, seconds, probeError))
        clip->expectedLength_ = static_cast<float>(seconds);
    if (!bytes) {
        clip->Fail("no data");
        return clip;
    }
    auto job = std::make_unique<ClipDecode>();
    job->clip = clip;
    job->name = std::move(name);
    job->bytes = std::move(bytes);
    job->loading = true;
    DecodeWorker::Get().Push(std::move(job));
    return clip;
}

void AudioClip::DecodeArrivedFile(const std::shared_ptr<AudioClip>& clip, std::string path) {
    auto job = std::make_unique<ClipDecode>();
    job->clip = clip;
    job->name = clip->Name();
    job->path = std::move(path);
    job->loading = true;
    DecodeWorker::Get().Push(std::move(job));
}

void AudioClip::HoldBackgroundDecoding(bool hold) {
    DecodeWorker::Get().Hold(hold);
}

void AudioClip::StopBackgroundDecoding() {
    // A program that never had a clip decoded has no worker to stop.
    if (DecodeWorker::Started()) DecodeWorker::Get().Stop();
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
        const long long frames = data.Frames();
        if (frames <= 0 || data.sampleRate <= 0) {
            error_ = "the sound holds no samples";
            state_.store(AudioLoadState::Failed, std::memory_order_release);
        } else {
            LayOut(data.channels, data.sampleRate, frames, true);
            for (long long at = 0; at < frames;) {
                long long room = 0;
                float* to = WritableFrames(at, room);
                if (!to) throw std::bad_alloc();
                std::copy_n(data.samples.begin() + at * channels_, room * channels_, to);
                at += room;
            }
            frames_.store(frames);
            decoded_.store(frames);
            state_.store(AudioLoadState::Loaded, std::memory_order_release);
        }
    }
    settled_.notify_all();
}

// The end of a download's decode: everything is there at once.
void AudioClip::Publish(long long frames) {
    if (frames <= 0) {
        Fail("the sound holds no samples");
        return;
    }
    {
        std::lock_guard lock(mutex_);
        if (LoadState() != AudioLoadState::Loading) return;
        frames_.store(frames);
        decoded_.store(frames);
        state_.store(AudioLoadState::Loaded, std::memory_order_release);
    }
    settled_.notify_all();
}

// A clip that plays while the rest of its known length decodes.
void AudioClip::PublishPart(long long frames, long long decoded) {
    {
        std::lock_guard lock(mutex_);
        if (LoadState() != AudioLoadState::Loading) return;
        frames_.store(frames);
        decoded_.store(decoded);
        decoding_.store(true);
        state_.store(AudioLoadState::Loaded, std::memory_order_release);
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
        frames_.store(frames);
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

const float* AudioClip::FrameSamples(long long frame) const {
    if (!IsReadyToPlay() || frame < 0 || frame >= decoded_.load()) return nullptr;
    return blocks_[static_cast<size_t>(frame / kBlockFrames)].get() +
           (frame % kBlockFrames) * channels_;
}

std::vector<float> AudioClip::CopySamples() const {
    std::vector<float> out;
    const long long frames = DecodedFrames();
    out.reserve(static_cast<size_t>(frames * Channels()));
    for (long long f = 0; f < frames; f += kBlockFrames) {
        const long long n = std::min(kBlockFrames, frames - f);
        const float* block = FrameSamples(f);
        out.insert(out.end(), block, block + n * channels_);
    }
    return out;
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

void AudioClip::WaitForOpening(long long first, long long end) const {
    if (first >= opening_) return;
    const long long want = std::min(end, opening_);
    const auto there = [&] { return decoded_.load() >= want || !decoding_.load(); };
    if (there()) return;
    std::unique_lock lock(mutex_);
    settled_.wait(lock, there);
}

long long AudioClip::WaitForFrames(long long frames) const {
    std::unique_lock lock(mutex_);
    settled_.wait(lock, [&] { return decoded_.load() >= frames || !decoding_.load(); });
    return decoded_.load();
}

}  // namespace pt
