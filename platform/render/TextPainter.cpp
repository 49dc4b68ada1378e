#include "platform/render/TextPainter.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>

#include "platform/core/Log.h"
#include "platform/core/WorkerPool.h"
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
constexpr size_t kLinesBeforeDrawer = 8;
// Faces opened while the program starts are opened at this size; any other
// would do, as a face set to a size measures and draws as one opened at it.
constexpr int kEarlyPixelSize = 16;

struct TextTexture {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    std::uint64_t serial = 0;
    AtlasRegion region;  // its place when `texture` is an atlas page
    int drawing = -1;    // while a worker draws it: its place in this frame's list of lines
};

constexpr SDL_Color kWhite{255, 255, 255, 255};

// Faces share SDL_ttf's one FreeType library, which takes faces being
// opened and closed from one thread at a time only.
std::mutex& FaceMutex() {
    static std::mutex m;
    return m;
}

TTF_Font* OpenFace(const void* data, size_t size, int px) {
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw) return nullptr;
    std::lock_guard<std::mutex> lock(FaceMutex());
    return TTF_OpenFontRW(rw, 1, px);  // closes `rw`, also on failure
}

void CloseFace(TTF_Font* f) {
    std::lock_guard<std::mutex> lock(FaceMutex());
    TTF_CloseFont(f);
}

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

// SDL keeps a thread's error text in storage of that thread, which it frees
// for the threads it starts only: a worker job that may have failed in SDL
// (a damaged font) frees it, or it would stay until the program ends.
void ForgetSdlErrors(int worker) {
    if (worker != WorkerPool::kCaller) SDL_TLSCleanup();
}

// Cache keys are written into a buffer the caller keeps, which keeps its
// room between calls: a steady frame looks up about a thousand of them, and
// building each as a new string was a tenth of the frame. Numbers go in as
// their bytes (AppendBytes), a fixed width each.
// The size and weight, the start of every key.
std::string& StartKey(std::string& key, int px, bool bold) {
    key.clear();
    AppendBytes(key, px);
    key += bold ? 'b' : 'r';
    return key;
}

