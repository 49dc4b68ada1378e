// The advert step of the table scene: GoogleAdMobController on the
// controllers, its status line and frame-rate meter, the advert warning that
// the table's interlude shows, and the bindings that keep an interstitial
// ready for that interlude.
//
// Status and meter sit in the bottom-left corner, under the button column,
// left of the player and the table and above the banner strip, where nothing
// else is drawn in either view. They are among the controls, so a screenshot
// leaves them out as it leaves out the buttons.
#include "app/ads/AdvertWarning.h"
#include "app/ads/GoogleAdMobController.h"
#include "app/ads/StatusInLanguage.h"
#include "app/arabic/FixMyArabic.h"
#include "app/shell/HideAfterSeconds.h"
#include "app/shell/Languages.h"
#include "app/shell/ScreenPlan.h"
#include "app/shell/StartPtableApp.h"
#include "app/table/PTable.h"
#include "content/scenes/TableScene.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ui/Placement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace ptable {

namespace {

// The corner's two texts, in canvas units up from the banner's top edge on
// a tall screen (the meter just above the banner, the status just above the
// meter), in the same order and spacing from the top on a wide one; inset
// from the window's edge, clear of the table.
constexpr float kCornerInset = 6;
struct Band {
    float bottom, height;
    constexpr float Top() const { return bottom + height; }
};
constexpr Band kFpsBand{8, 16};
constexpr Band kStatusBand{kFpsBand.Top() + 4, 42};
// Above the column, the status's top edge is this far under the window's.
constexpr float kTopBarInset = 4;
constexpr float kSmallText = 12;
constexpr pt::Color kQuietText{0.72f, 0.76f, 0.84f, 0.85f};

// Long enough to read, and past the second after which the advert is asked for.
constexpr float kWarningSeconds = 2.5f;
constexpr pt::Color kWarningAccent{0.98f, 0.80f, 0.18f, 1};

pt::Text* SmallText(pt::Object* parent, const char* name, pt::Vec2 position, pt::Vec2 size) {
    pt::Object* o = Placed(parent, name, {0, 0}, position, size, {0, 0});
    auto* text = o->AddComponent<pt::Text>();
    text->fontSize = kSmallText;
    text->color = kQuietText;
    text->alignment = pt::TextAnchor::LowerLeft;
    return text;
}

// Written in the fallback language until the notice's first showing writes
// it in the interface language.
pt::Text* FilledText(pt::Object* parent, const char* name, const std::string& content, float size,
                     bool bold, pt::Color color) {
    pt::Object* o = parent->AddChild(name);
    o->AddComponent<pt::RectTransform>()->Stretch();
    auto* text = o->AddComponent<pt::Text>();
    text->text = content;
    text->fontSize = size;
    text->bold = bold;
    text->color = color;
    text->alignment = pt::TextAnchor::MiddleCenter;
    return text;
}

// A plate over the middle of the atom view. It takes no pointer: it stays up
// for a while after the table is shown again, and a tap or a drag meant for
// the cells or the atom beneath it must reach them.
pt::Object* BuildWarning(pt::Object* overlay, const StartPtableApp* app) {
    pt::Object* warning = AddUiObject(overlay, "Warnnig_Ads_MSG");
    PlaceOnPlan(*warning, &ScreenPlan::advertWarning);
    // Before the texts' fixers, so it writes before they shape.
    auto* language = warning->AddComponent<WarningLanguage>();
    language->app = app;
    auto* plate = warning->AddComponent<pt::Image>();
    plate->color = palette::kPanel;
    plate->cornerRadius = 16;
    plate->raycastTarget = false;
    pt::Object* title = warning->AddChild("Title");
    auto* rt = title->AddComponent<pt::RectTransform>();
    rt->Stretch();
    rt->anchorMin = {0, 0.55f};
    language->title =
        FilledText(title, "Text", AdvertNoticeTitle(FallbackLanguage()), 30, true, kWarningAccent);
    pt::Object* body = warning->AddChild("Body");
    auto* brt = body->AddComponent<pt::RectTransform>();
    brt->Stretch();
    brt->anchorMax = {1, 0.55f};
    // Inset from the rounded plate's sides; a long text wraps and shrinks to fit.
    brt->sizeDelta = {-32, -8};
    language->body = FilledText(body, "Text", AdvertNoticeBody(FallbackLanguage()), 20, false,
                                pt::Color::White());
    language->body->bestFit = true;
    language->body->minFontSize = 14;
    for (pt::Text* t : {language->title, language->body})
        t->GetObject().AddComponent<FixMyArabic>();
    // Where no advert follows (none loaded, or a desktop without adverts) the
    // notice must not stay over the table: it goes by itself after a while.
    warning->AddComponent<HideAfterSeconds>()->seconds = kWarningSeconds;
    warning->SetActive(false);
    return warning;
}

}  // namespace

