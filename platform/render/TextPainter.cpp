#include "platform/render/TextPainter.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/io/Resources.h"
#include "platform/render/LruCache.h"
#include "platform/render/ReadableTexture.h"
#include "platform/render/SdlCheck.h"
#include "platform/render/TextAtlas.h"

namespace pt {

namespace {

constexpr const char* kRegularFont = "fonts/DejaVuSans.ttf";
constexpr const char* kBoldFont = "fonts/DejaVuSans-Bold.ttf";
// A build that has not copied the fonts yet still draws text with the system's copy.
constexpr const char* kSystemFontDir = "/usr/share/fonts/truetype/dejavu/";

constexpr size_t kMaxTextTextures = 2048;
constexpr size_t kMaxTextBytes = size_t{48} << 20;
constexpr size_t kMaxLayouts = 4096;
constexpr int kMaxPixelSize = 512;

struct TextTexture {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    std::uint64_t serial = 0;
    AtlasRegion region;  // its place when `texture` is an atlas page
};

std::string SystemFontFile(bool bold) {
    return std::string(kSystemFontDir) + (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
}

std::string FontFile(bool bold) {
    std::string inResources = Resources::Resolve(bold ? kBoldFont : kRegularFont);
    std::error_code ec;
    if (std::filesystem::is_regular_file(inResources, ec)) return inResources;
    std::string system = SystemFontFile(bold);
    if (std::filesystem::is_regular_file(system, ec)) return system;
    return inResources;
}

// A font file opens even when cut short after its tables' directory; this
// asks a face of it for a glyph, which fails there.
bool FontWorks(TTF_Font* f) {
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, "Fe", &w, &h) != 0 || w <= 0) return false;
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, "Fe", SDL_Color{255, 255, 255, 255});
    if (!s) return false;
    SDL_FreeSurface(s);
    return true;
}

std::string SizeKey(int px, bool bold) {
    return std::to_string(px) + (bold ? "b" : "r");
}

}  // namespace

struct TextPainter::Impl {
    SDL_Renderer* renderer;
    TextAtlas* atlas;
    bool ttfReady = false;
    bool reportedFont[2] = {false, false};
    // Each font file is mapped once: every face opens from these bytes
    // instead of reading and seeking through the file again, and only the
    // parts a face reads become resident.
    struct MappedFile {
        std::string path;
        const void* data = nullptr;
        size_t size = 0;
        bool tried = false, works = false;  // whether a face of it can draw
    };
    std::deque<MappedFile> mapped;  // kept in place: faces are opened from references
    // One face per weight measures and draws every size, set to each in
    // turn. A face costs more than anything else text does at start-up (the
    // hinter surveys the whole font for each face, and each keeps its own
    // copies of the font's tables), and a face set to a size measures and
    // draws exactly as one opened at it. The glyphs a line was measured
    // with are then still cached when it is drawn.
    TTF_Font* faces[2] = {nullptr, nullptr};
    int facePx[2] = {0, 0};
    std::vector<SDL_Texture*> retired;
    LruCache<TextTexture> textures{kMaxTextTextures, kMaxTextBytes, [this](TextTexture& t) {
                                       if (t.region.page >= 0)
                                           atlas->Retire(t.region);
                                       else if (t.texture)
                                           retired.push_back(t.texture);
                                   }};
    LruCache<std::vector<TextLine>> layouts{kMaxLayouts, kMaxLayouts};
    LruCache<int> fittedSizes{kMaxLayouts, kMaxLayouts};
    std::vector<TextLine> none;

    Impl(SDL_Renderer* r, TextAtlas* a) : renderer(r), atlas(a) {
        if (TTF_Init() != 0)
            LogSdlError("TTF_Init failed");
        else
            ttfReady = true;
    }
    void ReleaseRetired() {
        for (SDL_Texture* t : retired) SDL_DestroyTexture(t);
        retired.clear();
    }
    ~Impl() {
        layouts.Clear();
        fittedSizes.Clear();
        textures.Clear();
        ReleaseRetired();
        for (TTF_Font* f : faces)
            if (f) TTF_CloseFont(f);
        for (MappedFile& m : mapped)
            if (m.data) munmap(const_cast<void*>(m.data), m.size);
        if (ttfReady) TTF_Quit();
    }

