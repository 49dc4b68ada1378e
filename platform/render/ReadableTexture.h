// Textures whose pixels the headless backend reads to copy them itself
// (SceneRenderer, BlendTinted), faster than SDL's general blitter.
#pragma once

#include <cstdint>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace pt {

// A texture with the surface's pixels, as SDL_CreateTextureFromSurface makes
// one; an ARGB surface on a software renderer becomes a streaming texture,
// whose single copy of the pixels locking hands out as they are. Null on
// failure, SDL's error text kept.
SDL_Texture* MakeReadableTexture(SDL_Renderer* renderer, SDL_Surface* surface);

// An ARGB streaming texture of `w` x `h` on a software renderer, left locked
// for its pixels to be written (by any thread) until UnlockReadable; null on
// other renderers or on failure. Readable as one MakeReadableTexture makes.
SDL_Texture* MakeWritableTexture(SDL_Renderer* renderer, int w, int h, std::uint32_t*& pixels,
                                 int& pitchPixels);

// The ARGB pixels of a streaming texture made above, locked until
// UnlockReadable; false (nothing locked) for any other texture.
bool LockReadable(SDL_Texture* texture, const std::uint32_t*& pixels, int& pitchPixels);
void UnlockReadable(SDL_Texture* texture);

}  // namespace pt