// The layouts' key: the lines of `text` at `px` broken at `width` (-1: not broken).
const std::string& LayoutKey(std::string& key, int px, bool bold, int width,
                             std::string_view text) {
    AppendBytes(StartKey(key, px, bold), width);
    key += text;
    return key;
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
    const MappedFile* faceFile[2] = {nullptr, nullptr};  // what each was opened from

    // A line drawn on a worker: placed with the size measured on this
    // thread, which is the size of the surface drawing it makes.
    struct Drawing {
        std::string key, line;
        int px = 0;
        bool bold = false;
        std::uint64_t serial = 0;
        int w = 0, h = 0;
        TextTexture* entry = nullptr;  // in `textures`; null once the cache let go of it
        // On a software renderer the texture is made when the line is placed,
        // locked, and the worker copies its surface in and frees it, so the
        // frame's surfaces never all exist at once. Elsewhere the surface is
        // kept for FinishLines.
        SDL_Texture* texture = nullptr;
        std::uint32_t* pixels = nullptr;
        int pitch = 0;  // in pixels
        bool filled = false;
        SDL_Surface* surface = nullptr;
        // Or a picture's job (DrawWithFaces), and the weights whose faces the
        // drawer may open for it: those this thread had opened when it came.
        std::function<void(LineFaces&)> job;
        bool weightOpened[2] = {false, false};
    };
    WorkerPool& pool;
    const bool threaded;  // whether lines are drawn on the pool's workers
    // This frame's lines in the order placed, kept in place for the drawer.
    std::deque<Drawing> drawing;
    // One drawer at a time takes the lines placed, on whichever worker runs
    // it: a pair of faces more costs about half a MiB, and a line takes less
    // time to draw than to lay out and place, so one drawer keeps up. It
    // starts once a few lines wait, so a frame with a new line or two does
    // not wake a thread for them.
    std::mutex queueMutex;
    std::deque<Drawing*> queue;  // placed, not yet taken; under queueMutex
    bool drawerRuns = false;     // under queueMutex
    // The drawer's faces, set to sizes in turn as the main thread's are.
    struct FaceSet {
        TTF_Font* faces[2] = {nullptr, nullptr};
        int px[2] = {0, 0};
        const MappedFile* file[2] = {nullptr, nullptr};  // what each was opened from
    } drawerFaces;
    std::vector<FinishedLine> finished;
    std::vector<std::uint64_t> finishedSerials;  // ascending, beside `finished`
    std::unique_ptr<WorkerBatch> batch;
    // With workers, both weights' faces, this thread's and the drawer's, are
    // opened on them as soon as the painter is made, while the program is
    // still starting: opening a face and loading its first glyph, which sets
    // up the hinter for the whole font, costs more than all the measuring of
    // the first frame. The first use of this thread's faces waits for them;
    // the drawer opens its own as a drawer that runs before any line waits.
    struct EarlyFace {
        std::string file;
        MappedFile* bytes = nullptr;
        TTF_Font* face = nullptr;  // null when it could not be opened or drawn with
    };
    EarlyFace early[2];
    std::unique_ptr<WorkerBatch> opening;
    // SDL keeps one record per pixel format, shared by every surface of it
    // and published under a lock of SDL's own; the record of the lines'
    // format is made here, on the main thread, and held, so the surfaces the
    // workers make share one that no worker made.
    SDL_PixelFormat* lineFormat = nullptr;
    // The last line measured: a line is mostly placed right after it was
    // measured for breaking, and placing needs its size again.
    struct Measured {
        std::string line;
        int px = 0;
        bool bold = false;
        int w = 0, h = 0;
    } measured;

    std::vector<SDL_Texture*> retired;
    LruCache<TextTexture> textures{kMaxTextTextures, kMaxTextBytes, [this](TextTexture& t) {
                                       if (t.region.page >= 0)
                                           atlas->Retire(t.region);
                                       else if (t.texture)
                                           retired.push_back(t.texture);
                                       if (t.drawing >= 0)
                                           drawing[static_cast<size_t>(t.drawing)].entry = nullptr;
                                   }};
    LruCache<std::vector<TextLine>> layouts{kMaxLayouts, kMaxLayouts};
    LruCache<int> fittedSizes{kMaxLayouts, kMaxLayouts};
    // The surface sizes of lines asked for without being drawn (BlockBounds).
    struct LineSize {
        bool drawable = false;
        int w = 0, h = 0;
    };
    LruCache<LineSize> lineSizes{kMaxLayouts, kMaxLayouts};
    std::vector<TextLine> none;
    // Key buffers (see StartKey), one per cache so that none is written
    // while another's key is still in use.
    std::string textureKey, layoutKey, fitKey, sizeKey;
    // What each weight's face was found to do at a size once set to it,
    // which it does the same every time: a steady frame then asks for line
    // skips and whether a size works without switching the face's size.
    struct SizeFacts {
        bool works = false;
        int lineSkip = 0;
    };
    std::vector<SizeFacts> sizeFacts[2];  // by pixel size, filled as met

    Impl(SDL_Renderer* r, TextAtlas* a, WorkerPool& p)
        : renderer(r), atlas(a), pool(p), threaded(r && p.Workers() > 0) {
        if (threaded) {
            lineFormat = SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888);
            if (!lineFormat) LogSdlError("SDL_AllocFormat failed");
        }
        if (TTF_Init() != 0)
            LogSdlError("TTF_Init failed");
        else
            ttfReady = true;
        if (threaded && ttfReady) StartOpening();
    }

    void StartOpening() {
        opening = std::make_unique<WorkerBatch>(pool);
        for (bool bold : {false, true}) {
            EarlyFace& e = early[bold];
            e.file = FontFile(bold);
            e.bytes = &Mapped(e.file);
            opening->Run([this, &e](int worker) {
                e.face = OpenWorking(*e.bytes, kEarlyPixelSize);
                ForgetSdlErrors(worker);
            });
        }
        {
            std::lock_guard<std::mutex> lock(queueMutex);
            drawerRuns = true;
        }
        batch = std::make_unique<WorkerBatch>(pool);
        batch->Run([this](int worker) {
            const bool onWorker = worker != WorkerPool::kCaller;
            if (onWorker)
                for (bool bold : {false, true}) PrepareDrawerFace(bold, *early[bold].bytes);
            Drain(onWorker);
            ForgetSdlErrors(worker);
        });
    }

    // The drawer's face of the weight, opened from `bytes` and its hinter
    // set up with one glyph. Should those not be the bytes this thread's
    // face is opened from in the end, DrawerFont opens it again.
    void PrepareDrawerFace(bool bold, const MappedFile& bytes) {
        if (!bytes.data) return;
        TTF_Font* f = OpenFace(bytes.data, bytes.size, kEarlyPixelSize);
        if (!f) return;
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);  // before any glyph is loaded
        drawerFaces.faces[bold] = f;
        drawerFaces.px[bold] = kEarlyPixelSize;
        drawerFaces.file[bold] = &bytes;
        int w = 0, h = 0;
        TTF_SizeUTF8(f, "Fe", &w, &h);
    }

    // Waits for the faces opened at the start and takes them. A weight that
    // failed there is opened again the usual way, which reports why; one
    // whose file is no longer the one to use (another resource folder) too.
    void TakeEarlyFaces() {
        try {
            opening->Wait();
        } catch (const std::exception& e) {
            Log::Failure("opening fonts", e.what());
        }
        opening.reset();
        for (bool bold : {false, true}) {
            EarlyFace& e = early[bold];
            if (e.face && FontFile(bold) == e.file) {
                faces[bold] = e.face;
                facePx[bold] = kEarlyPixelSize;
                faceFile[bold] = e.bytes;
            } else {
                if (e.face) CloseFace(e.face);
                e.bytes->tried = false;
            }
            e.face = nullptr;
        }
    }
    void ReleaseRetired() {
        for (SDL_Texture* t : retired) SDL_DestroyTexture(t);
        retired.clear();
    }
    ~Impl() {
        opening.reset();  // waits for the faces opened at the start
        for (EarlyFace& e : early)
            if (e.face) CloseFace(e.face);
        // No worker may still be drawing with the faces closed below.
        batch.reset();
        for (Drawing& d : drawing) {
            SDL_FreeSurface(d.surface);
            if (d.texture) SDL_DestroyTexture(d.texture);
        }
        drawing.clear();
        layouts.Clear();
        fittedSizes.Clear();
        lineSizes.Clear();
        textures.Clear();
        ReleaseRetired();
        for (TTF_Font* f : drawerFaces.faces)
            if (f) CloseFace(f);
        for (TTF_Font* f : faces)
            if (f) CloseFace(f);
        for (MappedFile& m : mapped)
            if (m.data) munmap(const_cast<void*>(m.data), m.size);
        if (ttfReady) TTF_Quit();
        if (lineFormat) SDL_FreeFormat(lineFormat);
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
        TTF_Font* f = OpenFace(bytes.data, bytes.size, px);
        if (!f) return nullptr;
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        if (!bytes.tried) {
            bytes.tried = true;
            bytes.works = FontWorks(f);
            if (!bytes.works) {
                CloseFace(f);  // the trial's own error stays the reason
                return nullptr;
            }
        }
        return f;
    }

    // A new face of the weight at `px`; null (reported once) when there is none.
    TTF_Font* Open(int px, bool bold) {
        std::string file = FontFile(bold);
        MappedFile* bytes = &Mapped(file);
        TTF_Font* f = OpenWorking(*bytes, px);
        if (!f && file != SystemFontFile(bold)) {
            // A damaged bundled font: the system's copy of the same face.
            const std::string system = SystemFontFile(bold);
            if (!reportedFont[bold])
                Log::Write("[render] the font '" + file +
                           "' cannot be opened or drawn with; using '" + system + "'");
            bytes = &Mapped(system);
            f = OpenWorking(*bytes, px);
            file = system;
        }
        if (!f) {
            if (!reportedFont[bold]) LogSdlError("cannot open font '" + file + "'");
            reportedFont[bold] = true;
            return nullptr;
        }
        faceFile[bold] = bytes;
        if (threaded) PrepareDrawer(px, bold);
        return f;
    }

    // Opens the drawer's face of the weight on a worker while the program
    // starts, and has it load a glyph, which sets up the hinter for the
    // whole font: the frame's first lines then need none of that done. Not
    // when a drawer runs already (it opens the face when it needs it).
    void PrepareDrawer(int px, bool bold) {
        {
            std::lock_guard<std::mutex> lock(queueMutex);
            if (drawerRuns) return;
            drawerRuns = true;
        }
        if (!batch) batch = std::make_unique<WorkerBatch>(pool);
        batch->Run([this, px, bold](int worker) {
            const bool onWorker = worker != WorkerPool::kCaller;
            int w = 0, h = 0;
            if (TTF_Font* f = onWorker ? DrawerFont(px, bold) : nullptr)
                TTF_SizeUTF8(f, "Fe", &w, &h);
            Drain(onWorker);
        });
    }

    // The face of the weight, set to `px`.
    TTF_Font* Font(int px, bool bold) {
        if (!ttfReady) return nullptr;
        if (opening) TakeEarlyFaces();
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

    // Font(px, bold) once, then what it found; null where there is no face at that size.
    const SizeFacts* Facts(int px, bool bold) {
        px = std::clamp(px, 1, kMaxPixelSize);
        std::vector<SizeFacts>& known = sizeFacts[bold];
        if (known.empty()) known.resize(kMaxPixelSize + 1);
        SizeFacts& facts = known[static_cast<size_t>(px)];
        if (!facts.works) {
            TTF_Font* f = Font(px, bold);
            if (!f) return nullptr;
            facts = {true, TTF_FontLineSkip(f)};
        }
        return &facts;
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
        measured = {std::move(s), px, bold, w, h};
        return static_cast<float>(w);
    }

    // SurfaceSize, remembered.
    bool KnownSurfaceSize(const std::string& line, int px, bool bold, int& w, int& h) {
        StartKey(sizeKey, px, bold) += line;
        LineSize* known = lineSizes.Get(sizeKey);
        if (!known) {
            LineSize size;
            size.drawable = SurfaceSize(line, px, bold, size.w, size.h);
            known = &lineSizes.Put(sizeKey, size, 1);
        }
        w = known->w;
        h = known->h;
        return known->drawable;
    }

    // The size of the surface drawing `line` makes (SDL_ttf sizes it with
    // this same measure); false where drawing it would fail or give nothing.
    bool SurfaceSize(const std::string& line, int px, bool bold, int& w, int& h) {
        if (measured.px == px && measured.bold == bold && measured.line == line) {
            w = measured.w;
            h = measured.h;
        } else {
            TTF_Font* f = Font(px, bold);
            if (!f || TTF_SizeUTF8(f, line.c_str(), &w, &h) != 0) return false;
        }
        return w > 0 && h > 0;
    }

    // The drawer's face of the weight, set to `px`; null where it cannot be
    // opened (the main thread then draws the line).
    TTF_Font* DrawerFont(int px, bool bold) {
        FaceSet& w = drawerFaces;
        TTF_Font*& f = w.faces[bold];
        px = std::clamp(px, 1, kMaxPixelSize);
        const MappedFile* bytes = faceFile[bold];
        if (f && w.file[bold] != bytes) {
            CloseFace(f);
            f = nullptr;
        }
        if (!f) {
            if (!bytes || !bytes->data) return nullptr;
            f = OpenFace(bytes->data, bytes->size, px);
            if (!f) return nullptr;
            // Before any glyph is loaded, as for the main thread's faces.
            TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
            w.px[bold] = px;
            w.file[bold] = bytes;
        }
        if (w.px[bold] != px) {
            if (TTF_SetFontSize(f, px) != 0) return nullptr;
            w.px[bold] = px;
        }
        return f;
    }

    // Placing a line whose texture is not made yet: on a worker, when there
    // are workers and its size is known; otherwise at once, as ever.
    TextTexture* StartDrawing(const std::string& key, const std::string& line, int px, bool bold) {
        int w = 0, h = 0;
        if (!threaded || !SurfaceSize(line, px, bold, w, h)) return nullptr;
        TextTexture t;
        t.w = w;
        t.h = h;
        t.serial = NextTextureSerial();
        t.drawing = static_cast<int>(drawing.size());
        Drawing& d = drawing.emplace_back();
        d.key = key;
        d.line = line;
        d.px = px;
        d.bold = bold;
        d.serial = t.serial;
        d.w = w;
        d.h = h;
        TextTexture& stored = textures.Put(key, t, TextureCost(w, h));
        d.entry = &stored;
        d.texture = MakeWritableTexture(renderer, w, h, d.pixels, d.pitch);
        if (d.texture && SDL_SetTextureBlendMode(d.texture, SDL_BLENDMODE_BLEND) != 0)
            LogSdlError("SDL_SetTextureBlendMode failed");
        Queue(d);
        return &stored;
    }

    // Hands `d` to the drawer, started once a few wait.
    void Queue(Drawing& d) {
        bool wake = false;
        {
            std::lock_guard<std::mutex> lock(queueMutex);
            queue.push_back(&d);
            wake = !drawerRuns && queue.size() >= kLinesBeforeDrawer;
            drawerRuns = drawerRuns || wake;
        }
        if (wake) {
            if (!batch) batch = std::make_unique<WorkerBatch>(pool);
            // On the thread waiting for the batch it draws with the main thread's faces.
            batch->Run([this](int worker) { Drain(worker != WorkerPool::kCaller); });
        }
    }

    // The faces a job runs with. On the drawer's worker they note what fails
    // instead of reporting it, and the job runs again in FinishLines; on this
    // thread they measure, draw and report as Measure and RenderSurface do.
    struct JobFaces final : LineFaces {
        Impl& impl;
        const Drawing& job;
        const bool onWorker;
        bool failed = false;
        JobFaces(Impl& i, const Drawing& d, bool w) : impl(i), job(d), onWorker(w) {}
        TTF_Font* DrawerFace(int px, bool bold) {
            TTF_Font* f = job.weightOpened[bold] ? impl.DrawerFont(px, bold) : nullptr;
            failed = failed || !f;
            return f;
        }
        float Measure(std::string_view line, int px, bool bold) override {
            if (!onWorker) return impl.Measure(line, px, bold);
            TTF_Font* f = DrawerFace(px, bold);
            if (!f || line.empty()) return 0;
            std::string s(line);
            int w = 0, h = 0;
            if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) failed = true;
            return static_cast<float>(w);
        }
        int LineSkip(int px, bool bold) override {
            TTF_Font* f = onWorker ? DrawerFace(px, bold) : impl.Font(px, bold);
            return f ? TTF_FontLineSkip(f) : px;
        }
        SDL_Surface* RenderLineSurface(const std::string& line, int px, bool bold) override {
            if (!onWorker) return impl.RenderSurface(line, px, bold);
            TTF_Font* f = DrawerFace(px, bold);
            if (!f || line.empty()) return nullptr;
            SDL_Surface* s = TTF_RenderUTF8_Blended(f, line.c_str(), kWhite);
            failed = failed || !s;
            return s;
        }
    };

    void RunJob(Drawing& d, bool onWorker) {
        JobFaces faces(*this, d, onWorker);
        d.job(faces);
        d.filled = !faces.failed;
    }

    void DrawWithFaces(std::function<void(LineFaces&)> job) {
        Drawing d;
        d.job = std::move(job);
        if (!threaded) {
            RunJob(d, false);
            return;
        }
        if (opening) TakeEarlyFaces();  // the weights it tells of
        for (bool bold : {false, true}) d.weightOpened[bold] = faceFile[bold] != nullptr;
        Queue(drawing.emplace_back(std::move(d)));
    }

    // Draws a placed line or runs a job, with the drawer's faces on a worker.
    void Take(Drawing& d, bool onWorker) {
        if (d.job)
            RunJob(d, onWorker);
        else
            Draw(d, onWorker ? DrawerFont(d.px, d.bold) : Font(d.px, d.bold));
    }

    // Draws what is placed, oldest first, until nothing waits.
    void Drain(bool onWorker) {
        for (;;) {
            Drawing* d = nullptr;
            {
                std::lock_guard<std::mutex> lock(queueMutex);
                if (queue.empty()) {
                    drawerRuns = false;
                    return;
                }
                d = queue.front();
                queue.pop_front();
            }
            Take(*d, onWorker);
        }
    }

    // A line that fails here is drawn again in FinishLines, which reports why.
    static void Draw(Drawing& d, TTF_Font* f) {
        SDL_Surface* s = f ? TTF_RenderUTF8_Blended(f, d.line.c_str(), kWhite) : nullptr;
        if (s && d.texture && CopyLine(*s, d)) {
            SDL_FreeSurface(s);
            d.filled = true;
        } else {
            d.surface = s;
        }
    }

    // The surface's pixels into the texture made for them; false where they
    // are not what it was made for.
    static bool CopyLine(const SDL_Surface& s, Drawing& d) {
        if (s.w != d.w || s.h != d.h || s.format->format != SDL_PIXELFORMAT_ARGB8888 ||
            SDL_MUSTLOCK(&s))
            return false;
        for (int y = 0; y < s.h; ++y)
            std::memcpy(d.pixels + static_cast<size_t>(y) * static_cast<size_t>(d.pitch),
                        static_cast<const std::uint8_t*>(s.pixels) + y * s.pitch,
                        static_cast<size_t>(s.w) * 4);
        return true;
    }

    static size_t TextureCost(int w, int h) {
        return static_cast<size_t>(w) * static_cast<size_t>(h) * 4 + 64;
    }

    // Where a line drawn into `s` is kept: a region of an atlas page when
    // it fits one, else a texture of its own; null (reported) on failure.
    SDL_Texture* Keep(SDL_Surface* s, AtlasRegion& region) {
        if (atlas && atlas->Place(s, region)) return region.texture;
        return MakeTexture(s);
    }

    // The texture of a line drawn into `s`, or null (reported).
    SDL_Texture* MakeTexture(SDL_Surface* s) {
        SDL_Texture* t = MakeReadableTexture(renderer, s);
        if (!t) {
            LogSdlError("SDL_CreateTextureFromSurface failed for text");
            return nullptr;
        }
        if (SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND) != 0)
            LogSdlError("SDL_SetTextureBlendMode failed");
        return t;
    }

    void FinishLines() {
        finished.clear();
        finishedSerials.clear();
        if (drawing.empty()) return;
        // What the drawer has not taken is drawn here, newest first, while it goes on.
        for (;;) {
            Drawing* d = nullptr;
            {
                std::lock_guard<std::mutex> lock(queueMutex);
                if (queue.empty()) break;
                d = queue.back();
                queue.pop_back();
            }
            Take(*d, false);
        }
        if (batch) {
            try {
                batch->Wait();
            } catch (const std::exception& e) {
                // The lines it left without a surface are drawn below.
                Log::Failure("drawing text", e.what());
            }
            // Also when a failure ended the drawer before it saw the queue empty.
            std::lock_guard<std::mutex> lock(queueMutex);
            drawerRuns = false;
        }
        for (Drawing& d : drawing) {
            if (d.job) {
                try {
                    if (!d.filled) RunJob(d, false);
                } catch (const std::exception& e) {
                    // The frame's lines are still finished.
                    Log::Failure("drawing text", e.what());
                }
                continue;
            }
            FinishedLine line;
            if (d.texture) {
                UnlockReadable(d.texture);
                if (d.filled)
                    line = {d.texture, d.w, d.h};
                else
                    SDL_DestroyTexture(d.texture);
            }
            AtlasRegion region;
            if (!line.texture) {
                SDL_Surface* s = d.surface;
                if (!s) s = RenderSurface(d.line, d.px, d.bold);
                if (s) {
                    line.texture = Keep(s, region);
                    if (line.texture) {
                        line.w = s->w;
                        line.h = s->h;
                        line.sourceX = region.x;
                        line.sourceY = region.y;
                    }
                    SDL_FreeSurface(s);
                }
            }
            if (d.entry) {
                d.entry->texture = line.texture;
                d.entry->region = region;
                d.entry->w = line.w;
                d.entry->h = line.h;
                d.entry->drawing = -1;
                // A line that failed is remembered too, at what one costs.
                if (line.w != d.w || line.h != d.h)
                    textures.Recost(d.key, TextureCost(line.w, line.h));
            } else if (region.page >= 0) {
                // The cache let go of it while it was drawn; this frame still draws it.
                atlas->Retire(region);
            } else if (line.texture) {
                retired.push_back(line.texture);
            }
            finished.push_back(line);
            finishedSerials.push_back(d.serial);
        }
        drawing.clear();
    }

    FinishedLine Finished(std::uint64_t serial) const {
        auto it = std::lower_bound(finishedSerials.begin(), finishedSerials.end(), serial);
        if (it == finishedSerials.end() || *it != serial) return {};
        return finished[static_cast<size_t>(it - finishedSerials.begin())];
    }

    TextTexture* Texture(const std::string& line, int px, bool bold) {
        if (line.empty()) return nullptr;
        StartKey(textureKey, px, bold) += line;
        const std::string& key = textureKey;
        if (TextTexture* t = textures.Get(key)) return t->texture || t->drawing >= 0 ? t : nullptr;
        if (TextTexture* t = StartDrawing(key, line, px, bold)) return t;
        TextTexture t;
        if (SDL_Surface* s = RenderSurface(line, px, bold)) {
            t.texture = Keep(s, t.region);
            if (t.texture) {
                t.w = s->w;
                t.h = s->h;
                t.serial = t.region.page >= 0 ? t.region.serial : NextTextureSerial();
            }
            SDL_FreeSurface(s);
        }
        // A line that failed is remembered too, so it is not retried every frame.
        TextTexture& stored = textures.Put(key, t, TextureCost(t.w, t.h));
        return stored.texture ? &stored : nullptr;
    }

    SDL_Surface* RenderSurface(const std::string& line, int px, bool bold) {
        TTF_Font* f = Font(px, bold);
        if (!f || line.empty()) return nullptr;
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, line.c_str(), kWhite);
        if (!s) LogSdlError("TTF_RenderUTF8_Blended failed");
        return s;
    }
};