    MappedFile& Mapped(const std::string& path) {
        for (MappedFile& m : mapped)
            if (m.path == path) return m;
        MappedFile m{path};
        int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            struct stat st {};
            if (fstat(fd, &st) == 0 && st.st_size > 0) {
                void* p =
                    mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
                if (p != MAP_FAILED) {
                    m.data = p;
                    m.size = static_cast<size_t>(st.st_size);
                }
            }
            close(fd);
        }
        mapped.push_back(m);
        return mapped.back();
    }

    // A face of the file at `px` that can draw, or null. Light hinting is
    // set before the face loads any glyph: a face that loaded glyphs with
    // other hinting keeps some of what it learnt there, and then measures
    // and draws unlike a face opened at the size it is set to. The file is
    // tried on its first face only; the trial leaves nothing in that face.
    TTF_Font* OpenWorking(MappedFile& bytes, int px) {
        if (!bytes.data) {
            SDL_SetError("cannot read the file");
            return nullptr;
        }
        if (bytes.tried && !bytes.works) {
            SDL_SetError("no glyph of the font can be drawn");
            return nullptr;
        }
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data, static_cast<int>(bytes.size));
        if (!rw) return nullptr;
        TTF_Font* f = TTF_OpenFontRW(rw, 1, px);  // closes `rw`, also on failure
        if (!f) return nullptr;
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        if (!bytes.tried) {
            bytes.tried = true;
            bytes.works = FontWorks(f);
            if (!bytes.works) {
                TTF_CloseFont(f);  // the trial's own error stays the reason
                return nullptr;
            }
        }
        return f;
    }

    // A new face of the weight at `px`; null (reported once) when there is none.
    TTF_Font* Open(int px, bool bold) {
        std::string file = FontFile(bold);
        TTF_Font* f = OpenWorking(Mapped(file), px);
        if (!f && file != SystemFontFile(bold)) {
            // A damaged bundled font: the system's copy of the same face.
            const std::string system = SystemFontFile(bold);
            if (!reportedFont[bold])
                Log::Write("[render] the font '" + file +
                           "' cannot be opened or drawn with; using '" + system + "'");
            f = OpenWorking(Mapped(system), px);
            file = system;
        }
        if (!f) {
            if (!reportedFont[bold]) LogSdlError("cannot open font '" + file + "'");
            reportedFont[bold] = true;
            return nullptr;
        }
        return f;
    }

    // The face of the weight, set to `px`.
    TTF_Font* Font(int px, bool bold) {
        if (!ttfReady) return nullptr;
        px = std::clamp(px, 1, kMaxPixelSize);
        TTF_Font*& f = faces[bold];
        if (!f) {
            f = Open(px, bold);
            if (!f) return nullptr;
            facePx[bold] = px;
        }
        if (facePx[bold] != px) {
            if (TTF_SetFontSize(f, px) != 0) {
                LogSdlError("TTF_SetFontSize failed");
                return nullptr;
            }
            facePx[bold] = px;
        }
        return f;
    }

    float Measure(std::string_view line, int px, bool bold) {
        TTF_Font* f = Font(px, bold);
        if (!f || line.empty()) return 0;
        std::string s(line);
        int w = 0, h = 0;
        if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) {
            LogSdlError("TTF_SizeUTF8 failed");
            return 0;
        }
        return static_cast<float>(w);
    }

    TextTexture* Texture(const std::string& line, int px, bool bold) {
        if (line.empty()) return nullptr;
        std::string key = SizeKey(px, bold) + "|" + line;
        if (TextTexture* t = textures.Get(key)) return t->texture ? t : nullptr;
        TextTexture t;
        if (SDL_Surface* s = RenderSurface(line, px, bold)) {
            if (atlas && atlas->Place(s, t.region)) {
                t.texture = t.region.texture;
                t.w = s->w;
                t.h = s->h;
                t.serial = t.region.serial;
            } else if (!(t.texture = MakeReadableTexture(renderer, s))) {
                LogSdlError("SDL_CreateTextureFromSurface failed for text");
            } else {
                t.w = s->w;
                t.h = s->h;
                t.serial = NextTextureSerial();
                if (SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND) != 0)
                    LogSdlError("SDL_SetTextureBlendMode failed");
            }
            SDL_FreeSurface(s);
        }
        // A line that failed is remembered too, so it is not retried every frame.
        size_t bytes = static_cast<size_t>(t.w) * static_cast<size_t>(t.h) * 4 + 64;
        TextTexture& stored = textures.Put(key, t, bytes);
        return stored.texture ? &stored : nullptr;
    }

    SDL_Surface* RenderSurface(const std::string& line, int px, bool bold) {
        TTF_Font* f = Font(px, bold);
        if (!f || line.empty()) return nullptr;
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, line.c_str(), SDL_Color{255, 255, 255, 255});
        if (!s) LogSdlError("TTF_RenderUTF8_Blended failed");
        return s;
    }
};

TextPainter::TextPainter(SDL_Renderer* renderer, TextAtlas* atlas)
    : impl_(std::make_unique<Impl>(renderer, atlas)) {}
TextPainter::~TextPainter() = default;

