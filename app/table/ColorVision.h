// How colours look to people with a colour-vision deficiency, and how far
// apart two colours look: the simulation of Machado, Oliveira and Fernandes
// (2009) at full severity, and the CIEDE2000 colour difference. The table's
// colour-blind palette is chosen and checked with these.
#pragma once

#include <array>
#include <cstdint>

namespace ptable {

// sRGB, 0 to 255 a channel.
struct Srgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

struct Lab {
    double l = 0, a = 0, b = 0;
};

enum class Vision { Normal, Deuteranopia, Protanopia, Tritanopia };
inline constexpr std::array kAllVisions = {Vision::Normal, Vision::Deuteranopia, Vision::Protanopia,
                                           Vision::Tritanopia};
const char* VisionName(Vision v);

// The colour as a person with that dichromacy sees it (Normal: unchanged, up
// to rounding). The simulation works on linear light, as the paper's matrices do.
Srgb Simulate(Srgb c, Vision v);

// CIE L*a*b* under D65, the white of sRGB.
Lab ToLab(Srgb c);

// CIEDE2000 difference with the parametric factors kL = kC = kH = 1.
double Ciede2000(const Lab& x, const Lab& y);

// WCAG contrast ratio of two colours, 1 to 21.
double ContrastRatio(Srgb x, Srgb y);

}  // namespace ptable
