// The start menu: a title screen with the app's name in its three languages,
// a small 3D atom whose electrons orbit, the first and last columns of the
// table as a frame, and a big start button that loads the table scene.
//
// Layout at the 1280 x 720 reference, y down in this note:
//   title        y 34..124    "Periodic Table", Arabic and French below it
//   atom         centre       3D, about y 325..505; element tiles either side
//   start button y 566..650   with a pulsing halo; the loading sign takes its place
// Upright (720 x 1280): the tiles in one row under the titles, the atom
// below them narrowed to fit the width, the start button 200 units above the
// bottom edge, where a thumb rests.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "app/arabic/FixMyArabic.h"
#include "app/atom/RotateAround.h"
#include "app/shell/GifPlayer.h"
#include "app/shell/KeepAtomWidthInView.h"
#include "app/shell/KeyboardFocus.h"
#include "app/shell/Languages.h"
#include "app/shell/MainMenuScreen.h"
#include "app/shell/PictureLabels.h"
#include "app/shell/RotateLoadingImage.h"
#include "content/scenes/SceneKit.h"
#include "content/scenes/Scenes.h"
#include "platform/render/Scene3D.h"
#include "platform/ui/Placement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace ptable {

namespace {

using pt::Color;
using pt::Vec2;
using pt::Vec3;

const Color kBackground{0.04f, 0.06f, 0.14f, 1};
const Color kTitleColor = Color::White();
const Color kSubtitleColor{0.78f, 0.85f, 0.98f, 1};
const Color kFrenchColor{0.62f, 0.7f, 0.86f, 1};
const Color kStartGreen = Color::Bytes(38, 166, 91);
const Color kHaloColor = Color::Bytes(120, 235, 160);
const Color kSpinnerColor = palette::kElectron;

// The app's name, in each language's strings.
constexpr const char* kTitleKey = "menu.title";

// Frames of both animations; the GifPlayer default count.
constexpr int kAnimationFrames = 12;

// ---------------------------------------------------------------------------
// Pictures made in code, so the menu needs no image files.

std::uint32_t Pack(Color c, float alpha) {
    auto byte = [](float v) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | byte(c.a * alpha);
}

// Twelve dots on a circle, the bright one a step further each frame with a
// fading tail behind it: the loading sign.
std::vector<pt::SpritePtr> SpinnerFrames() {
    constexpr int kSize = 128;
    constexpr float kCircle = 44, kDot = 10;
    std::vector<pt::SpritePtr> frames;
    for (int f = 0; f < kAnimationFrames; ++f) {
        std::vector<std::uint32_t> px(kSize * kSize, 0);
        for (int d = 0; d < kAnimationFrames; ++d) {
            // Clockwise from the top, the way a clock hand moves.
            const float a = 2 * pt::kPi * static_cast<float>(d) / kAnimationFrames;
            const float cx = kSize / 2.0f + kCircle * std::sin(a);
            const float cy = kSize / 2.0f - kCircle * std::cos(a);
            const int behind = (f - d + kAnimationFrames) % kAnimationFrames;
            const float shade = std::max(0.18f, 1.0f - static_cast<float>(behind) / 7.0f);
            for (int y = static_cast<int>(cy - kDot - 1); y <= static_cast<int>(cy + kDot + 1); ++y)
                for (int x = static_cast<int>(cx - kDot - 1); x <= static_cast<int>(cx + kDot + 1);
                     ++x) {
                    const float dist = std::hypot(static_cast<float>(x) + 0.5f - cx,
                                                  static_cast<float>(y) + 0.5f - cy);
                    const float cover = std::clamp(kDot + 0.5f - dist, 0.0f, 1.0f);
                    if (cover > 0)
                        px[static_cast<size_t>(y * kSize + x)] = Pack(kSpinnerColor, cover * shade);
                }
        }
        frames.push_back(
            pt::Sprite::FromPixels("Spinner" + std::to_string(f), kSize, kSize, std::move(px)));
    }
    return frames;
}

// A soft glow round a pill of `inner` size inside a picture of `outer` size,
// its strength breathing over the frames; clear inside the pill, so the
// button under it shows through.
std::vector<pt::SpritePtr> HaloFrames(Vec2 outer, Vec2 inner) {
    const int w = static_cast<int>(outer.x), h = static_cast<int>(outer.y);
    const float radius = inner.y / 2;
    const float flatX = inner.x / 2 - radius;
    std::vector<float> glow(static_cast<size_t>(w * h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float dx =
                std::max(std::fabs(static_cast<float>(x) + 0.5f - w / 2.0f) - flatX, 0.0f);
            const float dy = std::fabs(static_cast<float>(y) + 0.5f - h / 2.0f);
            const float outside = std::hypot(dx, dy) - radius;  // distance from the pill's edge
            if (outside > 0) glow[static_cast<size_t>(y * w + x)] = std::exp(-outside / 9.0f);
        }
    std::vector<pt::SpritePtr> frames;
    for (int f = 0; f < kAnimationFrames; ++f) {
        const float breath =
            0.3f + 0.7f * (0.5f + 0.5f * std::cos(2 * pt::kPi * f / kAnimationFrames));
        std::vector<std::uint32_t> px(glow.size());
        for (size_t i = 0; i < glow.size(); ++i) px[i] = Pack(kHaloColor, glow[i] * breath * 0.85f);
        frames.push_back(
            pt::Sprite::FromPixels("StartHalo" + std::to_string(f), w, h, std::move(px)));
    }
    return frames;
}

// ---------------------------------------------------------------------------
// Interface helpers: positions from the top centre of the canvas, y down.

pt::Object* PlacedFromTopCentre(pt::Object* parent, const std::string& name, Vec2 fromTopCentre,
                                Vec2 size) {
    return Placed(parent, name, {0.5f, 1}, {fromTopCentre.x, -fromTopCentre.y}, size);
}

pt::Text* AddTitleText(pt::Object* canvas, const std::string& name, const std::string& text,
                       float centreY, float height, float fontSize, bool bold, Color color) {
    // Across the screen but for a margin; on a narrow one the text shrinks to fit.
    constexpr float kMargin = 20;
    pt::Object* o = canvas->AddChild(name);
    auto* rt = o->AddComponent<pt::RectTransform>();
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    rt->anchoredPosition = {0, -centreY};
    rt->sizeDelta = {-2 * kMargin, height};
    auto* t = o->AddComponent<pt::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->bold = bold;
    t->color = color;
    t->wrap = false;
    t->bestFit = true;
    t->minFontSize = fontSize / 2;
    t->alignment = pt::TextAnchor::MiddleCenter;
    return t;
}

// Element tiles like the table's cells: number above, symbol below.
struct Tile {
    const char* symbol;
    const char* number;
    Color plate;
};

// A column either side of the atom; upright, one row under the titles, the
// left column left of the middle and the right one right of it.
void AddTileColumn(pt::Object* canvas, const std::string& name, float centreX,
                   const std::array<Tile, 3>& tiles) {
    constexpr float kTile = 66, kPitch = 76, kTop = 300;
    constexpr float kUprightTop = 310, kUprightInner = 70;
    const float side = centreX < 0 ? -1.0f : 1.0f;
    for (size_t i = 0; i < tiles.size(); ++i) {
        const Tile& t = tiles[i];
        const std::string label = std::string(t.number) + "\n" + t.symbol;
        pt::Object* o =
            PlacedFromTopCentre(canvas, name + std::to_string(i + 1),
                                {centreX, kTop + kPitch * static_cast<float>(i)}, {kTile, kTile});
        // Each column reads left to right: H Li Na, then He Ne Ar.
        const size_t fromMiddle = side < 0 ? tiles.size() - 1 - i : i;
        const float uprightX = side * (kUprightInner + kPitch * static_cast<float>(fromMiddle));
        pt::PlaceByOrientation(*o).portrait =
            pt::RectPlacement::At({0.5f, 1}, {uprightX, -kUprightTop}, {kTile, kTile});
        auto* image = o->AddComponent<pt::Image>();
        image->sprite = pt::Sprite::FromText(std::string("Tile") + t.symbol, label, Color::White(),
                                             t.plate, 132, 132, 0.16f);
        image->raycastTarget = false;
    }
}

// ---------------------------------------------------------------------------
// The 3D atom: a nucleus that turns slowly and three flat orbits seen from a
// little above, whose electrons circle it, the inner ones faster.

pt::MeshRenderer* AddSphere(pt::Object* o, float radius, Color color, bool glow = false) {
    auto* m = o->AddComponent<pt::MeshRenderer>();
    m->shape = pt::MeshRenderer::Shape::Sphere;
    m->radius = radius;
    m->color = color;
    m->emissive = glow;
    m->segments = 20;
    return m;
}

void BuildAtom(pt::Scene& scene) {
    pt::Object* atom = scene.CreateObject("MenuAtom");
    atom->transform.localPosition = {0, -0.55f, 0};

    pt::Object* nucleus = atom->AddChild("Nucleus");
    AddSphere(nucleus->AddChild("Core"), 0.27f, palette::kProton);
    const std::array<Vec3, 6> around = {
        {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}}};
    for (size_t i = 0; i < around.size(); ++i)
        AddSphere(nucleus->AddChild("Nucleon" + std::to_string(i + 1)), 0.23f,
                  i % 2 == 0 ? palette::kNeutron : palette::kProton)
            ->GetObject()
            .transform.localPosition = around[i] * 0.27f;
    // Upright, so the spin is a clean turn about its own vertical axis.
    auto* spin = nucleus->AddComponent<RotateAround>();
    spin->rotateAroundMySelf = true;
    spin->rotateAroundOther = false;
    spin->OrbitSpeed = 24;

    struct Orbit {
        float radius;
        int electrons;
        float speed;  // degrees per second
        Color color;
    };
    // In the colours of the atom view's first, third and sixth rings.
    const std::array<Orbit, 3> orbits = {{{1.5f, 2, 84, palette::kRings[0]},
                                          {2.4f, 3, 56, palette::kRings[2]},
                                          {3.3f, 4, 36, palette::kRings[5]}}};
    for (size_t k = 0; k < orbits.size(); ++k) {
        const Orbit& o = orbits[k];
        const std::string ringName = "Orbit" + std::to_string(k + 1);
        // A torus lies in its local x-y plane: a quarter turn about x lays it flat,
        // in the plane the electrons circle in about the vertical axis.
        pt::Object* ring = atom->AddChild(ringName);
        ring->transform.SetLocalEulerAngles({90, 0, 0});
        auto* tube = ring->AddComponent<pt::MeshRenderer>();
        tube->shape = pt::MeshRenderer::Shape::Torus;
        tube->radius = o.radius;
        tube->tubeRadius = 0.02f;
        tube->color = o.color;
        tube->segments = 96;
        for (int i = 0; i < o.electrons; ++i) {
            // Evenly spaced, each orbit's first electron at its own angle.
            const float a = 2 * pt::kPi * (static_cast<float>(i) / o.electrons + 0.13f * k);
            pt::Object* e = atom->AddChild(ringName + "Electron" + std::to_string(i + 1));
            e->transform.localPosition = {o.radius * std::cos(a), 0, o.radius * std::sin(a)};
            AddSphere(e, 0.13f, palette::kElectron, true);
            auto* orbit = e->AddComponent<RotateAround>();
            orbit->RotationTarg = nucleus;
            orbit->OrbitSpeed = o.speed;
        }
    }
}

}  // namespace

