// Textures for sprites, made the first time a sprite is drawn: PNG files,
// text on a rounded plate, pixels from code. Keyed by the sprite itself (and,
// for text plates, the size drawn, so they stay sharp at any window size).
#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/Sprite.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace pt {

class TextAtlas;
class TextPainter;

struct SpriteTexture {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    std::uint64_t serial = 0;  // see TextureBlit
};

class SpriteTextures {
  public:
    // With an atlas, the white pixel is placed in one of its pages.
    SpriteTextures(SDL_Renderer* renderer, TextPainter& text, TextAtlas* atlas = nullptr);
    ~SpriteTextures();
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    // The texture for `sprite` drawn `drawW` x `drawH` pixels; null for Solid
    // sprites and for pictures that cannot be made (reported once).
    const SpriteTexture* Get(const SpritePtr& sprite, int drawW, int drawH);
    // A white disc of `radius` pixels, anti-aliased; its quarters are the
    // corners of rounded rectangles (drawn by source rectangle: flipping
    // costs the software renderer a rotation per corner).
    SDL_Texture* Disc(int radius);
    // One opaque white pixel. Solid fills and 3D triangles are drawn as copies
    // of it, tinted by their vertex colours: a GL driver then prepares only
    // its textured drawing state, and each state costs it a compile on first
    // use. Null when it cannot be made (then they are drawn untextured).
    // The texture may be an atlas page: sample it at WhiteCentre.
    SDL_Texture* White();
    // The white pixel's centre in its texture, as a texture coordinate (u, v).
    const float* WhiteCentre() const;

    // Plates may be drawn by the text drawer (TextPainter::DrawWithFaces):
    // after TextPainter::FinishLines, this readies them for drawing.
    void FinishPlates();
    // Destroys the textures let go of since the last call (see TextPainter).
    void ReleaseRetired();

    size_t Count() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Draws text on a rounded plate into a new ARGB surface; null on failure.
SDL_Surface* MakeTextPlate(const Sprite& sprite, int w, int h, TextPainter& text);

}  // namespace pt
