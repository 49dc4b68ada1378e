/*
 * Hands playback over to a voice in the main mixer, made with the source and removed with it.
 * Clip, position and playing state live in that voice, so the queries here read them from there.
 */
#include "platform/audio/AudioSource.h"

#include <nlohmann/json.hpp>

#include "platform/audio/AudioMixer.h"

namespace pt {

AudioSource::AudioSource() : voice_(AudioMixer::Main().CreateVoice()) {}

AudioSource::AudioSource(const AudioSource& other)
    : Component(other), voice_(AudioMixer::Main().CreateVoice()) {
    // Only the clip is carried over; sharing the voice itself would let either source's destructor
    // remove it from under the other.
    voice_->SetClip(other.Clip());
}

AudioSource::~AudioSource() {
    // The mixer holds shared pointers to its voices, so dropping voice_ alone would not take this
    // one out.
    AudioMixer::Main().RemoveVoice(voice_.get());
}

AudioClipPtr AudioSource::Clip() const {
    return voice_->Clip();
}

void AudioSource::SetClip(AudioClipPtr clip) {
    voice_->SetClip(std::move(clip));
}

void AudioSource::Play() {
    voice_->Play();
}

void AudioSource::Stop() {
    voice_->Stop();
}

bool AudioSource::IsPlaying() const {
    return voice_->IsPlaying();
}

float AudioSource::Time() const {
    return voice_->Time();
}

void AudioSource::SetTime(float seconds) {
    voice_->SetTime(seconds);
}

void AudioSource::Describe(nlohmann::json& out) const {
    AudioClipPtr clip = Clip();
    if (clip) {
        nlohmann::json c = nlohmann::json::object();
        c["name"] = clip->Name();
        c["loadState"] = AudioLoadStateName(clip->LoadState());
        c["length"] = clip->Length();
        out["clip"] = std::move(c);
    } else {
        out["clip"] = nullptr;
    }
    out["isPlaying"] = IsPlaying();
    out["time"] = Time();
}

}  // namespace pt
