// A scene with one of each widget at known window pixels, for the headless
// and window drawing tests. The canvas reference equals the 1280 x 720 window,
// so canvas units are pixels.
#pragma once

#include "platform/core/Engine.h"
#include "platform/render/Scene3D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace pt::testing {

// The camera clears to this colour, and WidgetScenePixels() computes its background expectations
// from the same constant, so changing it here moves both together.
constexpr Color kBackground = Color::Bytes(16, 20, 36);

// Borrowed pointers into the scene that BuildWidgetScene filled: nothing here frees them, so they
// must not be used once that scene's objects are gone.
struct WidgetScene {
    Object* canvas = nullptr;
    Image* red = nullptr;            // (20, 20) 100 x 100, opaque red
    Image* under = nullptr;          // (150, 20) 100 x 100, opaque blue
    Image* glass = nullptr;          // over `under`: white at half alpha
    Object* hidden = nullptr;        // (280, 20): green, hidden
    Object* hiddenParent = nullptr;  // (410, 20): hidden, its shown child is yellow
    Button* pressed = nullptr;       // (540, 20): grey image, held down
    Button* disabled = nullptr;      // (670, 20): grey image, not interactable
    Text* latin = nullptr;
    Text* arabic = nullptr;
    Slider* slider = nullptr;
    Toggle* toggle = nullptr;
};

// A child of `parent` at window pixels (x, y) from the top left, w x h.
inline Object* PlaceAt(Object* parent, const std::string& name, float x, float y, float w,
                       float h) {
    Object* o = parent->AddChild(name);
    // Anchor and pivot are both the top left corner, and y is negated because canvas y grows
    // upwards: (20, 150) becomes {20, -150}. The offset counts from the parent's corner, so it
    // equals window pixels only for a child of the full-window canvas.
    o->AddComponent<RectTransform>()->Place({0, 1}, {x, -y}, {w, h}, {0, 1});
    return o;
}

inline Image* Block(Object* parent, const std::string& name, float x, float y, Color c,
                    float size = 100) {
    auto* img = PlaceAt(parent, name, x, y, size, size)->AddComponent<Image>();
    img->color = c;
    return img;
}