TextPainter::TextPainter(SDL_Renderer* renderer, TextAtlas* atlas)
    : TextPainter(renderer, atlas, WorkerPool::Shared()) {}
TextPainter::TextPainter(SDL_Renderer* renderer, TextAtlas* atlas, WorkerPool& pool)
    : impl_(std::make_unique<Impl>(renderer, atlas, pool)) {}
TextPainter::~TextPainter() = default;

const std::vector<TextLine>& TextPainter::Layout(std::string_view text, int px, bool bold,
                                                 float maxWidth, bool wrap) {
    if (!impl_->Facts(px, bold)) return impl_->none;
    int widthKey = wrap ? static_cast<int>(std::floor(maxWidth)) : -1;
    const std::string& key = LayoutKey(impl_->layoutKey, px, bold, widthKey, text);
    if (auto* lines = impl_->layouts.Get(key)) return *lines;
    auto lines = BreakLines(text, static_cast<float>(widthKey), wrap,
                            [&](std::string_view s) { return impl_->Measure(s, px, bold); });
    return impl_->layouts.Put(key, std::move(lines), 1);
}

int TextPainter::LineSkip(int px, bool bold) {
    const Impl::SizeFacts* facts = impl_->Facts(px, bold);
    return facts ? facts->lineSkip : px;
}

