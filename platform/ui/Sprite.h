// Pictures for UI images and buttons: from a PNG file under the resource
// folder, from text drawn into a texture, or from pixels made in code. The
// renderer turns a sprite into a texture the first time it draws it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace pt {

class Sprite {
  public:
    enum class Kind { File, Text, Pixels, Solid };

    std::string name;  // what the scene dump shows
    Kind kind = Kind::Solid;
    std::string path;  // File: relative to the resource folder, or absolute
    // Text: a label drawn on a rounded plate, so buttons need no hand-drawn art.
    std::string text;
    Color textColor = Color::White();
    Color plateColor = Color::Clear();
    float cornerRadius = 0;             // share of the shorter side, 0 to 0.5
    int width = 0, height = 0;          // Text and Pixels: texture size in pixels
    std::vector<std::uint32_t> pixels;  // Pixels: RGBA8888, row-major
    // Bump after changing the fields of a sprite already drawn, so the
    // renderer makes its texture again.
    int revision = 0;

    static std::shared_ptr<Sprite> FromFile(std::string name, std::string path);
    static std::shared_ptr<Sprite> FromText(std::string name, std::string text, Color textColor,
                                            Color plateColor, int width, int height,
                                            float cornerRadius = 0.2f);
    static std::shared_ptr<Sprite> FromPixels(std::string name, int width, int height,
                                              std::vector<std::uint32_t> rgba);
    // A plain white sprite that the image colour tints.
    static std::shared_ptr<Sprite> Solid(std::string name);
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace pt
