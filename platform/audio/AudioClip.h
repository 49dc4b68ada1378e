// Audio clips: sound decoded into memory as float samples. A clip made from
// downloaded bytes is decoded on a worker thread and is not ready to play
// until that has finished; everything else is ready when it is made. A long
// clip from a file is ready once its header is read: its opening and then
// the rest are decoded on the same worker, and DecodedFrames() says how far
// it may be read.
//
// Samples live in blocks of a fixed size whose table is laid out before the
// clip is shared, so the worker adds blocks while the mixer reads the ones
// before them and nothing already decoded ever moves. The worker decodes its
// clips a slice at a time in turn, so a long decode never holds up a short
// one queued behind it, and it holds them weakly: a clip nobody plays any
// more is not decoded further.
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
    // Decodes a WAV, OGG Vorbis or MP3 file, within the bounds of
    // AudioFile.h; null, with `error` set, when it cannot. A clip of a second
    // or more whose header gives its exact length returns ready as soon as
    // its header is read: the worker decodes its first quarter second ahead
    // of any other job, and the mixer waits for those samples should it get
    // there first (see WaitForOpening); in the browser that quarter second is
    // decoded here, before the clip returns. One whose header cannot say returns
    // once its first seconds are decoded, with the header's estimate for its
    // length until the end is found. The rest follows on the worker; should
    // it fail, the clip ends where decoding stopped, and the reason is logged.
    static std::shared_ptr<AudioClip> FromFile(const std::string& path, std::string name,
                                               std::string& error);
    // Loading at once; a worker thread decodes `bytes` and the clip turns
    // Loaded or Failed. The caller keeps nothing alive: the worker holds both.
    // Only the header is read here, so the length is known while loading.
    static std::shared_ptr<AudioClip> DecodeInBackground(std::string name,
                                                         std::shared_ptr<const std::string> bytes);
    // The file at `path` (arrived since the clip was handed out Loading, see
    // LoadAudioClip) is decoded on the worker. The clip turns Failed, or
    // Loaded: once its first quarter second is decoded when the header gives
    // its exact length (the rest follows as for a long clip from a file),
    // else once all of it is, as a download.
    static void DecodeArrivedFile(const std::shared_ptr<AudioClip>& clip, std::string path);
    // A clip that will never play (a download that brought nothing).
    static std::shared_ptr<AudioClip> Broken(std::string name, std::string error);
    // While held, the worker takes no job but the opening of a clip from a
    // file (which the mixer may be waiting for): the rest queue and then run
    // in order. The program holds it until its first frame is shown, so that
    // frame does not wait on the decode of the rest of the first narration clip.
    static void HoldBackgroundDecoding(bool hold);
    // At the program's end: the worker's jobs are dropped, a note logged for
    // each whose clip nothing holds any more, and its thread ended. Nothing
    // may be decoded in the background after it.
    static void StopBackgroundDecoding();

    const std::string& Name() const { return name_; }
    AudioLoadState LoadState() const { return state_.load(std::memory_order_acquire); }
    bool IsReadyToPlay() const { return LoadState() == AudioLoadState::Loaded; }
    // Seconds; while loading, what the header promised (0 when unknown).
    float Length() const;
    int Channels() const;
    int SampleRate() const;
    // The whole clip's frames, decoded or not. While the rest decodes, what
    // the header promised; when it ends, what there was.
    long long Frames() const;
    // The frames of Samples() that may be read now (all once decoding ends).
    long long DecodedFrames() const;
    // False while the rest of a ready clip is still being decoded.
    bool IsFullyDecoded() const;
    // The Channels() samples of one frame; only while IsReadyToPlay(), and
    // only for a frame below DecodedFrames().
    const float* FrameSamples(long long frame) const;
    // The decoded samples so far, interleaved, as one copy (tools and tests).
    std::vector<float> CopySamples() const;
    // Why the clip failed, or why its decode stopped early; empty otherwise.
    std::string Error() const;
    // Blocks until the clip is no longer loading, at most `timeoutSeconds`;
    // true when it settled. For tools and tests, never for the frame loop.
    bool WaitUntilSettled(double timeoutSeconds) const;
    // Blocks until `frames` frames are decoded or decoding has ended, and
    // returns DecodedFrames(). For tools and tests, never for the frame loop.
    long long WaitForFrames(long long frames) const;
    // The frames at the start that FromFile left to the worker (0 when it
    // decoded them itself). The worker decodes them before anything else.
    long long OpeningFrames() const { return opening_; }
    // For the mixer about to read frames from `first` up to `end`: when that
    // reaches into the opening, blocks until the opening is decoded as far
    // as `end` (or decoding has ended), so the start of a sound is never
    // played as silence. A wait of a moment at most; returns at once otherwise.
    void WaitForOpening(long long first, long long end) const;

    // Completes a Loading clip (any thread). Later calls are ignored.
    void Finish(AudioData data);
    void Fail(std::string error);

    // Frames a sample block holds.
    static constexpr long long kBlockFrames = 16384;

  private:
    friend struct ClipDecode;
    // Lays out the block table for at most `capacity` frames; `exact` when
    // that is the clip's known length, so the last block is cut to fit.
    void LayOut(int channels, int rate, long long capacity, bool exact);
    // Where frame `at` is written, and how many frames fit from there on in
    // its block (0 past the table). Allocates the block on first use.
    float* WritableFrames(long long at, long long& room);
    void Decoded(long long frames);
    void EndDecode(long long frames, std::string error);
    void Publish(long long frames);
    void PublishPart(long long frames, long long decoded);

    std::string name_;
    std::atomic<AudioLoadState> state_{AudioLoadState::Loading};
    float expectedLength_ = 0;  // set before the clip is shared
    long long opening_ = 0;     // likewise
    // Written before state_ turns Loaded. The table keeps its size from then
    // on; only the worker adds blocks, past DecodedFrames().
    int channels_ = 0;
    int sampleRate_ = 0;
    long long capacity_ = 0;
    bool exact_ = false;
    std::vector<std::unique_ptr<float[]>> blocks_;
    std::atomic<long long> frames_{0};
    std::atomic<long long> decoded_{0};
    std::atomic<bool> decoding_{false};
    mutable std::mutex mutex_;
    mutable std::condition_variable settled_;
    std::string error_;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace pt
