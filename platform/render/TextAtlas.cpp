#include "platform/render/TextAtlas.h"

#include <SDL.h>

#include <algorithm>

#include "platform/render/SdlCheck.h"
#include "platform/render/TextureBlit.h"

namespace pt {

namespace {

// One page holds a table screen's lines (about 400 rows of it); more come
// only with many texts. The driver keeps a page's whole memory from the start.
constexpr int kPageWidth = 1024;
constexpr int kPageHeight = 512;
constexpr int kMaxPages = 4;

// A shelf takes regions up to this much shorter than itself: lines of one
// pixel size are all one height, and a shelf reused for a smaller size
// should not waste most of its height.
int ShelfSlack(int h) {
    return std::max(2, h / 4);
}

}  // namespace

TextAtlas::TextAtlas(SDL_Renderer* renderer, int width, int height, int maxPages)
    : renderer_(renderer),
      width_(width),
      height_(height),
      maxPages_(static_cast<size_t>(std::max(maxPages, 0))) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        if (info.max_texture_width > 0) width_ = std::min(width_, info.max_texture_width);
        if (info.max_texture_height > 0) height_ = std::min(height_, info.max_texture_height);
    }
}

std::unique_ptr<TextAtlas> TextAtlas::ForRenderer(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 ||
        (info.flags & SDL_RENDERER_SOFTWARE))
        return nullptr;
    return std::make_unique<TextAtlas>(renderer, kPageWidth, kPageHeight, kMaxPages);
}

TextAtlas::~TextAtlas() {
    for (Page& p : pages_)
        if (p.texture) SDL_DestroyTexture(p.texture);
}

bool TextAtlas::FindRoom(int w, int h, int& page, int& shelf) {
    // The shortest shelf that takes it, then a new shelf, then a new page.
    int bestH = 0;
    for (size_t p = 0; p < pages_.size(); ++p) {
        const std::vector<Shelf>& shelves = pages_[p].shelves;
        for (size_t s = 0; s < shelves.size(); ++s) {
            const Shelf& sh = shelves[s];
            if (sh.h < h || sh.h > h + ShelfSlack(h) || width_ - sh.x < w) continue;
            if (bestH == 0 || sh.h < bestH) {
                bestH = sh.h;
                page = static_cast<int>(p);
                shelf = static_cast<int>(s);
            }
        }
    }
    if (bestH) return true;
    for (size_t p = 0; p < pages_.size(); ++p) {
        Page& pg = pages_[p];
        if (height_ - pg.nextY < h) continue;
        pg.shelves.push_back({pg.nextY, h, 0, 0});
        pg.nextY += h;
        page = static_cast<int>(p);
        shelf = static_cast<int>(pg.shelves.size() - 1);
        return true;
    }
    if (pages_.size() >= maxPages_) return false;
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STATIC, width_, height_);
    if (!t) {
        LogSdlError("SDL_CreateTexture failed for a text page");
        maxPages_ = pages_.size();  // not tried again: lines keep textures of their own
        return false;
    }
    // As the textures it stands in for: text is blended and copied unscaled, nearest.
    if (SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND) != 0)
        LogSdlError("SDL_SetTextureBlendMode failed");
    if (SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest) != 0)
        LogSdlError("SDL_SetTextureScaleMode failed");
    Page pg;
    pg.texture = t;
    pg.shelves.push_back({0, h, 0, 0});
    pg.nextY = h;
    pages_.push_back(std::move(pg));
    page = static_cast<int>(pages_.size() - 1);
    shelf = 0;
    return true;
}

bool TextAtlas::Upload(SDL_Surface* surface, const Page& page, int x, int y) {
    SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) {
        LogSdlError("SDL_ConvertSurfaceFormat failed");
        return false;
    }
    const bool mustLock = SDL_MUSTLOCK(argb);
    if (mustLock && SDL_LockSurface(argb) != 0) {
        LogSdlError("SDL_LockSurface failed");
        if (argb != surface) SDL_FreeSurface(argb);
        return false;
    }
    const int w = argb->w, h = argb->h, bw = w + 2, bh = h + 2;
    scratch_.resize(static_cast<size_t>(bw) * static_cast<size_t>(bh));
    const auto* src = static_cast<const std::uint8_t*>(argb->pixels);
    // Row r of the bordered copy is source row r - 1, clamped; so are columns.
    for (int r = 0; r < bh; ++r) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(src + std::clamp(r - 1, 0, h - 1) * argb->pitch);
        std::uint32_t* out = &scratch_[static_cast<size_t>(r) * static_cast<size_t>(bw)];
        out[0] = row[0];
        std::copy(row, row + w, out + 1);
        out[bw - 1] = row[w - 1];
    }
    if (mustLock) SDL_UnlockSurface(argb);
    if (argb != surface) SDL_FreeSurface(argb);
    const SDL_Rect rect{x - 1, y - 1, bw, bh};
    if (SDL_UpdateTexture(page.texture, &rect, scratch_.data(), bw * 4) != 0) {
        LogSdlError("SDL_UpdateTexture failed for a text page");
        return false;
    }
    return true;
}

bool TextAtlas::Place(SDL_Surface* surface, AtlasRegion& out) {
    if (!surface || surface->w < 1 || surface->h < 1) return false;
    const int w = surface->w + 2, h = surface->h + 2;
    if (w > width_ || h > height_) return false;
    int page = -1, shelf = -1;
    if (!FindRoom(w, h, page, shelf)) return false;
    Page& pg = pages_[static_cast<size_t>(page)];
    Shelf& sh = pg.shelves[static_cast<size_t>(shelf)];
    if (!Upload(surface, pg, sh.x + 1, sh.y + 1)) return false;
    out = {pg.texture, NextTextureSerial(), sh.x + 1, sh.y + 1,
           surface->w, surface->h,          page,     shelf};
    sh.x += w;
    ++sh.live;
    return true;
}

void TextAtlas::Retire(const AtlasRegion& region) {
    if (region.page >= 0) retired_.push_back(region);
}

void TextAtlas::ReleaseRetired() {
    if (retired_.empty()) return;
    for (const AtlasRegion& r : retired_) {
        Shelf& sh = pages_[static_cast<size_t>(r.page)].shelves[static_cast<size_t>(r.shelf)];
        if (--sh.live == 0) sh.x = 0;  // nothing drawn names it: the whole shelf is free
    }
    retired_.clear();
    // Empty shelves at a page's foot give their height back, for any height.
    for (Page& pg : pages_)
        while (!pg.shelves.empty() && pg.shelves.back().live == 0) {
            pg.nextY = pg.shelves.back().y;
            pg.shelves.pop_back();
        }
}

size_t TextAtlas::RegionCount() const {
    size_t n = 0;
    for (const Page& pg : pages_)
        for (const Shelf& sh : pg.shelves) n += static_cast<size_t>(sh.live);
    return n;
}

}  // namespace pt
