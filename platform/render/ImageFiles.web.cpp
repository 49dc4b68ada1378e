// The browser build links SDL_image into the program: a page has no shared
// libraries to load later, and the one package holds everything it needs.
#include "platform/render/ImageFiles.h"

#include <SDL.h>
#include <SDL_image.h>

namespace pt {

SDL_Surface* LoadImageFile(const std::string& path) {
    return IMG_Load(path.c_str());
}

bool SavePngFile(SDL_Surface* surface, const std::string& path) {
    return SavePngThrough(surface, path, IMG_SavePNG_RW);
}

}  // namespace pt