// WidgetScenePixels() repeats these positions and colours as literal numbers, so moving or
// recolouring a widget means changing its expected pixel too. Without `with3D` only the camera and
// the canvas are built.
inline WidgetScene BuildWidgetScene(Scene& scene, bool with3D = true) {
    WidgetScene w;
    Object* cam = scene.CreateObject("Main Camera");
    cam->transform.localPosition = {0, 0, -10};
    cam->AddComponent<Camera>()->background = kBackground;
    if (with3D) {
        Object* atom = scene.CreateObject("Atom");
        atom->transform.localPosition = {0, -1.2f, 0};
        auto* nucleus = atom->AddChild("Nucleus")->AddComponent<MeshRenderer>();
        nucleus->color = Color::Bytes(230, 90, 60);
        nucleus->radius = 0.8f;
        nucleus->segments = 32;
        Object* ring = atom->AddChild("Ring");
        ring->transform.SetLocalEulerAngles({60, 0, 0});
        auto* torus = ring->AddComponent<MeshRenderer>();
        torus->shape = MeshRenderer::Shape::Torus;
        torus->radius = 2.2f;
        torus->tubeRadius = 0.03f;
        torus->color = Color::Bytes(120, 170, 255);
        Object* e = ring->AddChild("Electron1");
        // The distance equals the torus radius, so the electron sits on the ring, and as the
        // ring's child it takes on the 60 degree tilt.
        e->transform.localPosition = {2.2f, 0, 0};
        auto* electron = e->AddComponent<MeshRenderer>();
        electron->radius = 0.16f;
        electron->color = Color::Bytes(90, 200, 255);
        Object* label = atom->AddChild("Count");
        // Towards the camera at z = -10 and just outside the nucleus's radius of 0.8, so the
        // sphere does not cover the number.
        label->transform.localPosition = {0, 0, -0.9f};
        auto* tm = label->AddComponent<TextMesh>();
        tm->text = "26";
        tm->bold = true;
        tm->characterSize = 0.5f;
    }

    w.canvas = scene.CreateObject("UICanvas");
    w.canvas->AddComponent<Canvas>();
    w.canvas->AddComponent<RectTransform>()->Stretch();
    w.red = Block(w.canvas, "Red", 20, 20, Color{1, 0, 0, 1});
    w.under = Block(w.canvas, "Under", 150, 20, Color{0, 0, 1, 1});
    // Same rectangle as `under` and added after it, so it blends on top: half white over blue (0,
    // 0, 255) gives about (128, 128, 255).
    w.glass = Block(w.canvas, "Glass", 150, 20, Color{1, 1, 1, 0.5f});
    w.hidden = &Block(w.canvas, "Hidden", 280, 20, Color{0, 1, 0, 1})->GetObject();
    w.hidden->SetActive(false);
    w.hiddenParent = PlaceAt(w.canvas, "HiddenParent", 410, 20, 100, 100);
    // The child itself stays active, so it can only disappear through its parent.
    w.hiddenParent->AddChild("Child")->AddComponent<Image>()->color = Color{1, 1, 0, 1};
    w.hiddenParent->SetActive(false);

    Image* grey = Block(w.canvas, "Pressed", 540, 20, Color::Bytes(200, 200, 200));
    w.pressed = grey->GetObject().AddComponent<Button>();
    // Set directly, with no pointer input; the grey of 200 is then expected as 156.
    w.pressed->pressed = true;
    Image* off = Block(w.canvas, "Disabled", 670, 20, Color::Bytes(200, 200, 200));
    w.disabled = off->GetObject().AddComponent<Button>();
    // Expected red: 200 * 0.55 = 110, then 110 * 0.6 + 16 * 0.4 = 72.4, which gives 72.
    w.disabled->interactable = false;

    // A panel of texts, as the help panel shows them.
    Image* panel = PlaceAt(w.canvas, "Panel", 20, 150, 600, 250)->AddComponent<Image>();
    panel->color = Color::Bytes(250, 250, 252);
    // Large enough that pixel (21, 151), one in from the panel's corner, still shows the
    // background.
    panel->cornerRadius = 18;
    // Placed relative to the panel at (20, 150), so its corner lies at window pixel (44, 170).
    w.latin = PlaceAt(&panel->GetObject(), "Latin", 24, 20, 552, 90)->AddComponent<Text>();
    w.latin->text = "Change orientation axes or disable it\nHelp · Aidez-moi · Échelle";
    w.latin->fontSize = 26;
    w.latin->color = Color::Bytes(30, 34, 48);
    w.arabic = PlaceAt(&panel->GetObject(), "Arabic", 24, 130, 552, 100)->AddComponent<Text>();
    // Already in presentation forms and display order, the last letter of each line first.
    w.arabic->text = "ﺓﺪﻋﺎﺴﻤﻟﺍ\nﻥﺍﺭﻭﺪﻟﺍ ﻑﺎﻘﻳﺇ ﻭﺃ ﻥﺍﺭﻭﺪﻟﺍ ﺭﻮﺤﻣ ﺮﻴﻴﻐﺗ";
    w.arabic->fontSize = 30;
    w.arabic->alignment = TextAnchor::UpperRight;
    w.arabic->color = Color::Bytes(30, 34, 48);

    // A button picture made from text, as the app makes its buttons.
    Object* play = PlaceAt(w.canvas, "Play", 660, 150, 180, 64);
    // The picture is made at the button's own 180 x 64, so the two sizes should change together.
    play->AddComponent<Image>()->sprite = Sprite::FromText(
        "PlayLabel", "Play", Color::White(), Color::Bytes(46, 125, 220), 180, 64, 0.5f);
    play->AddComponent<Button>();

    // A slider at 30 %: track, fill and handle.
    Object* slider = PlaceAt(w.canvas, "Slider", 660, 260, 400, 24);
    auto* track = slider->AddComponent<Image>();
    track->color = Color::Bytes(210, 214, 224);
    track->cornerRadius = 12;
    w.slider = slider->AddComponent<Slider>();
    w.slider->maxValue = 10;
    // 3 of 10 puts the handle's centre at 660 + 0.3 * 400 = 780, where a white pixel is expected.
    w.slider->SetValueWithoutNotify(3);
    Object* fill = slider->AddChild("Fill");
    // Starts as wide as the track; the slider has to cut it back to its value, since pixel (1000,
    // 272) must show the track's colour.
    fill->AddComponent<RectTransform>()->Stretch();
    auto* fillImg = fill->AddComponent<Image>();
    fillImg->color = Color::Bytes(46, 125, 220);
    fillImg->cornerRadius = 12;
    // Nothing here hands the fill or the handle to the slider: they are tied to it only by being
    // its children and by their names, so keep both.
    Object* handle = slider->AddChild("Handle");
    handle->AddComponent<RectTransform>()->Place({0, 0.5f}, {0, 0}, {36, 36});
    auto* knob = handle->AddComponent<Image>();
    knob->color = Color::White();
    // Half of the 36 pixel side, which makes the knob a circle.
    knob->cornerRadius = 18;

    // A toggle, on.
    Object* toggle = PlaceAt(w.canvas, "Toggle", 660, 320, 40, 40);
    auto* box = toggle->AddComponent<Image>();
    box->color = Color::Bytes(210, 214, 224);
    box->cornerRadius = 8;
    // Its state is not set here, so the checkmark expected at (680, 340) relies on a toggle
    // starting out on.
    w.toggle = toggle->AddComponent<Toggle>();
    Object* check = toggle->AddChild("Checkmark");
    check->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {24, 24});
    auto* mark = check->AddComponent<Image>();
    mark->color = Color::Bytes(46, 125, 220);
    mark->cornerRadius = 6;
    return w;
}

}  // namespace pt::testing
