// Last step of the table scene: the top bar's right side (the maker's links,
// the info panel switch and the screenshot button), the screenshot and
// keep-awake components, and the orbit animation of the atom model.
//
// Top bar at the 1280 x 720 reference, y 0..64, from the right edge:
//   screenshot 52 units, then the info switch, then seven round link buttons.
#include <array>
#include <string>

#include "app/atom/RotateAround.h"
#include "app/capture/OpenSoicalURL.h"
#include "app/capture/ScreenShoot.h"
#include "app/shell/ScreenDim.h"
#include "app/shell/ShowHide.h"
#include "app/shell/ShowHideTarg.h"
#include "content/scenes/TableScene.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace ptable {

namespace {

using pt::Color;
using pt::Vec2;

constexpr float kBarHeight = 64;
constexpr float kShotSize = 52;
constexpr float kRoundSize = 44;
constexpr float kRoundPitch = 52;
constexpr float kRightMargin = 10;
// Pictures at twice their size on screen, so they stay sharp on dense screens.
constexpr int kPictureScale = 2;

pt::SpritePtr RoundPicture(const std::string& name, const char* glyph, Color plate, float size) {
    const int px = static_cast<int>(size) * kPictureScale;
    return pt::Sprite::FromText(name, glyph, Color::White(), plate, px, px, 0.5f);
}

// A button at `centreFromRight` units left of the top bar's right edge, its
// own image being its picture.
pt::Object* BarButton(pt::Object* bar, const std::string& name, float centreFromRight, float size,
                      const pt::SpritePtr& picture) {
    pt::Object* o = bar->AddChild(name);
    o->AddComponent<pt::RectTransform>()->Place({1, 0.5f}, {-centreFromRight, 0}, {size, size});
    o->AddComponent<pt::Image>()->sprite = picture;
    o->AddComponent<pt::Button>();
    return o;
}

// The seven link buttons, right to left in the bar.
struct Link {
    const char* object;
    const char* glyph;
    Color plate;
    const char* label;
    void (OpenSoicalURL::*open)();
};
const std::array<Link, 7> kLinks = {{
    {"InstagramButton", "◎", Color::Bytes(193, 53, 132), "OpenSoicalURL.openInstagramURL",
     &OpenSoicalURL::openInstagramURL},
    {"TwitterButton", "𝕏", Color::Bytes(20, 23, 26), "OpenSoicalURL.openTwittersURL",
     &OpenSoicalURL::openTwittersURL},
    {"YouTubeButton", "▶", Color::Bytes(224, 36, 36), "OpenSoicalURL.openYouTubeURL",
     &OpenSoicalURL::openYouTubeURL},
    {"FacebookButton", "f", Color::Bytes(24, 119, 242), "OpenSoicalURL.openFacebookURL",
     &OpenSoicalURL::openFacebookURL},
    {"AppStoreButton", "A", Color::Bytes(13, 150, 246), "OpenSoicalURL.openAppStoreURL",
     &OpenSoicalURL::openAppStoreURL},
    {"GooglePlayButton", "GP", Color::Bytes(1, 135, 95), "OpenSoicalURL.openGooglePlayURL",
     &OpenSoicalURL::openGooglePlayURL},
    {"HomePageButton", "⌂", Color::Bytes(214, 120, 30), "OpenSoicalURL.openQMVURL",
     &OpenSoicalURL::openQMVURL},
}};

// Each ring turns about the vertical axis through the nucleus, the inner ones
// faster, so its electrons travel round the nucleus and the rings fan out
// like an armillary sphere; the nucleus spins slowly in the middle.
// Degrees per second, ring n1 first.
constexpr std::array<float, 7> kRingSpeeds = {20, 17, 14, 12, 10, 8, 6};
constexpr float kNucleusSpeed = 15;

void AnimateAtom(pt::Object* atomContainer) {
    if (!atomContainer) return;
    // The model's objects are the atom view's; they only gain components here,
    // so its show/hide by path keeps working.
    pt::Object* torus = atomContainer->Find("Torus");
    pt::Object* nucleus = torus ? torus->Find("Nucleus") : nullptr;
    if (!nucleus) return;
    for (size_t k = 0; k < kRingSpeeds.size(); ++k) {
        pt::Object* ring = torus->Find("n" + std::to_string(k + 1));
        if (!ring) continue;
        // The ring is centred on the nucleus: the orbit keeps it in place and turns it.
        auto* orbit = ring->AddComponent<RotateAround>();
        orbit->RotationTarg = nucleus;
        orbit->OrbitSpeed = kRingSpeeds[k];
    }
    auto* spin = nucleus->AddComponent<RotateAround>();
    spin->rotateAroundMySelf = true;
    spin->rotateAroundOther = false;
    spin->OrbitSpeed = kNucleusSpeed;
}

}  // namespace