int TextPainter::FitSize(std::string_view text, int largest, int smallest, bool bold, bool wrap,
                         const Rect& rect) {
    if (text.empty() || largest <= smallest || !impl_->Facts(largest, bold)) return largest;
    // Whole pixels of the box: a box that moves by a fraction keeps its size.
    const int w = static_cast<int>(std::floor(rect.w)), h = static_cast<int>(std::floor(rect.h));
    std::string& key = StartKey(impl_->fitKey, largest, bold);
    AppendBytes(key, smallest);
    AppendBytes(key, w);
    AppendBytes(key, h);
    key += wrap ? 'w' : 'n';
    key += text;
    if (int* px = impl_->fittedSizes.Get(key)) return *px;
    std::vector<TextLine> lines;
    int px = FitPixelSize(
        text, largest, smallest, static_cast<float>(w), static_cast<float>(h), wrap,
        [&](std::string_view s, int size) { return impl_->Measure(s, size, bold); },
        [&](int size) { return static_cast<float>(LineSkip(size, bold)); }, &lines);
    // The lines that fitted are the ones Layout makes for this size and box
    // (same whole-pixel width), so drawing the text need not break it again.
    if (!lines.empty()) {
        const std::string& layoutKey = LayoutKey(impl_->layoutKey, px, bold, wrap ? w : -1, text);
        if (!impl_->layouts.Get(layoutKey)) impl_->layouts.Put(layoutKey, std::move(lines), 1);
    }
    return impl_->fittedSizes.Put(key, px, 1);
}

