// The narration player of the table scene: the AudioPlayer controller and
// its controls in the screen plan's player strip at the bottom left, with the
// track name and loading sign on the title panel just above it. Buttons are 60 units square, so
// they stay a thumb's size even on a phone scaled down from the reference screen.
//
// Pictures are glyphs DejaVu Sans has: it lacks the media symbols of
// U+23E9..23FA, so previous and next are doubled triangles and pause is two bars.
#include <string>

#include "app/atom/AtomChanger.h"
#include "app/narration/AlignByReadingDirection.h"
#include "app/narration/AudioPlayer.h"
#include "app/shell/PictureLabels.h"
#include "app/shell/ScreenPlan.h"
#include "content/scenes/TableScene.h"
#include "platform/ui/Placement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace ptable {

namespace {

using pt::Color;
using pt::Vec2;

constexpr float kButtonSize = 60;
constexpr float kButtonPitch = 64;
constexpr float kStripPadding = 4;
// The slider and the toggle hold to the strip's right end, so the slider
// grows and shrinks with the strip: 360 units on the 780-unit strip.
constexpr float kSliderLeft = 336;
constexpr float kSliderRightInset = 84;
constexpr float kSliderBar = 10;
constexpr float kSliderHandle = 36;
constexpr float kToggleRightInset = 8;
constexpr Vec2 kToggleSize{64, 60};
constexpr float kSignSize = 32;

const Color kButtonPlate = Color::Bytes(40, 70, 130);
const Color kStopPlate = Color::Bytes(150, 50, 50);
const Color kBarColor = Color::Bytes(80, 90, 110);
const Color kToggleOff = Color::Bytes(70, 75, 90);

// A child of the strip, left-aligned at `left` and centred vertically.
pt::Object* InStrip(pt::Object* strip, const std::string& name, float left, Vec2 size) {
    return Placed(strip, name, {0, 0.5f}, {left, 0}, size, {0, 0.5f});
}

pt::Button* StripButton(pt::Object* strip, const std::string& name, int slot, const char* glyph,
                        Color plate) {
    pt::Object* o = InStrip(strip, name, kStripPadding + kButtonPitch * static_cast<float>(slot),
                            {kButtonSize, kButtonSize});
    o->AddComponent<pt::Image>()->sprite = ButtonPicture(name, glyph, plate, kButtonSize);
    return o->AddComponent<pt::Button>();
}

// A bar across the slider, `height` units tall, centred vertically.
pt::Object* SliderBar(pt::Object* slider, const std::string& name, float height, Color color) {
    pt::Object* o = slider->AddChild(name);
    auto* rt = o->AddComponent<pt::RectTransform>();
    rt->anchorMin = {0, 0.5f};
    rt->anchorMax = {1, 0.5f};
    rt->sizeDelta = {0, height};
    o->AddComponent<pt::Image>()->color = color;
    return o;
}

pt::Slider* MakeTimeSlider(pt::Object* strip) {
    pt::Object* o = strip->AddChild("TimeSlider");
    auto* rt = o->AddComponent<pt::RectTransform>();
    rt->anchorMin = {0, 0.5f};
    rt->anchorMax = {1, 0.5f};
    rt->pivot = {0, 0.5f};
    rt->anchoredPosition = {kSliderLeft, 0};
    rt->sizeDelta = {-(kSliderLeft + kSliderRightInset), kButtonSize};
    // Invisible, but the whole 60-unit height takes the finger.
    o->AddComponent<pt::Image>()->color = Color::Clear();
    auto* slider = o->AddComponent<pt::Slider>();
    slider->minValue = 0;
    slider->maxValue = 1;
    SliderBar(o, "Background", kSliderBar, kBarColor);
    SliderBar(o, "Fill", kSliderBar, palette::kSkyBlue);
    pt::Object* handle =
        Placed(o, "Handle", {0, 0.5f}, {0, 0}, {kSliderHandle, kSliderHandle}, {0.5f, 0.5f});
    handle->AddComponent<pt::Image>()->sprite =
        ButtonPicture("SliderHandle", "", Color::White(), kButtonSize / 2, 0.5f);
    return slider;
}

pt::Toggle* MakeAutoPlayToggle(pt::Object* strip) {
    pt::Object* o =
        Placed(strip, "IsAutoPlay", {1, 0.5f}, {-kToggleRightInset, 0}, kToggleSize, {1, 0.5f});
    constexpr int kPicture = static_cast<int>(kButtonSize) * kPictureScale;
    o->AddComponent<pt::Image>()->sprite = pt::Sprite::FromText(
        "AutoPlayOff", "auto", Color::Bytes(170, 175, 190), kToggleOff, kPicture, kPicture);
    auto* toggle = o->AddComponent<pt::Toggle>();
    // Drawn over the off picture while the toggle is on.
    pt::Object* check = AddUiObject(o, "Checkmark");
    check->AddComponent<pt::Image>()->sprite =
        ButtonPicture("AutoPlayOn", "auto ✓", palette::kSwitchOn, kButtonSize);
    return toggle;
}

}  // namespace