void BuildCaptureAndLinks(pt::Scene&, TableSceneParts& parts) {
    pt::Object* bar = parts.controlsLayer->AddChild("TopBar");
    auto* barRect = bar->AddComponent<pt::RectTransform>();
    barRect->anchorMin = {0, 1};
    barRect->anchorMax = {1, 1};
    barRect->pivot = {0.5f, 1};
    barRect->sizeDelta = {0, kBarHeight};

    // Screenshot: the controls and the player leave the picture. The layers are
    // listed rather than their widgets, so widgets hidden on purpose (a pause
    // button while stopped) keep their own state when the layers come back.
    float right = kRightMargin + kShotSize / 2;
    pt::Object* shot =
        BarButton(bar, "ScreenshotButton", right, kShotSize,
                  RoundPicture("ScreenshotButton", "◉", Color::Bytes(0, 128, 128), kShotSize));
    auto* screenShoot = parts.controllers->AddComponent<ScreenShoot>();
    for (pt::Object* layer : {parts.playerLayer, parts.controlsLayer})
        if (layer) screenShoot->HideFromScreenShot.push_back(layer);
    shot->Require<pt::Button>().onClick.Add("ScreenShoot.TakeScreenshot",
                                            [screenShoot] { screenShoot->TakeScreenshot(); });

    // Info switch: shows and hides the element's info panel, so the model can
    // be seen whole; its two pictures swap with it.
    right += kShotSize / 2 + 8 + kRoundSize / 2;
    if (pt::Object* info = parts.atomLayer ? parts.atomLayer->Find("InfoPanel") : nullptr) {
        pt::Object* button = BarButton(bar, "InfoButton", right, kRoundSize, nullptr);
        button->Require<pt::Image>().color = Color::Clear();  // the pictures are its children
        pt::Object* shown = AddUiObject(button, "InfoShown");
        shown->AddComponent<pt::Image>()->sprite =
            RoundPicture("InfoShown", "ℹ", Color::Bytes(40, 110, 200), kRoundSize);
        pt::Object* hidden = AddUiObject(button, "InfoHidden");
        hidden->AddComponent<pt::Image>()->sprite =
            RoundPicture("InfoHidden", "ℹ", Color::Bytes(105, 105, 115), kRoundSize);
        hidden->SetActive(false);

        auto* toggle = button->AddComponent<ShowHide>();
        toggle->targ = info;
        auto* pictures = button->AddComponent<ShowHideTarg>();
        pictures->TargetObjectMale = shown;
        pictures->TargetObjectFemale = hidden;
        auto& click = button->Require<pt::Button>().onClick;
        click.Add("ShowHide.ShowHideTarg", [toggle] { toggle->ShowHideTarg(); });
        click.Add("ShowHideTarg.HideShowTarg", [pictures] { pictures->HideShowTarg(); });
        right += kRoundPitch;
    }

    // The maker's pages.
    pt::Object* links = bar->AddChild("Links");
    links->AddComponent<pt::RectTransform>()->Stretch();
    auto* social = links->AddComponent<OpenSoicalURL>();
    for (const Link& l : kLinks) {
        pt::Object* o = BarButton(links, l.object, right, kRoundSize,
                                  RoundPicture(l.object, l.glyph, l.plate, kRoundSize));
        o->Require<pt::Button>().onClick.Add(l.label,
                                             [social, open = l.open] { (social->*open)(); });
        right += kRoundPitch;
    }

    // Narration plays while nobody touches the phone: keep the screen awake.
    parts.controllers->AddComponent<ScreenDim>();

    AnimateAtom(parts.atomContainer);
}

}  // namespace ptable
