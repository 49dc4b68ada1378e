// The sound card, for window runs: the SDL audio device pulls the mixer from
// its own thread. When it cannot be opened the app runs on in silence.
#pragma once

#include <string>

namespace pt {

// Opens the default output device (float stereo at the mixer's rate; SDL
// converts when the card wants another format). False, with `error` set, on failure.
bool OpenAudioDevice(std::string& error);
void CloseAudioDevice();
bool AudioDeviceIsOpen();

}  // namespace pt
