// Small textures packed into a few shared pages, for a GPU renderer: a GL
// driver keeps a copy of its drawing state for every texture switch between
// draws, so a frame of text lines, each in a texture of its own, costs it
// a state per line. Copies from one page need only one.
//
// Pages are filled in shelves (rows of one height). A region keeps a
// one-pixel border that repeats its edge pixels, so a sample that falls a
// little past the region reads what clamping at a texture's edge would. A
// region let go of is reused only after the frame that may still name it
// has been drawn (ReleaseRetired), and a shelf only once all its regions are.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace pt {

struct AtlasRegion {
    SDL_Texture* texture = nullptr;  // the page
    std::uint64_t serial = 0;        // see TextureBlit
    int x = 0, y = 0, w = 0, h = 0;  // the pixels placed, inside the page
    int page = -1, shelf = -1;
};

class TextAtlas {
  public:
    // Pages of `width` x `height` pixels (at most the renderer's largest
    // texture), sampled nearest, blended; at most `maxPages` of them.
    TextAtlas(SDL_Renderer* renderer, int width, int height, int maxPages);
    // The atlas for drawing with `renderer`; none for the software renderer,
    // which copies texture pixels itself: a switch costs it nothing there,
    // and pages would only add memory.
    static std::unique_ptr<TextAtlas> ForRenderer(SDL_Renderer* renderer);
    ~TextAtlas();
    TextAtlas(const TextAtlas&) = delete;
    TextAtlas& operator=(const TextAtlas&) = delete;

    // Copies the surface's pixels into a page. False when it does not fit a
    // page, the pages are full, or SDL fails (logged); the caller then
    // makes a texture of its own.
    bool Place(SDL_Surface* surface, AtlasRegion& out);
    // The region is no longer named by new draws; its room is reused after
    // the next ReleaseRetired.
    void Retire(const AtlasRegion& region);
    // Call once the frame is drawn.
    void ReleaseRetired();

    int PageWidth() const { return width_; }
    int PageHeight() const { return height_; }
    size_t PageCount() const { return pages_.size(); }
    size_t RegionCount() const;

  private:
    struct Shelf {
        int y = 0, h = 0;  // h includes the borders
        int x = 0;         // where the next region starts
        int live = 0;      // regions placed and not yet released
    };
    struct Page {
        SDL_Texture* texture = nullptr;
        std::vector<Shelf> shelves;
        int nextY = 0;  // below the last shelf
    };

    bool FindRoom(int w, int h, int& page, int& shelf);
    bool Upload(SDL_Surface* surface, const Page& page, int x, int y);

    SDL_Renderer* renderer_;
    int width_, height_;
    size_t maxPages_;
    std::vector<Page> pages_;
    std::vector<AtlasRegion> retired_;
    std::vector<std::uint32_t> scratch_;  // a region with its border, for upload
};

}  // namespace pt