void BuildMenuScene(pt::Scene& scene) {
    pt::Object* camera = scene.CreateObject("Main Camera");
    // A little above the atom, looking down at it, so its flat orbits read as ellipses.
    camera->transform.localPosition = {0, 3.4f, -9.4f};
    camera->transform.localRotation =
        pt::Quat::AngleAxis(std::atan2(3.4f, 9.4f) * pt::kRadToDeg, {1, 0, 0});
    camera->AddComponent<pt::Camera>()->background = kBackground;

    // First in the scene, so the menu is in its waiting state before anything else starts.
    auto* menu = scene.CreateObject("MenuController")->AddComponent<MainMenuScreen>();

    BuildAtom(scene);

    pt::Object* canvas = scene.CreateObject("MenuCanvas");
    camera->AddComponent<KeepAtomWidthInView>()->canvas = canvas->AddComponent<pt::Canvas>();
    canvas->AddComponent<pt::RectTransform>()->Stretch();

    auto title = [](const char* code) { return InterfaceText(LanguageIndex(code), kTitleKey); };
    AddTitleText(canvas, "Title", title("en"), 78, 96, 76, true, kTitleColor);
    // Stored in logical order; the fixer shapes it for display at start.
    AddTitleText(canvas, "SubtitleArabic", title("ar"), 160, 58, 40, true, kSubtitleColor)
        ->GetObject()
        .AddComponent<FixMyArabic>();
    AddTitleText(canvas, "SubtitleFrench", title("fr"), 214, 44, 30, false, kFrenchColor);

    // The table's outer columns frame the atom: alkali metals left, noble gases right.
    AddTileColumn(canvas, "LeftTile", -330,
                  {{{"H", "1", Color::Bytes(64, 150, 90)},
                    {"Li", "3", Color::Bytes(214, 92, 60)},
                    {"Na", "11", Color::Bytes(214, 92, 60)}}});
    AddTileColumn(canvas, "RightTile", 330,
                  {{{"He", "2", Color::Bytes(120, 90, 200)},
                    {"Ne", "10", Color::Bytes(120, 90, 200)},
                    {"Ar", "18", Color::Bytes(120, 90, 200)}}});

    // The start button, with its breathing halo as a child so it goes when the button goes.
    constexpr Vec2 kButtonSize{340, 84};
    constexpr Vec2 kHaloSize{400, 144};
    constexpr float kButtonCentreY = 608;
    constexpr float kUprightButtonLift = 200;  // centre above the bottom edge
    const pt::RectPlacement uprightButton =
        pt::RectPlacement::At({0.5f, 0}, {0, kUprightButtonLift}, kButtonSize);
    pt::Object* start =
        PlacedFromTopCentre(canvas, "StartButton", {0, kButtonCentreY}, kButtonSize);
    pt::PlaceByOrientation(*start).portrait = uprightButton;
    start->AddComponent<pt::Image>()->sprite = pt::Sprite::FromText(
        "StartButton", "▶  Start", Color::White(), kStartGreen, 680, 168, 0.5f);
    auto* button = start->AddComponent<pt::Button>();
    button->onClick.Add("MainMenuScreen.loadBodyScene", [menu] { menu->loadBodyScene(); });
    // "Start" in the system language.
    start->AddComponent<PictureLabels>()->labels = {
        {start->Require<pt::Image>().sprite, "▶", "menu.start"}};

    pt::Object* halo = start->AddChild("Halo");
    halo->AddComponent<pt::RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, kHaloSize);
    auto* haloImage = halo->AddComponent<pt::RawImage>();
    haloImage->raycastTarget = false;  // presses go through to the button
    auto* haloPlayer = halo->AddComponent<GifPlayer>();
    haloPlayer->frames = HaloFrames(kHaloSize, kButtonSize);
    haloImage->texture = haloPlayer->frames.front();

    // The loading sign in the button's place. Built shown: the menu hides it at start.
    pt::Object* sign = PlacedFromTopCentre(canvas, "LoadingSign", {0, kButtonCentreY}, {88, 88});
    pt::RectPlacement uprightSign = uprightButton;
    uprightSign.sizeDelta = {88, 88};
    pt::PlaceByOrientation(*sign).portrait = uprightSign;
    auto* signImage = sign->AddComponent<pt::RawImage>();
    signImage->raycastTarget = false;
    auto* spinner = sign->AddComponent<GifPlayer>();
    spinner->frames = SpinnerFrames();
    spinner->framesPerSecond = 12;
    signImage->texture = spinner->frames.front();
    sign->AddComponent<RotateLoadingImage>();

    menu->StartBton = button;
    menu->LoadingSign = signImage;

    // A keyboard reaches the start button too: Tab, then Enter.
    auto* focus = menu->GetObject().AddComponent<KeyboardFocus>();
    focus->ring = AddFocusRing(canvas);
}

}  // namespace ptable
