/*
 * Takes 8-bit sRGB colours through linear light into a dichromacy simulation, Lab coordinates and
 * luminance contrast. Simulate returns sRGB bytes again, so its result can go on to ToLab or
 * ContrastRatio. To compare two colours as a dichromat sees them, pass each through Simulate and
 * ToLab, then both to Ciede2000. No state is kept between calls.
 */
#include "app/table/ColorVision.h"

#include <algorithm>
#include <cmath>

namespace ptable {

namespace {

constexpr double kPi = 3.14159265358979323846;

double ToLinear(std::uint8_t channel) {
    double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The clamp comes first because the simulation matrices have negative entries: pure blue under
// protanopia gives a red of -0.204868, which would wrap in the cast to a byte.
std::uint8_t FromLinear(double v) {
    v = std::clamp(v, 0.0, 1.0);
    double c = v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
    return static_cast<std::uint8_t>(std::lround(c * 255));
}

using Matrix = std::array<std::array<double, 3>, 3>;

// Machado et al. 2009, table of simulation matrices, severity 1.0.
// clang-format off
constexpr Matrix kProtanopia = {{
    { 0.152286,  1.052583, -0.204868},
    { 0.114503,  0.786281,  0.099216},
    {-0.003882, -0.048116,  1.051998}}};
// Each row adds up to 1 within rounding, as in the other two matrices, so greys stay grey.
constexpr Matrix kDeuteranopia = {{
    { 0.367322,  0.860646, -0.227968},
    { 0.280085,  0.672501,  0.047413},
    {-0.011820,  0.042940,  0.968881}}};
constexpr Matrix kTritanopia = {{
    { 1.255528, -0.076749, -0.178779},
    {-0.078411,  0.930809,  0.147602},
    { 0.004733,  0.691367,  0.303900}}};
// clang-format on

double LabCurve(double t) {
    // With these exact fractions the two branches meet without a step: at 216/24389 the cube root
    // is 6/29, and the line gives (8 + 16) / 116, the same value.
    constexpr double kEpsilon = 216.0 / 24389.0, kKappa = 24389.0 / 27.0;
    return t > kEpsilon ? std::cbrt(t) : (kKappa * t + 16) / 116;
}

double RelativeLuminance(Srgb c) {
    return 0.2126 * ToLinear(c.r) + 0.7152 * ToLinear(c.g) + 0.0722 * ToLinear(c.b);
}

double Degrees(double radians) {
    return radians * 180 / kPi;
}
double Radians(double degrees) {
    return degrees * kPi / 180;
}

}  // namespace

const char* VisionName(Vision v) {
    switch (v) {
        case Vision::Normal:
            return "normal vision";
        case Vision::Deuteranopia:
            return "deuteranopia";
        case Vision::Protanopia:
            return "protanopia";
        case Vision::Tritanopia:
            return "tritanopia";
    }
    return "?";
}

Srgb Simulate(Srgb c, Vision v) {
    const Matrix* m = v == Vision::Deuteranopia ? &kDeuteranopia
                      : v == Vision::Protanopia ? &kProtanopia
                      : v == Vision::Tritanopia ? &kTritanopia
                                                : nullptr;
    if (!m) return c;
    std::array<double, 3> in = {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b)}, out{};
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k) out[i] += (*m)[i][k] * in[k];
    return {FromLinear(out[0]), FromLinear(out[1]), FromLinear(out[2])};
}

Lab ToLab(Srgb c) {
    double r = ToLinear(c.r), g = ToLinear(c.g), b = ToLinear(c.b);
    // sRGB to XYZ, relative to the D65 white point.
    double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    double fx = LabCurve(x), fy = LabCurve(y), fz = LabCurve(z);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

// Sharma, Wu and Dalal, "The CIEDE2000 color-difference formula:
// implementation notes" (2005), equations 2 to 21.
double Ciede2000(const Lab& x, const Lab& y) {
    double c1 = std::hypot(x.a, x.b), c2 = std::hypot(y.a, y.b);
    double cMean = (c1 + c2) / 2;
    double c7 = std::pow(cMean, 7);
    // Stretches the a axis for colours near grey: g is 0.5 at zero chroma and falls towards 0 as
    // chroma grows.
    double g = 0.5 * (1 - std::sqrt(c7 / (c7 + std::pow(25.0, 7))));
    double a1 = (1 + g) * x.a, a2 = (1 + g) * y.a;
    double cp1 = std::hypot(a1, x.b), cp2 = std::hypot(a2, y.b);
    auto hue = [](double b, double a) {
        if (b == 0 && a == 0) return 0.0;
        double h = Degrees(std::atan2(b, a));
        return h < 0 ? h + 360 : h;
    };
    double hp1 = hue(x.b, a1), hp2 = hue(y.b, a2);

    double dL = y.l - x.l;
    double dC = cp2 - cp1;
    double dh = 0;
    if (cp1 * cp2 != 0) {
        dh = hp2 - hp1;
        // Takes the short way round the hue circle: from 350 to 10 the difference is -340, which
        // becomes 20.
        if (dh > 180) dh -= 360;
        if (dh < -180) dh += 360;
    }
    double dH = 2 * std::sqrt(cp1 * cp2) * std::sin(Radians(dh / 2));

    double lMean = (x.l + y.l) / 2;
    double cpMean = (cp1 + cp2) / 2;
    // The plain sum stays when either colour has no chroma: its hue is 0, so the sum is the
    // other's hue. For 350 and 10 the sum is 360 and the mean becomes 0, not 180.
    double hMean = hp1 + hp2;
    if (cp1 * cp2 != 0) {
        if (std::abs(hp1 - hp2) <= 180)
            hMean /= 2;
        else
            hMean = hMean < 360 ? (hMean + 360) / 2 : (hMean - 360) / 2;
    }
    double t = 1 - 0.17 * std::cos(Radians(hMean - 30)) + 0.24 * std::cos(Radians(2 * hMean)) +
               0.32 * std::cos(Radians(3 * hMean + 6)) - 0.20 * std::cos(Radians(4 * hMean - 63));
    double dTheta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
    double cp7 = std::pow(cpMean, 7);
    double rc = 2 * std::sqrt(cp7 / (cp7 + std::pow(25.0, 7)));
    double l50 = (lMean - 50) * (lMean - 50);
    double sl = 1 + 0.015 * l50 / std::sqrt(20 + l50);
    double sc = 1 + 0.045 * cpMean;
    double sh = 1 + 0.015 * cpMean * t;
    // rc stays below 2 and dTheta at most 30, so rt lies between -1.74 and 0, too small in size to
    // make the sum under the root negative.
    double rt = -std::sin(Radians(2 * dTheta)) * rc;
    double fl = dL / sl, fc = dC / sc, fh = dH / sh;
    return std::sqrt(fl * fl + fc * fc + fh * fh + rt * fc * fh);
}

double ContrastRatio(Srgb x, Srgb y) {
    double lx = RelativeLuminance(x), ly = RelativeLuminance(y);
    // Puts the lighter colour on top, so argument order does not matter; black and white give 1.05
    // / 0.05 = 21.
    if (lx < ly) std::swap(lx, ly);
    return (lx + 0.05) / (ly + 0.05);
}

}  // namespace ptable
