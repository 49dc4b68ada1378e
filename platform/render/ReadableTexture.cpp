/*
 * Creates streaming textures whose pixels can be locked and used directly, and hands those pixels
 * out. What MakeWritableTexture returns is still locked, while MakeReadableTexture's result must
 * go through LockReadable first; UnlockReadable ends either lock.
 */
#include "platform/render/ReadableTexture.h"

#include <SDL.h>

namespace pt {

namespace {

// A failed query counts as not software, which sends callers down the general path.
bool IsSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

}  // namespace

SDL_Texture* MakeReadableTexture(SDL_Renderer* renderer, SDL_Surface* surface) {
    // Other renderers keep a streaming texture's pixels twice (in memory and on the card).
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888 || !IsSoftware(renderer))
        return SDL_CreateTextureFromSurface(renderer, surface);
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h);
    if (!t) return nullptr;
    const bool mustLock = SDL_MUSTLOCK(surface);
    // Some surfaces have valid `pixels` only while locked, so the lock must come before the copy.
    if (mustLock && SDL_LockSurface(surface) != 0) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    const bool copied = SDL_UpdateTexture(t, nullptr, surface->pixels, surface->pitch) == 0;
    if (mustLock) SDL_UnlockSurface(surface);
    if (!copied) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    return t;
}

// `pixels` and `pitchPixels` are set only on success.
SDL_Texture* MakeWritableTexture(SDL_Renderer* renderer, int w, int h, std::uint32_t*& pixels,
                                 int& pitchPixels) {
    if (!IsSoftware(renderer)) return nullptr;
    SDL_Texture* t =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!t) return nullptr;
    void* p = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(t, nullptr, &p, &pitch) != 0) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    pixels = static_cast<std::uint32_t*>(p);
    // SDL gives the pitch in bytes; at four bytes a pixel, 400 becomes 100.
    pitchPixels = pitch / 4;
    return t;
}

// The format and access test turns away the textures MakeReadableTexture leaves to SDL's own
// conversion when they are not ARGB streaming ones; the renderer then draws them through SDL.
bool LockReadable(SDL_Texture* texture, const std::uint32_t*& pixels, int& pitchPixels) {
    Uint32 format = 0;
    int access = 0;
    if (SDL_QueryTexture(texture, &format, &access, nullptr, nullptr) != 0 ||
        format != SDL_PIXELFORMAT_ARGB8888 || access != SDL_TEXTUREACCESS_STREAMING)
        return false;
    void* p = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &p, &pitch) != 0) return false;
    pixels = static_cast<const std::uint32_t*>(p);
    pitchPixels = pitch / 4;
    return true;
}

void UnlockReadable(SDL_Texture* texture) {
    SDL_UnlockTexture(texture);
}

}  // namespace pt