namespace {

// Where the lines of a block go in `rect`: the first one's top, and the left
// edge of a line `w` wide, by the alignment.
struct BlockPlacing {
    const Rect& rect;
    int column = 0;
    float top = 0;

    BlockPlacing(const Rect& r, TextAnchor alignment, float blockH) : rect(r) {
        const int a = static_cast<int>(alignment);
        column = a % 3;  // the enum runs upper, middle, lower; left, centre, right
        const int row = a / 3;
        top = row == 0   ? rect.y
              : row == 1 ? rect.y + (rect.h - blockH) * 0.5f
                         : rect.y + rect.h - blockH;
    }
    // Whole pixels keep glyphs crisp.
    float Left(float w) const {
        return std::round(column == 0   ? rect.x
                          : column == 1 ? rect.x + (rect.w - w) * 0.5f
                                        : rect.x + rect.w - w);
    }
};

}  // namespace

int TextPainter::PlaceBlock(std::string_view text, int px, bool bold, bool wrap, const Rect& rect,
                            TextAnchor alignment, std::vector<TextureBlit>& out) {
    if (text.empty() || px < 1) return 0;
    const auto& lines = Layout(text, px, bold, rect.w, wrap);
    if (lines.empty()) return 0;
    const float skip = static_cast<float>(LineSkip(px, bold));
    const BlockPlacing placing(rect, alignment, skip * static_cast<float>(lines.size()));
    float y = placing.top;
    int placed = 0;
    for (const TextLine& line : lines) {
        if (TextTexture* t = impl_->Texture(line.text, px, bold)) {
            const float w = static_cast<float>(t->w);
            out.push_back({t->texture, t->serial, placing.Left(w), std::round(y), w,
                           static_cast<float>(t->h), t->region.x, t->region.y, t->w, t->h});
            ++placed;
        }
        y += skip;
    }
    return placed;
}

