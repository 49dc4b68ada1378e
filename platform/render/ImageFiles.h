// PNG files in and out through SDL_image, which is loaded the first time a
// picture is read or written: linked at start it brings its own PNG, JPEG,
// TIFF and WebP libraries into every run, and most runs draw no picture file.
#pragma once

#include <string>

struct SDL_Surface;

namespace pt {

// A new surface of the picture at `path` (caller frees it); null on failure,
// with SDL's error text set (or why SDL_image could not be loaded).
SDL_Surface* LoadImageFile(const std::string& path);
// Writes `surface` as PNG; false on failure, with the error text set.
bool SavePngFile(SDL_Surface* surface, const std::string& path);

}  // namespace pt
