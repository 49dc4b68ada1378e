// Last step of the table scene: the top bar's right side (the maker's links,
// the info panel switch and the screenshot button), the screenshot and
// keep-awake components, and the orbit animation of the atom model.
//
// The top bar is the screen plan's; from its right end: the screenshot
// button, then the info switch, then seven round link buttons.
#include <array>
#include <string>
#include <vector>

#include "app/arabic/FixMyArabic.h"
#include "app/atom/RotateAround.h"
#include "app/capture/OpenSoicalURL.h"
#include "app/capture/SavedPictureNotice.h"
#include "app/capture/ScreenShoot.h"
#include "app/narration/PauseInBackground.h"
#include "app/shell/HideAfterSeconds.h"
#include "app/shell/ScreenDim.h"
#include "app/shell/ScreenPlan.h"
#include "app/shell/ShowHide.h"
#include "app/shell/ShowHideTarg.h"
#include "app/shell/StartPtableApp.h"
#include "content/scenes/TableScene.h"
#include "platform/ui/Placement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace ptable {

namespace {

using pt::Color;

constexpr float kShotSize = 52;
constexpr float kRoundSize = 44;
constexpr float kRoundPitch = 52;
constexpr float kRoundCorner = 0.5f;

pt::SpritePtr RoundPicture(const std::string& name, const char* glyph, Color plate, float size) {
    return ButtonPicture(name, glyph, plate, size, kRoundCorner);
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
    {"HomePageButton", "⌂", palette::kOrange, "OpenSoicalURL.openQMVURL",
     &OpenSoicalURL::openQMVURL},
}};

// Each ring turns about the vertical axis through the nucleus. The rings lie
// nearly flat, so that turn is a spin in the ring's own plane that carries its
// electrons round it, and only the ring's small lean sweeps slowly round with
// it. (Spinning a ring "about itself" would not do: that motion takes the
// ring's up direction, which for a torus lies in its plane, as its angles, so
// a ring would tumble.) Inner rings turn faster, as inner electrons would.
// Degrees per second, ring n1 first; the nucleus spins slowly in the middle.
constexpr std::array<float, kRingCount> kRingSpeeds = {40, 32, 26, 21, 17, 14, 12};
constexpr float kNucleusSpeed = 15;

void AnimateAtom(pt::Object* atomContainer, pt::Button* resetButton) {
    if (!atomContainer) return;
    // The model's objects are the atom view's; they only gain components here,
    // so its show/hide by path keeps working.
    pt::Object* torus = atomContainer->Find("Torus");
    pt::Object* nucleus = torus ? torus->Find("Nucleus") : nullptr;
    if (!nucleus) return;
    struct Pose {
        pt::Object* object;
        pt::Quat rotation;
    };
    std::vector<Pose> poses;
    for (size_t k = 0; k < kRingSpeeds.size(); ++k) {
        // Appended rather than "n" + ...: GCC 12 at -O3 reports a false overlap there.
        std::string name = "n";
        name += std::to_string(k + 1);
        pt::Object* ring = torus->Find(name);
        if (!ring) continue;
        // The ring is centred on the nucleus: the orbit keeps it in place and turns it.
        auto* orbit = ring->AddComponent<RotateAround>();
        orbit->RotationTarg = nucleus;
        orbit->OrbitSpeed = kRingSpeeds[k];
        poses.push_back({ring, ring->transform.localRotation});
    }
    auto* spin = nucleus->AddComponent<RotateAround>();
    spin->rotateAroundMySelf = true;
    spin->rotateAroundOther = false;
    spin->OrbitSpeed = kNucleusSpeed;
    poses.push_back({nucleus, nucleus->transform.localRotation});

    // The turns are about the world's vertical: while the container is twisted
    // about another axis they tip the rings within the model, and would leave
    // them tipped after the container is put back. So the reset also lays the
    // rings and the nucleus back as they were built.
    if (resetButton)
        resetButton->onClick.Add("AtomView.RestoreModelPose", [poses] {
            for (const Pose& p : poses) p.object->transform.localRotation = p.rotation;
        });
}

// The saved-picture notice: under the top bar, over the middle of the screen,
// for long enough to read a path.
constexpr pt::Vec2 kNoticeSize{720, 88};
constexpr float kNoticeTop = 72;
constexpr float kNoticeUprightMargin = 20;
constexpr float kNoticeSeconds = 5;
constexpr Color kNoticePlate{0.07f, 0.09f, 0.17f, 0.94f};
constexpr Color kNoticeHeading{0.55f, 0.90f, 0.62f, 1};