void BuildPlayer(pt::Scene&, TableSceneParts& parts) {
    auto* player = parts.controllers->AddComponent<AudioPlayer>();
    parts.audioPlayer = player;
    if (parts.atomChanger) parts.atomChanger->MAudioPlayer = player;
    // The narration replaces the test playlist in the same frame anyway, and
    // its web entry has no server to reach in the shipped app.
    player->TestSound = false;

    pt::Object* strip = AddUiObject(parts.playerLayer, "PlayerControls");
    PlaceOnPlan(*strip, &ScreenPlan::playerStrip);
    strip->AddComponent<pt::Image>()->color = palette::kStrip;
    player->ContorllerCopntainer = strip;
    player->PrevBTN = StripButton(strip, "PrevBTN", 0, "◀◀", kButtonPlate);
    player->PlayBTN = StripButton(strip, "PlayBTN", 1, "▶", kButtonPlate);
    // Pause shares play's place: the player shows one of the two at a time.
    player->PauseBTN = StripButton(strip, "PauseBTN", 1, "❚❚", kButtonPlate);
    player->PauseBTN->GetObject().SetActive(false);
    player->StopBTN = StripButton(strip, "StopBTN", 2, "■", kStopPlate);
    player->ReapetBTN = StripButton(strip, "ReapetBTN", 3, "↺", kButtonPlate);
    player->NextBTN = StripButton(strip, "NextBTN", 4, "▶▶", kButtonPlate);
    player->TimeSlider = MakeTimeSlider(strip);
    player->IsAutoPlay = MakeAutoPlayToggle(strip);
    // The toggle's two pictures say "auto" in the interface language.
    pt::Object& autoPlay = player->IsAutoPlay->GetObject();
    auto* words = parts.controllers->AddComponent<PictureLabels>();
    words->app = parts.startPtableApp;
    words->labels = {{autoPlay.Require<pt::Image>().sprite, "", "player.auto"},
                     {autoPlay.Get("Checkmark").Require<pt::Image>().sprite, "✓", "player.auto"}};

    pt::Object* title = AddUiObject(parts.playerLayer, "TitlePanel");
    PlaceOnPlan(*title, &ScreenPlan::trackTitle);
    title->AddComponent<pt::Image>()->color = palette::kStrip;
    player->TitlePanel = title;
    pt::Object* sign = Placed(title, "LoadingSign", {0, 0.5f}, {kStripPadding + 2, 0},
                              {kSignSize, kSignSize}, {0, 0.5f});
    auto* signImage = sign->AddComponent<pt::RawImage>();
    signImage->texture = ButtonPicture("LoadingSign", "⟳", Color::Clear(), kSignSize);
    player->LoadingSign = signImage;

    pt::Object* label = title->AddChild("SoundNameLable");
    auto* rt = label->AddComponent<pt::RectTransform>();
    rt->Stretch();
    rt->anchoredPosition = {(kSignSize + 12) / 2, 0};
    rt->sizeDelta = {-(kSignSize + 12) - 8, 0};
    auto* text = label->AddComponent<pt::Text>();
    text->fontSize = 22;
    text->wrap = false;
    text->alignment = pt::TextAnchor::MiddleLeft;
    text->color = Color::White();
    text->bestFit = true;  // a long name shrinks rather than run out of the panel
    text->minFontSize = 14;
    label->AddComponent<AlignByReadingDirection>();
    player->SoundNameLable = text;
}

}  // namespace ptable