const std::vector<TextLine>& TextPainter::Layout(std::string_view text, int px, bool bold,
                                                 float maxWidth, bool wrap) {
    if (!impl_->Font(px, bold)) return impl_->none;
    int widthKey = wrap ? static_cast<int>(std::floor(maxWidth)) : -1;
    std::string key = SizeKey(px, bold) + "|" + std::to_string(widthKey) + "|" + std::string(text);
    if (auto* lines = impl_->layouts.Get(key)) return *lines;
    auto lines = BreakLines(text, static_cast<float>(widthKey), wrap,
                            [&](std::string_view s) { return impl_->Measure(s, px, bold); });
    return impl_->layouts.Put(key, std::move(lines), 1);
}

int TextPainter::LineSkip(int px, bool bold) {
    TTF_Font* f = impl_->Font(px, bold);
    return f ? TTF_FontLineSkip(f) : px;
}

int TextPainter::FitSize(std::string_view text, int largest, int smallest, bool bold, bool wrap,
                         const Rect& rect) {
    if (text.empty() || largest <= smallest || !impl_->Font(largest, bold)) return largest;
    // Whole pixels of the box: a box that moves by a fraction keeps its size.
    const int w = static_cast<int>(std::floor(rect.w)), h = static_cast<int>(std::floor(rect.h));
    std::string key = SizeKey(largest, bold) + "|" + std::to_string(smallest) + "|" +
                      std::to_string(w) + "x" + std::to_string(h) + (wrap ? "w|" : "|") +
                      std::string(text);
    if (int* px = impl_->fittedSizes.Get(key)) return *px;
    std::vector<TextLine> lines;
    int px = FitPixelSize(
        text, largest, smallest, static_cast<float>(w), static_cast<float>(h), wrap,
        [&](std::string_view s, int size) { return impl_->Measure(s, size, bold); },
        [&](int size) { return static_cast<float>(LineSkip(size, bold)); }, &lines);
    // The lines that fitted are the ones Layout makes for this size and box
    // (same whole-pixel width), so drawing the text need not break it again.
    if (!lines.empty()) {
        std::string layoutKey =
            SizeKey(px, bold) + "|" + std::to_string(wrap ? w : -1) + "|" + std::string(text);
        if (!impl_->layouts.Get(layoutKey)) impl_->layouts.Put(layoutKey, std::move(lines), 1);
    }
    return impl_->fittedSizes.Put(key, px, 1);
}

int TextPainter::PlaceBlock(std::string_view text, int px, bool bold, bool wrap, const Rect& rect,
                            TextAnchor alignment, std::vector<TextureBlit>& out) {
    if (text.empty() || px < 1) return 0;
    const auto& lines = Layout(text, px, bold, rect.w, wrap);
    if (lines.empty()) return 0;
    float skip = static_cast<float>(LineSkip(px, bold));
    float blockH = skip * static_cast<float>(lines.size());
    int a = static_cast<int>(alignment);
    int column = a % 3, row = a / 3;  // the enum runs upper, middle, lower; left, centre, right
    float y = row == 0   ? rect.y
              : row == 1 ? rect.y + (rect.h - blockH) * 0.5f
                         : rect.y + rect.h - blockH;
    int placed = 0;
    for (const TextLine& line : lines) {
        if (TextTexture* t = impl_->Texture(line.text, px, bold)) {
            float w = static_cast<float>(t->w);
            float x = column == 0   ? rect.x
                      : column == 1 ? rect.x + (rect.w - w) * 0.5f
                                    : rect.x + rect.w - w;
            // Whole pixels keep glyphs crisp.
            out.push_back({t->texture, t->serial, std::round(x), std::round(y), w,
                           static_cast<float>(t->h), t->region.x, t->region.y, t->w, t->h});
            ++placed;
        }
        y += skip;
    }
    return placed;
}

bool TextPainter::PlaceCentred(const std::string& line, int px, bool bold, Vec2 centre, float scale,
                               TextureBlit& out) {
    TextTexture* t = impl_->Texture(line, px, bold);
    if (!t) return false;
    float w = static_cast<float>(t->w) * scale, h = static_cast<float>(t->h) * scale;
    out = {t->texture,
           t->serial,
           std::round(centre.x - w * 0.5f),
           std::round(centre.y - h * 0.5f),
           w,
           h,
           t->region.x,
           t->region.y,
           t->w,
           t->h};
    return true;
}

void TextPainter::ReleaseRetired() {
    impl_->ReleaseRetired();
}

SDL_Surface* TextPainter::RenderLineSurface(const std::string& line, int px, bool bold) {
    return impl_->RenderSurface(line, px, bold);
}

float TextPainter::Measure(std::string_view line, int px, bool bold) {
    return impl_->Measure(line, px, bold);
}

size_t TextPainter::TextureCount() const {
    return impl_->textures.Size();
}
size_t TextPainter::TextureBytes() const {
    return impl_->textures.Cost();
}
size_t TextPainter::FontCount() const {
    return (impl_->faces[0] ? 1 : 0) + (impl_->faces[1] ? 1 : 0);
}

}  // namespace pt
