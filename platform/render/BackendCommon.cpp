// Pieces both backends use: SDL error lines, the OS language, stats, PNG reading.
#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/render/DrawingBackend.h"
#include "platform/render/ImageFiles.h"
#include "platform/render/SdlCheck.h"
#include "platform/render/TextureBlit.h"

namespace pt {

void LogSdlError(const std::string& what) {
    Log::Write("[render] " + what + ": " + SDL_GetError());
}

std::string SystemLanguageFromOS() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return {};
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
    static std::uint64_t last = 0;  // textures are made on the main thread only
    return ++last;
}

RenderStats GetRenderStats(const Backend& backend) {
    if (auto* b = dynamic_cast<const DrawingBackend*>(&backend)) return b->Stats();
    return {};
}

PixelImage::Rgba PixelImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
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
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(out.rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(rgba->w) * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

}  // namespace pt
