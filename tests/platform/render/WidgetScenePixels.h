// Pixels the widget scene fixes, checked in a saved frame of either backend.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/render/Backends.h"
#include "tests/platform/render/WidgetScene.h"

namespace pt::testing {

struct Expect {
    const char* what;
    int x, y;
    int r, g, b;
};

inline ::testing::AssertionResult PixelNear(const PixelImage& img, const Expect& e,
                                            int tolerance = 2) {
    auto p = img.At(e.x, e.y);
    if (std::abs(p.r - e.r) <= tolerance && std::abs(p.g - e.g) <= tolerance &&
        std::abs(p.b - e.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << e.what << " at (" << e.x << ", " << e.y << "): expected rgb(" << e.r << ", " << e.g
           << ", " << e.b << "), got rgb(" << p.r << ", " << p.g << ", " << p.b << ")";
}

// Fills opaque and see-through, tints, rounded corners and hidden objects,
// in 1280 x 720 window pixels.
inline std::vector<Expect> WidgetScenePixels() {
    int bgR = static_cast<int>(kBackground.r * 255 + 0.5f);
    int bgG = static_cast<int>(kBackground.g * 255 + 0.5f);
    int bgB = static_cast<int>(kBackground.b * 255 + 0.5f);
    return {
        {"opaque red image", 70, 70, 255, 0, 0},
        {"red image's first pixel", 20, 20, 255, 0, 0},
        {"just left of the red image", 19, 70, bgR, bgG, bgB},
        {"half-transparent white over blue", 200, 70, 128, 128, 255},
        {"hidden object", 330, 70, bgR, bgG, bgB},
        {"shown child of a hidden object", 460, 70, bgR, bgG, bgB},
        {"held button: grey times the pressed tint", 590, 70, 156, 156, 156},
        // 200 * 0.55, then drawn at alpha 0.6 over the background.
        {"disabled button", 720, 70, static_cast<int>(110 * 0.6f + bgR * 0.4f + 0.5f),
         static_cast<int>(110 * 0.6f + bgG * 0.4f + 0.5f),
         static_cast<int>(110 * 0.6f + bgB * 0.4f + 0.5f)},
        {"slider fill left of the value", 700, 272, 46, 125, 220},
        {"slider track right of the value", 1000, 272, 210, 214, 224},
        {"toggle's checkmark, on", 680, 340, 46, 125, 220},
        {"rounded panel corner stays clear", 21, 151, bgR, bgG, bgB},
        // The slider's handle is white and centred on 30 % of the track.
        {"slider handle", 660 + 120, 272, 255, 255, 255},
    };
}

}  // namespace pt::testing
