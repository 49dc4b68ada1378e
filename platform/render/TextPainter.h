// Fonts and text textures for the drawing code: DejaVu Sans from the resource
// folder, one face per weight set to each pixel size in turn, and a texture
// per distinct line, drawn white and tinted when drawn. The caches of lines
// and textures forget the least recently used. With worker threads, a new
// line is placed at once (its size is known without drawing it) and drawn on
// a worker, which keeps faces of its own; FinishLines makes the textures.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/TextLayout.h"
#include "platform/render/TextureBlit.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace pt {

class TextAtlas;
class WorkerPool;

// What a job given to TextPainter::DrawWithFaces measures and draws lines
// with: the faces of the thread running it, which measure and draw exactly
// as the painter's own (see TextPainter's calls of the same names).
class LineFaces {
  public:
    virtual float Measure(std::string_view line, int px, bool bold) = 0;
    virtual int LineSkip(int px, bool bold) = 0;
    virtual SDL_Surface* RenderLineSurface(const std::string& line, int px, bool bold) = 0;

  protected:
    ~LineFaces() = default;
};

class TextPainter {
  public:
    // With an atlas, lines that fit are placed in its pages rather than in
    // textures of their own. Lines are drawn on the program's worker pool.
    explicit TextPainter(SDL_Renderer* renderer, TextAtlas* atlas = nullptr);
    TextPainter(SDL_Renderer* renderer, TextAtlas* atlas, WorkerPool& pool);
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    // Lines of `text` at `px` pixels, broken to fit `maxWidth` when `wrap`.
    // Empty when no font could be opened.
    const std::vector<TextLine>& Layout(std::string_view text, int px, bool bold, float maxWidth,
                                        bool wrap);
    int LineSkip(int px, bool bold);
    // The pixel size for a best-fit text: FitPixelSize with this font.
    int FitSize(std::string_view text, int largest, int smallest, bool bold, bool wrap,
                const Rect& rect);

    // Where the lines of `text` go inside `rect` with the alignment: one
    // blit per line that has a texture, appended to `out`; returns how many.
    // A line still being drawn has a blit without a texture: FinishLines.
    int PlaceBlock(std::string_view text, int px, bool bold, bool wrap, const Rect& rect,
                   TextAnchor alignment, std::vector<TextureBlit>& out);
    // The box PlaceBlock's blits would cover, from the lines' measures alone
    // (nothing is drawn); empty when no line would be placed.
    Rect BlockBounds(std::string_view text, int px, bool bold, bool wrap, const Rect& rect,
                     TextAnchor alignment);
    // One line centred on `centre`, `scale` times its texture size.
    bool PlaceCentred(const std::string& line, int px, bool bold, Vec2 centre, float scale,
                      TextureBlit& out);
    // Waits for the lines placed without a texture, and makes their
    // textures; before the frame's blits are drawn.
    void FinishLines();
    // What a blit placed without a texture gets, by its serial, until the
    // next FinishLines: the texture and its size, or null when the line
    // could not be drawn (reported, and remembered as such; drop the blit).
    struct FinishedLine {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        int sourceX = 0, sourceY = 0;  // where in the texture (an atlas page) it is
    };
    FinishedLine Finished(std::uint64_t serial) const;
    // Textures the caches let go of since the last call: the frame's blits
    // may still name them, so they are destroyed only once it is drawn.
    void ReleaseRetired();

    // A new ARGB surface of the line in white on clear (caller frees it), for
    // drawing text into sprite pictures. Null for an empty line or no font.
    SDL_Surface* RenderLineSurface(const std::string& line, int px, bool bold);
    float Measure(std::string_view line, int px, bool bold);

    // Whether lines, and the jobs below, are drawn on a worker.
    bool DrawsOnWorker() const;
    // Runs `job` with faces to draw text into a picture: on the line
    // drawer's worker among this frame's lines (FinishLines returns once it
    // has run), or at once where lines are drawn on this thread. A job the
    // worker could not finish (it could not have a face, or a line failed)
    // runs again in FinishLines with this thread's faces, which report what
    // fails, so a job must draw its picture afresh each time it runs.
    void DrawWithFaces(std::function<void(LineFaces&)> job);

    size_t TextureCount() const;
    size_t TextureBytes() const;
    size_t FontCount() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pt
