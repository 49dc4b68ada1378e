// The one audio file that speaks to SDL.
#include <SDL.h>

#include <mutex>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Log.h"

namespace pt {

namespace {

constexpr Uint16 kCallbackFrames = 1024;  // about 21 ms at 48 kHz

std::mutex g_deviceMutex;
SDL_AudioDeviceID g_device = 0;
bool g_subsystemUp = false;  // SDL_INIT_AUDIO, under the mutex

void SDLCALL PullMixer(void*, Uint8* stream, int len) {
    auto* out = reinterpret_cast<float*>(stream);
    long long frames = len / static_cast<int>(sizeof(float) * AudioMixer::kOutputChannels);
    AudioMixer::Main().Render(out, frames);
}

}  // namespace

bool OpenAudioDevice(std::string& error) {
    std::lock_guard lock(g_deviceMutex);
    if (g_device != 0) return true;
    // Started once and left up: quitting it waits on SDL's device watcher,
    // which with ALSA and no sound card sleeps in 100 ms steps before it
    // ends, so every closing window would stall for a good part of a second.
    if (!g_subsystemUp) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = std::string("SDL_InitSubSystem(audio): ") + SDL_GetError();
            Log::Write("[audio] " + error);
            return false;
        }
        g_subsystemUp = true;
    }
    SDL_AudioSpec want{};
    want.freq = AudioMixer::kOutputRate;
    want.format = AUDIO_F32SYS;
    want.channels = AudioMixer::kOutputChannels;
    want.samples = kCallbackFrames;
    want.callback = PullMixer;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to the card's format behind the callback.
    SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (dev == 0) {
        error = std::string("SDL_OpenAudioDevice: ") + SDL_GetError();
        Log::Write("[audio] " + error);
        return false;
    }
    g_device = dev;
    AudioMixer::Main().SetDevicePulls(true);
    SDL_PauseAudioDevice(dev, 0);
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::Write(std::string("[audio] device open: ") + (driver ? driver : "?") + ", " +
               std::to_string(have.freq) + " Hz, " + std::to_string(have.channels) + " channels");
    return true;
}

void CloseAudioDevice() {
    std::lock_guard lock(g_deviceMutex);
    if (g_device == 0) return;
    SDL_CloseAudioDevice(g_device);
    g_device = 0;
    AudioMixer::Main().SetDevicePulls(false);
}

bool AudioDeviceIsOpen() {
    std::lock_guard lock(g_deviceMutex);
    return g_device != 0;
}

}  // namespace pt
