/*
 * Reads and writes pictures through two functions looked up in a shared library at run time. Both
 * entry points ask Library() first; if it holds an error text, that becomes SDL's error and
 * neither function pointer is called.
 */
#include "platform/render/ImageFiles.h"

#include <SDL.h>
#include <dlfcn.h>

namespace pt {

namespace {

constexpr const char* kImageLibrary = "libSDL2_image-2.0.so.0";

struct ImageLibrary {
    SDL_Surface* (*load)(const char*) = nullptr;
    int (*savePng)(SDL_Surface*, SDL_RWops*, int) = nullptr;
    std::string error;  // why it could not be loaded; empty when it was
};

// The static keeps a failure as well as a success, so a library missing at the first call is not
// tried again during the run.
const ImageLibrary& Library() {
    static const ImageLibrary library = [] {
        ImageLibrary l;
        void* handle = dlopen(kImageLibrary, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = dlerror();
            l.error = std::string("cannot load ") + kImageLibrary + ": " + (why ? why : "unknown");
            return l;
        }
        l.load = reinterpret_cast<SDL_Surface* (*)(const char*)>(dlsym(handle, "IMG_Load"));
        l.savePng = reinterpret_cast<int (*)(SDL_Surface*, SDL_RWops*, int)>(
            dlsym(handle, "IMG_SavePNG_RW"));
        if (!l.load || !l.savePng)
            l.error = std::string("no IMG_Load or IMG_SavePNG_RW in ") + kImageLibrary;
        return l;
    }();
    return library;
}

}  // namespace

SDL_Surface* LoadImageFile(const std::string& path) {
    const ImageLibrary& l = Library();
    if (!l.error.empty()) {
        // The text goes in as an argument, not as the format, so a percent sign in it stays
        // literal.
        SDL_SetError("%s", l.error.c_str());
        return nullptr;
    }
    return l.load(path.c_str());
}

bool SavePngFile(SDL_Surface* surface, const std::string& path) {
    const ImageLibrary& l = Library();
    if (!l.error.empty()) {
        SDL_SetError("%s", l.error.c_str());
        return false;
    }
    return SavePngThrough(surface, path, l.savePng);
}

}  // namespace pt