void BuildAds(pt::Scene&, TableSceneParts& parts) {
    auto* controller = parts.controllers->AddComponent<GoogleAdMobController>();
    parts.adMob = controller;

    pt::Object* overlay = &pt::Ref(parts.overlayLayer, "overlayLayer");
    pt::Object* corner = pt::Ref(parts.controlsLayer, "controlsLayer").AddChild("AdsStatus");
    corner->AddComponent<pt::RectTransform>()->Stretch();
    // On a wide screen the texts sit in the top bar's corner above the button
    // column: below the column there is room for them only on screens no
    // wider than 16:9, and on wider ones they ran under the last button.
    const ScreenPlan& wide = PlanFor(ScreenShape::Landscape);
    const float width = wide.columnRight - kCornerInset;
    // On a tall screen the view controls are a bar centred along the bottom,
    // beside the texts: there each text ends a button's gap before the bar's
    // first button, however wide the screen is, so a line aligned right (as
    // Arabic is) does not run under it.
    const ScreenPlan& tall = PlanFor(ScreenShape::Upright);
    const float gap = tall.controlStep.x - tall.controlSize;
    const float beforeBar = tall.firstControl.x - tall.controlSize / 2 - gap;
    auto place = [&](const char* name, const Band& band) {
        pt::Text* text = SmallText(corner, name, {kCornerInset, tall.bannerHeight + band.bottom},
                                   {width, band.height});
        pt::OrientationPlacement& byShape = pt::PlaceByOrientation(text->GetObject());
        byShape.portrait.anchorMax.x = 0.5f;
        byShape.portrait.sizeDelta.x = beforeBar - kCornerInset;
        // The bands counted down from the top bar's upper edge instead.
        const float fromTop = kStatusBand.Top() + kTopBarInset - band.Top();
        byShape.landscape =
            pt::RectPlacement::At({0, 1}, {kCornerInset, -fromTop}, {width, band.height}, {0, 1});
        return text;
    };
    controller->statusText = place("StatusText", kStatusBand);
    // What the user reads is the same line in the interface language, in a
    // text beside it; the controller's own text keeps its words undrawn.
    pt::Text* shown = place("StatusShown", kStatusBand);
    shown->GetObject().AddComponent<FixMyArabic>();
    controller->statusText->color.a = 0;
    auto* status = corner->AddComponent<StatusInLanguage>();
    status->source = controller->statusText;
    status->shown = shown;
    status->app = parts.startPtableApp;
    controller->fpsMeter = place("FpsMeter", kFpsBand);
    controller->fpsMeter->wrap = false;

    pt::Object* warning = BuildWarning(overlay, parts.startPtableApp);

    // The scene events come on the SDK's thread: the listeners only hand the
    // work to the main thread. A closed advert takes the warning away, and a
    // closed interstitial is replaced so the next opening has one again.
    controller->OnAdClosedEvent.Add("AdsScene.AfterAdvertClosed", [controller, warning] {
        pt::AdNetwork::PostToMainThread([controller, warning] {
            warning->SetActive(false);
            auto& shown = controller->interstitialAd;
            if (shown && shown->State() == pt::AdState::Closed)
                controller->RequestAndLoadInterstitialAd();
        });
    });

    parts.controllers->AddComponent<InterstitialAtStart>()->controller = controller;

    // The table step may not be part of this build of the scene.
    if (parts.ptable) {
        parts.ptable->googleAdMobController = controller;
        parts.ptable->Warnnig_Ads_MSG = warning;
    }
}

}  // namespace ptable
