// The one audio file that speaks to SDL.
#include <SDL.h>

#include <mutex>
#include <string>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Log.h"

namespace pt {

namespace {

constexpr Uint16 kCallbackFrames = 1024;  // about 21 ms at 48 kHz

std::mutex g_deviceMutex;
SDL_AudioDeviceID g_device = 0;
bool g_subsystemUp = false;     // SDL_INIT_AUDIO, under the mutex
std::string g_subsystemDriver;  // the SDL_AUDIODRIVER it was started under

std::string RequestedDriver() {
    const char* d = SDL_getenv("SDL_AUDIODRIVER");
    return d ? d : "";
}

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
    // A different driver asked for since then needs the subsystem started
    // again: SDL picks its driver only when the subsystem starts.
    if (g_subsystemUp && g_subsystemDriver != RequestedDriver()) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_subsystemUp = false;
    }
    if (!g_subsystemUp) {
        g_subsystemDriver = RequestedDriver();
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