Rect TextPainter::BlockBounds(std::string_view text, int px, bool bold, bool wrap, const Rect& rect,
                              TextAnchor alignment) {
    if (text.empty() || px < 1) return {};
    const auto& lines = Layout(text, px, bold, rect.w, wrap);
    if (lines.empty()) return {};
    const float skip = static_cast<float>(LineSkip(px, bold));
    const BlockPlacing placing(rect, alignment, skip * static_cast<float>(lines.size()));
    float y = placing.top;
    bool any = false;
    float left = 0, upper = 0, right = 0, lower = 0;
    for (const TextLine& line : lines) {
        int w = 0, h = 0;
        // A line's texture is as large as its surface, which this measures.
        if (!line.text.empty() && impl_->KnownSurfaceSize(line.text, px, bold, w, h)) {
            const float x0 = placing.Left(static_cast<float>(w)), y0 = std::round(y);
            left = any ? std::min(left, x0) : x0;
            upper = any ? std::min(upper, y0) : y0;
            right = std::max(any ? right : x0, x0 + static_cast<float>(w));
            lower = std::max(any ? lower : y0, y0 + static_cast<float>(h));
            any = true;
        }
        y += skip;
    }
    return {left, upper, right - left, lower - upper};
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

void TextPainter::FinishLines() {
    impl_->FinishLines();
}

TextPainter::FinishedLine TextPainter::Finished(std::uint64_t serial) const {
    return impl_->Finished(serial);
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

bool TextPainter::DrawsOnWorker() const {
    return impl_->threaded;
}

void TextPainter::DrawWithFaces(std::function<void(LineFaces&)> job) {
    impl_->DrawWithFaces(std::move(job));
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
