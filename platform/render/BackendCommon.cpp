// Pieces both backends use: SDL error lines, the OS language, stats, PNG reading.
#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/render/DrawingBackend.h"
#include "platform/render/ImageFiles.h"
#include "platform/render/SdlCheck.h"
#include "platform/render/TextureBlit.h"

namespace pt {

// Call this straight after the SDL call that failed, since a later one may replace the message.
void LogSdlError(const std::string& what) {
    Log::Write("[render] " + what + ": " + SDL_GetError());
}

namespace {

// SDL_image encodes into an SDL_RWops; this one grows a string.
struct PngBuffer {
    std::string bytes;
    // Where the next write starts; after a seek back this lies before the end of bytes.
    size_t pos = 0;
};

Sint64 PngSize(SDL_RWops* rw) {
    return static_cast<Sint64>(static_cast<PngBuffer*>(rw->hidden.unknown.data1)->bytes.size());
}
Sint64 PngSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    auto* b = static_cast<PngBuffer*>(rw->hidden.unknown.data1);
    // A whence other than CUR or END counts from the start. With 100 bytes, END and -8 give 92; a
    // result below 0 is refused and leaves pos as it was.
    const Sint64 base = whence == RW_SEEK_CUR   ? static_cast<Sint64>(b->pos)
                        : whence == RW_SEEK_END ? static_cast<Sint64>(b->bytes.size())
                                                : 0;
    if (base + offset < 0) return -1;
    b->pos = static_cast<size_t>(base + offset);
    return static_cast<Sint64>(b->pos);
}
size_t PngRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}
size_t PngWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* b = static_cast<PngBuffer*>(rw->hidden.unknown.data1);
    const size_t n = size * count;
    // Grows only by what runs past the end: at pos 8 of 10 bytes, writing 4 resizes to 12 and
    // overwrites the last 2. After a seek past the end, resize fills the gap with zeros.
    if (b->pos + n > b->bytes.size()) b->bytes.resize(b->pos + n);
    std::memcpy(b->bytes.data() + b->pos, data, n);
    b->pos += n;
    return count;
}
int PngClose(SDL_RWops* rw) {
    // Frees only the stream structure; the PngBuffer lives on SavePngThrough's stack and is still
    // read after the close.
    SDL_FreeRW(rw);
    return 0;
}

}  // namespace

bool SavePngThrough(SDL_Surface* surface, const std::string& path,
                    int (*encode)(SDL_Surface*, SDL_RWops*, int)) {
    PngBuffer buffer;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return false;
    rw->size = PngSize;
    rw->seek = PngSeek;
    rw->read = PngRead;
    rw->write = PngWrite;
    rw->close = PngClose;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &buffer;
    // The 1 leaves closing the stream to the encoder, which reaches PngClose, so rw must not be
    // used after this. The file is written only afterwards, so a failed encode leaves path
    // untouched.
    if (encode(surface, rw, 1) != 0) return false;
    std::string error;
    if (!WriteFileWhole(path, buffer.bytes, error)) {
        // Puts the file error where SDL_GetError finds it; "%s" keeps a percent sign in the text
        // from being read as a format.
        SDL_SetError("%s", error.c_str());
        return false;
    }
    return true;
}

std::string SystemLanguageFromOS() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return {};
    // The list ends with an entry whose language is null, so an empty list gives "". The text is
    // copied before SDL_free releases it.
    std::string lang = locales[0].language ? locales[0].language : "";
    SDL_free(locales);
    std::transform(lang.begin(), lang.end(), lang.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // "C" and "POSIX" name no language.
    bool letters = !lang.empty() && std::all_of(lang.begin(), lang.end(),
                                                [](unsigned char c) { return std::isalpha(c); });
    if (!letters || lang.size() < 2 || lang == "posix") return {};
    return lang;
}

std::uint64_t NextTextureSerial() {
    // Counting up before returning makes the first serial 1, so 0 is not given to a texture.
    static std::uint64_t last = 0;  // textures are made on the main thread only
    return ++last;
}

RenderStats GetRenderStats(const Backend& backend) {
    if (auto* b = dynamic_cast<const DrawingBackend*>(&backend)) return b->Stats();
    return {};
}

PixelImage::Rgba PixelImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    // Four bytes a pixel, rows packed without gaps: in an image 4 wide, x 1 and y 2 give (2 * 4 +
    // 1) * 4 = 36.
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

bool LoadPng(const std::string& path, PixelImage& out, std::string& error) {
    SDL_Surface* s = LoadImageFile(path);
    if (!s) {
        error = std::string("cannot read '") + path + "': " + SDL_GetError();
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) {
        error = std::string("cannot convert '") + path + "': " + SDL_GetError();
        return false;
    }
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
    if (SDL_LockSurface(rgba) != 0) {
        error = std::string("cannot lock '") + path + "': " + SDL_GetError();
        SDL_FreeSurface(rgba);
        return false;
    }
    // Copied row by row because SDL may pad its rows: pitch can exceed w * 4, while At expects
    // rows with no padding.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(out.rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(rgba->w) * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

}  // namespace pt