pt::Text* NoticeLine(pt::Object* parent, const char* name, float fromY, float toY, float size) {
    pt::Object* o = parent->AddChild(name);
    auto* rt = o->AddComponent<pt::RectTransform>();
    rt->Stretch();
    rt->anchorMin = {0, fromY};
    rt->anchorMax = {1, toY};
    rt->sizeDelta = {-24, 0};
    auto* text = o->AddComponent<pt::Text>();
    text->fontSize = size;
    text->alignment = pt::TextAnchor::MiddleCenter;
    text->bestFit = true;
    text->minFontSize = 10;
    return text;
}

// Takes no pointer, like every notice: what lies beneath stays usable.
void BuildSavedPictureNotice(pt::Object* overlay, ScreenShoot* screenShoot,
                             const StartPtableApp* app) {
    pt::Object* o = overlay->AddChild("SavedPictureNotice");
    o->AddComponent<pt::RectTransform>()->Place({0.5f, 1}, {0, -kNoticeTop}, kNoticeSize,
                                                {0.5f, 1});
    pt::PlaceByOrientation(*o).portrait = {
        {0, 1}, {1, 1}, {0.5f, 1}, {0, -kNoticeTop}, {-2 * kNoticeUprightMargin, kNoticeSize.y}};
    auto* notice = o->AddComponent<SavedPictureNotice>();
    notice->app = app;
    auto* plate = o->AddComponent<pt::Image>();
    plate->color = kNoticePlate;
    plate->cornerRadius = 14;
    plate->raycastTarget = false;
    notice->heading = NoticeLine(o, "Heading", 0.5f, 1, 26);
    notice->heading->bold = true;
    notice->heading->color = kNoticeHeading;
    notice->heading->GetObject().AddComponent<FixMyArabic>();
    // A path reads left to right in every language: no fixer on it.
    notice->place = NoticeLine(o, "Place", 0, 0.5f, 16);
    notice->place->wrap = false;
    o->AddComponent<HideAfterSeconds>()->seconds = kNoticeSeconds;
    o->SetActive(false);
    screenShoot->pictureSaved.Add("SavedPictureNotice.Show",
                                  [notice](const std::string& path) { notice->Show(path); });
}

}  // namespace

void BuildCaptureAndLinks(pt::Scene&, TableSceneParts& parts) {
    pt::Object* bar = AddUiObject(parts.controlsLayer, "TopBar");
    PlaceOnPlan(*bar, &ScreenPlan::topBar);

    // Screenshot: the controls and the player leave the picture. The layers are
    // listed rather than their widgets, so widgets hidden on purpose (a pause
    // button while stopped) keep their own state when the layers come back.
    float right = PlanFor(ScreenShape::Landscape).rightMargin + kShotSize / 2;
    pt::Object* shot = BarButton(bar, "ScreenshotButton", right, kShotSize,
                                 RoundPicture("ScreenshotButton", "◉", palette::kTeal, kShotSize));
    auto* screenShoot = parts.controllers->AddComponent<ScreenShoot>();
    for (pt::Object* layer : {parts.playerLayer, parts.controlsLayer})
        if (layer) screenShoot->HideFromScreenShot.push_back(layer);
    shot->Require<pt::Button>().onClick.Add("ScreenShoot.TakeScreenshot",
                                            [screenShoot] { screenShoot->TakeScreenshot(); });
    if (parts.overlayLayer)
        BuildSavedPictureNotice(parts.overlayLayer, screenShoot, parts.startPtableApp);

    // Info switch: shows and hides the element's info panel, so the model can
    // be seen whole; its two pictures swap with it.
    right += kShotSize / 2 + 8 + kRoundSize / 2;
    if (pt::Object* info = parts.atomLayer ? parts.atomLayer->Find("InfoPanel") : nullptr) {
        pt::Object* button = BarButton(bar, "InfoButton", right, kRoundSize, nullptr);
        button->Require<pt::Image>().color = Color::Clear();  // the pictures are its children
        pt::Object* shown = AddUiObject(button, "InfoShown");
        shown->AddComponent<pt::Image>()->sprite =
            RoundPicture("InfoShown", "ℹ", palette::kInfoBlue, kRoundSize);
        pt::Object* hidden = AddUiObject(button, "InfoHidden");
        hidden->AddComponent<pt::Image>()->sprite =
            RoundPicture("InfoHidden", "ℹ", palette::kSwitchOff, kRoundSize);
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
    // ...and hold it when the user switches away from the app.
    if (parts.audioPlayer)
        parts.controllers->AddComponent<PauseInBackground>()->player = parts.audioPlayer;

    AnimateAtom(parts.atomContainer,
                parts.startPtableApp ? parts.startPtableApp->ResetAtomContainerBoutton : nullptr);
}

}  // namespace ptable
