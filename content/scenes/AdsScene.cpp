// The advert step of the table scene: GoogleAdMobController on the
// controllers, its status line and frame-rate meter, the advert warning that
// the table's interlude shows, and the bindings that keep an interstitial
// ready for that interlude.
//
// Status and meter sit in the bottom-left corner, under the button column,
// left of the player and the table and above the banner strip, where nothing
// else is drawn in either view. They are among the controls, so a screenshot
// leaves them out as it leaves out the buttons.
#include <nlohmann/json.hpp>

#include "app/ads/GoogleAdMobController.h"
#include "app/arabic/FixMyArabic.h"
#include "app/shell/HideAfterSeconds.h"
#include "app/shell/StartPtableApp.h"
#include "app/table/PTable.h"
#include "content/scenes/TableScene.h"
#include "platform/ads/AdNetwork.h"
#include "platform/core/Describe.h"
#include "platform/ui/Placement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace ptable {

namespace {

using pt::Color;
using pt::Vec2;

// Canvas units from the bottom-left corner (y up), above the 50-unit banner;
// 84 wide, clear of the table, which starts at x 92 and is drawn later.
constexpr Vec2 kStatusPosition{6, 78};
constexpr Vec2 kStatusSize{84, 42};
constexpr Vec2 kFpsPosition{6, 58};
constexpr Vec2 kFpsSize{84, 16};
constexpr float kSmallText = 12;
constexpr Color kQuietText{0.72f, 0.76f, 0.84f, 0.85f};

constexpr Vec2 kWarningSize{620, 120};
// Over the atom view, between the button column (x 92) and the info panel
// (from x 900), rather than over the screen's centre and the panel's edge.
constexpr float kWarningCentreX = -144;
// Upright: across the screen but for this margin either side.
constexpr float kWarningUprightMargin = 20;
// Long enough to read, and past the second after which the advert is asked for.
constexpr float kWarningSeconds = 2.5f;
constexpr Color kWarningPlate{0.07f, 0.09f, 0.17f, 1};
constexpr Color kWarningAccent{0.98f, 0.80f, 0.18f, 1};

// The notice in the interface language, by language index. Arabic is written
// in logical order; the fixers on the two texts shape it.
struct WarningTexts {
    const char* title;
    const char* body;
};
constexpr WarningTexts kWarningTexts[3] = {
    {"إعلان", "يلي ذلك إعلان. شكرا لمساعدتك في إبقاء هذا التطبيق مجانيا!"},
    {"Advert", "An advert follows. Thank you for keeping this app free!"},
    {"Publicité",
     "Une publicité va suivre. Merci de nous aider à garder cette application "
     "gratuite !"},
};

// Writes the notice in the current interface language: when it is shown and
// when the language changes while it shows. Only then, so the fixers' shaped
// text is not overwritten every frame.
class WarningLanguage : public pt::Component {
    PT_COMPONENT(WarningLanguage)
  public:
    const StartPtableApp* app = nullptr;
    pt::Text* title = nullptr;
    pt::Text* body = nullptr;

    void Start() override { Apply(); }
    void Update() override {
        if (Language() != written_) Apply();
    }
    void Describe(nlohmann::json& out) const override {
        out["app"] = pt::RefJson(app);
        out["title"] = pt::RefJson(title);
        out["body"] = pt::RefJson(body);
        out["language"] = written_;
    }

  private:
    int Language() const {
        int id = app ? app->currentLangID : 1;
        return id >= 0 && id < 3 ? id : 1;
    }
    void Apply() {
        written_ = Language();
        pt::Ref(title, "title").text = kWarningTexts[written_].title;
        pt::Ref(body, "body").text = kWarningTexts[written_].body;
    }
    int written_ = -1;
};

pt::Object* Placed(pt::Object* parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size,
                   Vec2 pivot) {
    pt::Object* o = parent->AddChild(name);
    o->AddComponent<pt::RectTransform>()->Place(anchor, position, size, pivot);
    return o;
}

pt::Text* SmallText(pt::Object* parent, const char* name, Vec2 position, Vec2 size) {
    pt::Object* o = Placed(parent, name, {0, 0}, position, size, {0, 0});
    auto* text = o->AddComponent<pt::Text>();
    text->fontSize = kSmallText;
    text->color = kQuietText;
    text->alignment = pt::TextAnchor::LowerLeft;
    return text;
}

pt::Text* FilledText(pt::Object* parent, const char* name, const char* content, float size,
                     bool bold, Color color) {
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
    pt::Object* warning = Placed(overlay, "Warnnig_Ads_MSG", {0.5f, 0.5f}, {kWarningCentreX, 0},
                                 kWarningSize, {0.5f, 0.5f});
    pt::PlaceByOrientation(*warning).portrait = {
        {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-2 * kWarningUprightMargin, kWarningSize.y}};
    // Before the texts' fixers, so it writes before they shape.
    auto* language = warning->AddComponent<WarningLanguage>();
    language->app = app;
    auto* plate = warning->AddComponent<pt::Image>();
    plate->color = kWarningPlate;
    plate->cornerRadius = 16;
    plate->raycastTarget = false;
    pt::Object* title = warning->AddChild("Title");
    auto* rt = title->AddComponent<pt::RectTransform>();
    rt->Stretch();
    rt->anchorMin = {0, 0.55f};
    language->title = FilledText(title, "Text", kWarningTexts[1].title, 30, true, kWarningAccent);
    pt::Object* body = warning->AddChild("Body");
    auto* brt = body->AddComponent<pt::RectTransform>();
    brt->Stretch();
    brt->anchorMax = {1, 0.55f};
    // Inset from the rounded plate's sides; a long text wraps and shrinks to fit.
    brt->sizeDelta = {-32, -8};
    language->body = FilledText(body, "Text", kWarningTexts[1].body, 20, false, Color::White());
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

// Asks for the first interstitial when the table scene starts, so the
// interlude of the first opened element has one to show.
class InterstitialAtStart : public pt::Component {
    PT_COMPONENT(InterstitialAtStart)
  public:
    GoogleAdMobController* controller = nullptr;
    // Runs after the controller's own start hook (added after it).
    void Start() override { pt::Ref(controller, "controller").RequestAndLoadInterstitialAd(); }
    void Describe(nlohmann::json& out) const override {
        out["controller"] = pt::RefJson(controller);
    }
};

}  // namespace

void BuildAds(pt::Scene&, TableSceneParts& parts) {
    auto* controller = parts.controllers->AddComponent<GoogleAdMobController>();
    parts.adMob = controller;

    pt::Object* overlay = &pt::Ref(parts.overlayLayer, "overlayLayer");
    pt::Object* corner = pt::Ref(parts.controlsLayer, "controlsLayer").AddChild("AdsStatus");
    corner->AddComponent<pt::RectTransform>()->Stretch();
    controller->statusText = SmallText(corner, "StatusText", kStatusPosition, kStatusSize);
    controller->fpsMeter = SmallText(corner, "FpsMeter", kFpsPosition, kFpsSize);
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
