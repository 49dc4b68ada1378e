#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace pt {

namespace {
constexpr long long kRate = AudioMixer::kOutputRate;
}  // namespace

// ---------------------------------------------------------------- voice

void AudioVoice::SetClip(AudioClipPtr clip) {
    std::lock_guard lock(mixer_.mutex_);
    clip_ = std::move(clip);
    playing_ = false;
    cursor_ = 0;
}

AudioClipPtr AudioVoice::Clip() const {
    std::lock_guard lock(mixer_.mutex_);
    return clip_;
}

void AudioVoice::Play() {
    std::lock_guard lock(mixer_.mutex_);
    if (!clip_ || !clip_->IsReadyToPlay()) return;
    if (cursor_ >= clip_->Frames() * kRate) cursor_ = 0;
    playing_ = true;
}

void AudioVoice::Stop() {
    std::lock_guard lock(mixer_.mutex_);
    playing_ = false;
}

bool AudioVoice::IsPlaying() const {
    std::lock_guard lock(mixer_.mutex_);
    return playing_;
}

float AudioVoice::TimeLocked() const {
    if (!clip_ || !clip_->IsReadyToPlay()) return 0;
    double frames = static_cast<double>(cursor_) / static_cast<double>(kRate);
    return static_cast<float>(frames / clip_->SampleRate());
}

float AudioVoice::Time() const {
    std::lock_guard lock(mixer_.mutex_);
    return TimeLocked();
}

void AudioVoice::SetTime(float seconds) {
    std::lock_guard lock(mixer_.mutex_);
    if (!clip_ || !clip_->IsReadyToPlay()) return;
    // Writing back what Time() reported must not move the voice: a float
    // round trip would nudge it by a fraction of a sample every frame.
    if (seconds == TimeLocked()) return;
    double rate = static_cast<double>(clip_->SampleRate()) * static_cast<double>(kRate);
    long long end = clip_->Frames() * kRate;
    cursor_ = std::clamp<long long>(std::llround(static_cast<double>(seconds) * rate), 0, end);
}

// ---------------------------------------------------------------- mixer

AudioMixer& AudioMixer::Main() {
    static AudioMixer mixer;
    return mixer;
}

std::shared_ptr<AudioVoice> AudioMixer::CreateVoice() {
    auto v = std::make_shared<AudioVoice>(*this);
    std::lock_guard lock(mutex_);
    voices_.push_back(v);
    return v;
}

void AudioMixer::RemoveVoice(const AudioVoice* voice) {
    std::lock_guard lock(mutex_);
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [voice](const auto& v) { return v.get() == voice; }),
                  voices_.end());
}

size_t AudioMixer::VoiceCount() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

void AudioMixer::MixVoice(AudioVoice& v, float* out, long long frames) {
    const AudioClip& clip = *v.clip_;
    const long long step = clip.SampleRate();
    const int channels = clip.Channels();
    // The opening of a clip just handed out may still be on the worker; it
    // is promised, so this waits for the part this render reads instead of
    // playing the start of the sound as silence.
    clip.WaitForOpening(v.cursor_ / kRate, (v.cursor_ + (frames - 1) * step) / kRate + 2);
    // The decoded count before the length: a decode that ends early shortens
    // the clip first, so the length read after it is never the stale one.
    const long long decoded = clip.DecodedFrames();
    const long long clipFrames = clip.Frames();
    const long long end = clipFrames * kRate;
    for (long long i = 0; i < frames;) {
        if (v.cursor_ >= end) {
            v.playing_ = false;
            v.cursor_ = 0;
            return;
        }
        const long long frame = v.cursor_ / kRate;
        const long long next = std::min(frame + 1, clipFrames - 1);
        if (next >= decoded) {
            // Playback caught up with a clip still being decoded; nobody
            // waits for the decoder. The device holds the position and plays
            // silence until the samples are there. On game time the position
            // keeps to the clock, silent over what is missing, so positions
            // stay exact and the sound is back as soon as the decode is.
            if (devicePulls_) return;
            v.cursor_ += step;
            ++i;
            continue;
        }
        if (out) {
            // Linear interpolation between the two clip frames around the cursor.
            const float t = static_cast<float>(v.cursor_ % kRate) / static_cast<float>(kRate);
            const float* a = clip.FrameSamples(frame);
            const float* b = clip.FrameSamples(next);
            float left = a[0] + (b[0] - a[0]) * t;
            float right = channels > 1 ? a[1] + (b[1] - a[1]) * t : left;
            out[i * 2] += left;
            out[i * 2 + 1] += right;
        }
        v.cursor_ += step;
        ++i;
    }
    if (v.cursor_ >= end) {
        v.playing_ = false;
        v.cursor_ = 0;
    }
}

void AudioMixer::Render(float* out, long long frames) {
    if (frames <= 0) return;
    std::lock_guard lock(mutex_);
    float* target = out;
    if (!target && recorder_.IsOpen()) {
        scratch_.assign(static_cast<size_t>(frames * kOutputChannels), 0.0f);
        target = scratch_.data();
    } else if (target) {
        std::fill(target, target + frames * kOutputChannels, 0.0f);
    }
    for (auto& v : voices_) {
        if (v->playing_ && v->clip_ && v->clip_->IsReadyToPlay()) MixVoice(*v, target, frames);
    }
    if (target) {
        for (long long i = 0; i < frames * kOutputChannels; ++i)
            target[i] = std::clamp(target[i], -1.0f, 1.0f);
    }
    if (recorder_.IsOpen()) {
        std::string error;
        if (recorder_.Write(target, frames, error))
            recordedFrames_ += frames;
        else
            Log::Write("[audio] recording stopped: " + error);
    }
    rendered_ += frames;
}

long long AudioMixer::RenderedFrames() const {
    std::lock_guard lock(mutex_);
    return rendered_;
}

bool AudioMixer::StartRecording(const std::string& path, std::string& error) {
    std::lock_guard lock(mutex_);
    recordedFrames_ = 0;
    return recorder_.Open(path, AudioFileFormat::Wav16, kOutputChannels, kOutputRate, error);
}

long long AudioMixer::StopRecording() {
    std::lock_guard lock(mutex_);
    if (!recorder_.Close()) Log::Write("[audio] the recording could not be finished");
    return recordedFrames_;
}

bool AudioMixer::IsRecording() const {
    std::lock_guard lock(mutex_);
    return recorder_.IsOpen();
}

bool AudioMixer::DevicePulls() const {
    std::lock_guard lock(mutex_);
    return devicePulls_;
}

void AudioMixer::SetDevicePulls(bool pulls) {
    std::lock_guard lock(mutex_);
    devicePulls_ = pulls;
}

}  // namespace pt
