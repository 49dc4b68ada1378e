// PNG files in and out through SDL_image, which is loaded the first time a
// picture is read or written: linked at start it brings its own PNG, JPEG,
// TIFF and WebP libraries into every run, and most runs draw no picture file.
#pragma once

#include <string>

struct SDL_Surface;
struct SDL_RWops;

namespace pt {

// A new surface of the picture at `path` (caller frees it); null on failure,
// with SDL's error text set (or why SDL_image could not be loaded).
SDL_Surface* LoadImageFile(const std::string& path);
// Writes `surface` as PNG, whole or not at all (see SavePngThrough); false on
// failure, with the error text set.
bool SavePngFile(SDL_Surface* surface, const std::string& path);

// For the SavePngFile of each build: encodes with `encode` (SDL_image's
// IMG_SavePNG_RW) into memory, then writes the bytes through WriteFileWhole,
// so a full or read-only disk leaves no truncated picture. False with SDL's
// error text set.
bool SavePngThrough(SDL_Surface* surface, const std::string& path,
                    int (*encode)(SDL_Surface*, SDL_RWops*, int));

}  // namespace pt
