// A texture copied to a place on screen: what text lines, pictures and 3D
// labels come down to in a frame's list of drawing commands.
#pragma once

#include <cstdint>

struct SDL_Texture;

namespace pt {

struct TextureBlit {
    SDL_Texture* texture = nullptr;
    // Never reused, unlike the texture's address: two blits with the same
    // serial copy the same pixels.
    std::uint64_t serial = 0;
    float x = 0, y = 0, w = 0, h = 0;  // window pixels
    // The pixels copied: the whole texture, or a region of a shared page.
    int sourceX = 0, sourceY = 0;
    int textureW = 0, textureH = 0;  // the source's size
};

// The serial for a texture just made.
std::uint64_t NextTextureSerial();

}  // namespace pt
