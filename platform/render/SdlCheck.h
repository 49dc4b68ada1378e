// Reporting of SDL failures for the files that talk to SDL. Every SDL call's
// result is checked; a failure writes one tagged line with SDL's own text.
#pragma once

#include <string>

namespace pt {

// Writes "[render] <what>: <SDL_GetError()>" to the debug log; SDL_ttf and
// SDL_image keep their own error text in SDL's, so it serves them too.
void LogSdlError(const std::string& what);

// 0..1 to a colour byte.
inline unsigned char ColorByte(float c) {
    return static_cast<unsigned char>(c <= 0 ? 0 : c >= 1 ? 255 : c * 255.0f + 0.5f);
}

}  // namespace pt
