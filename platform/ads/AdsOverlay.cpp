/*
 * Draws adverts as UI objects under the overlay's own object and drives the advert runtime's
 * clock. Sync is the way in: it compares the adverts' states with the objects on screen, has a
 * banner or full-screen object built for each newly visible advert and destroys the objects of
 * those no longer visible. Taps go the other way: a button only calls Click or Close on its
 * advert, and the object changes when a later Sync sees the new state. Apart from this, a task
 * started in Start ticks the runtime once at the end of each frame, and Update revives it after a
 * gap.
 */
#include "platform/ads/AdsOverlay.h"

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "platform/ads/AdRuntime.h"
#include "platform/ads/Ads.h"
#include "platform/core/Describe.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/ui/Placement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace pt {

namespace {

constexpr Color kPlate{0.10f, 0.15f, 0.32f, 1};
// At alpha 0.92 the scene still shows faintly through.
constexpr Color kBackdrop{0.02f, 0.04f, 0.09f, 0.92f};
constexpr Color kBadge{0.98f, 0.80f, 0.18f, 1};
constexpr Color kAction{0.20f, 0.70f, 0.36f, 1};
constexpr Color kCloseDisc{0.25f, 0.27f, 0.32f, 0.95f};
constexpr Color kDarkText{0.08f, 0.08f, 0.12f, 1};
constexpr Color kSoftText{0.80f, 0.85f, 0.95f, 1};
constexpr const char* kRewardNote = "Close the advert to collect your reward: 1 Reward";

// Reuses a transform the object already has, so helpers can call this repeatedly on one object
// without adding a second.
RectTransform* RectOf(Object* o) {
    if (auto* rt = o->GetComponent<RectTransform>()) return rt;
    return o->AddComponent<RectTransform>();
}

// Stretches between two anchors, then moves each edge in by its inset.
void Inset(Object* o, Vec2 anchorMin, Vec2 anchorMax, float left, float right, float bottom,
           float top) {
    RectTransform* rt = RectOf(o);
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = {0.5f, 0.5f};
    // With a centred pivot, the size shrinks by both insets and the centre moves by half their
    // difference. Left 44 and right 120 give a width delta of -164 and a shift of -38, so the left
    // edge moves in by 82 - 38 = 44 and the right by 82 + 38 = 120.
    rt->sizeDelta = {-(left + right), -(bottom + top)};
    rt->anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
}

Image* Plate(Object* o, Color color, float cornerRadius, bool stopsPointers) {
    auto* img = o->AddComponent<Image>();
    img->color = color;
    img->cornerRadius = cornerRadius;
    // Pass true only for a plate that should catch taps itself; with false they reach what lies
    // beneath, as with the banner's badge and install plate, which leave the tap to the banner's
    // button.
    img->raycastTarget = stopsPointers;
    return img;
}

Text* Write(Object* o, std::string text, float size, bool bold, Color color, TextAnchor alignment) {
    auto* t = o->AddComponent<Text>();
    t->text = std::move(text);
    t->fontSize = size;
    t->bold = bold;
    t->color = color;
    t->alignment = alignment;
    t->wrap = false;
    return t;
}

// A text filling a new child of `parent`.
// A row of the full-screen card, as wide as the card less 30 units a side,
// `top` below the card's top edge.
void AcrossCard(Object* o, float top, float height) {
    RectTransform* rt = RectOf(o);
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 1};
    // Offsets grow upwards, so `top` is passed negative: -180 with height 56 covers 180 to 236
    // units below the edge, and the tagline at -244 starts 8 units further down.
    rt->anchoredPosition = {0, top};
    rt->sizeDelta = {-60, height};
}

Text* Label(Object* parent, const char* name, std::string text, float size, bool bold, Color color,
            TextAnchor alignment) {
    Object* o = parent->AddChild(name);
    RectOf(o)->Stretch();
    return Write(o, std::move(text), size, bold, color, alignment);
}

Object* Badge(Object* parent, Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot, float textSize) {
    Object* badge = parent->AddChild("AdBadge");
    RectOf(badge)->Place(anchor, position, size, pivot);
    Plate(badge, kBadge, 3, false);
    Label(badge, "Label", "Ad", textSize, true, kDarkText, TextAnchor::MiddleCenter);
    return badge;
}

// Where a banner of `size` sits for `position`.
void PlaceBanner(RectTransform* rt, AdSize size, AdPosition position) {
    float ax = 0.5f, ay = 0.5f;
    switch (position) {
        case AdPosition::Top:
            ay = 1;
            break;
        case AdPosition::Bottom:
            ay = 0;
            break;
        case AdPosition::TopLeft:
            ax = 0, ay = 1;
            break;
        case AdPosition::TopRight:
            ax = 1, ay = 1;
            break;
        case AdPosition::BottomLeft:
            ax = 0, ay = 0;
            break;
        case AdPosition::BottomRight:
            ax = 1, ay = 0;
            break;
        case AdPosition::Center:
            break;
    }
    // The same pair serves as anchor and pivot, which keeps the banner flush with its edge or
    // corner: TopRight pins its own top right corner to the parent's.
    rt->Place({ax, ay}, {0, 0}, {size.width, size.height}, {ax, ay});
    // Full width overrides the left or right part of the position and the given width; the
    // vertical placement and the height stay.
    if (size.fullWidth) {
        rt->anchorMin.x = 0;
        rt->anchorMax.x = 1;
        rt->pivot.x = 0.5f;
        rt->sizeDelta.x = 0;
    }
}

}  // namespace

AdsOverlay::~AdsOverlay() {
    // Passes its own address, so the runtime can tell which overlay is going.
    ads_internal::Runtime::Get().OverlayGone(this);
}

void AdsOverlay::Start() {
    StartTask(Clock());
}

void AdsOverlay::Update() {
    // The last tick came at the end of the previous frame if the clock is alive: in frame 16 it
    // reads 15, and nothing happens. After ticks stopped at 10, frame 15 finds 10 < 14 and starts
    // a new one. The -1 before the first tick is excluded, or a second clock could join the one
    // from Start.
    if (lastTick_ >= 0 && lastTick_ < Engine::Current().FrameCount() - 1) StartTask(Clock());
}

Task AdsOverlay::Clock() {
    for (;;) {
        co_await WaitEndOfFrame();
        Engine& engine = Engine::Current();
        lastTick_ = engine.FrameCount();
        ads_internal::Runtime::Get().Tick(engine.Time());
    }
}

// Sync must have checked that the kind is Banner, since the cast is not verified at run time.
Object* AdsOverlay::MakeBanner(const std::shared_ptr<Ad>& ad) {
    auto banner = std::static_pointer_cast<BannerView>(ad);
    Object* root = GetObject().AddChild("Banner");
    PlaceBanner(RectOf(root), banner->Size(), banner->Position());
    Plate(root, kPlate, 0, true);
    // The handler holds the advert weakly, so a button on screen doesn't keep it alive; a tap
    // after it has gone does nothing.
    std::weak_ptr<BannerView> weak = banner;
    root->AddComponent<Button>()->onClick.Add("AdsOverlay.BannerClick", [weak] {
        if (auto b = weak.lock()) b->Click();
    });

    Badge(root, {0, 0.5f}, {8, 0}, {28, 18}, {0, 0.5f}, 12);
    Object* title = root->AddChild("Title");
    // The side insets clear the neighbours with 8 units to spare: the badge ends at 8 + 28 = 36,
    // and the install plate reaches in 8 + 104 = 112.
    Inset(title, {0, 0.5f}, {1, 1}, 44, 120, 0, 2);
    Write(title, kHouseTitle, 18, true, Color::White(), TextAnchor::MiddleLeft);
    Object* tagline = root->AddChild("Tagline");
    Inset(tagline, {0, 0}, {1, 0.5f}, 44, 120, 3, 0);
    Write(tagline, kHouseTagline, 12, false, kSoftText, TextAnchor::MiddleLeft);

    Object* install = root->AddChild("Install");
    RectOf(install)->Place({1, 0.5f}, {-8, 0}, {104, 34}, {1, 0.5f});
    Plate(install, kAction, 6, false);
    Label(install, "Label", "INSTALL", 14, true, Color::White(), TextAnchor::MiddleCenter);

    // Banners sit under any full-screen advert.
    root->SetSiblingIndex(0);
    return root;
}

// Every kind but Rewarded is cast to InterstitialAd here, so a further full-screen kind needs its
// own branch, in the close handler too.
Object* AdsOverlay::MakeFullScreen(const std::shared_ptr<Ad>& ad) {
    bool rewarded = ad->Kind() == AdKind::Rewarded;
    Object* root = GetObject().AddChild(rewarded ? "Rewarded" : "Interstitial");
    RectOf(root)->Stretch();
    Plate(root, kBackdrop, 0, true);  // nothing under the advert takes a tap

    Object* card = root->AddChild("Card");
    RectOf(card)->Place({0.5f, 0.5f}, {0, 0}, {760, 440});
    // An upright phone is narrower than the card: there it spans the width
    // but for a margin, and its rows below follow the card's width.
    PlaceByOrientation(*card).portrait = {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-40, 440}};
    Plate(card, kPlate, 20, true);
    Badge(card, {0, 1}, {20, -20}, {40, 24}, {0, 1}, 15);

    Object* tile = card->AddChild("Tile");
    RectOf(tile)->Place({0.5f, 1}, {0, -40}, {124, 124}, {0.5f, 1});
    Plate(tile, kBadge, 14, false);
    Label(tile, "Label", "Pt", 64, true, kDarkText, TextAnchor::MiddleCenter);

    Object* title = card->AddChild("Title");
    AcrossCard(title, -180, 56);
    Label(title, "Text", kHouseTitle, 44, true, Color::White(), TextAnchor::MiddleCenter)->bestFit =
        true;
    Object* tagline = card->AddChild("Tagline");
    AcrossCard(tagline, -244, 34);
    Label(tagline, "Text", kHouseTagline, 22, false, kSoftText, TextAnchor::MiddleCenter)->bestFit =
        true;

    if (rewarded) {
        Object* note = card->AddChild("RewardNote");
        RectTransform* rt = RectOf(note);
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 0};
        rt->pivot = {0.5f, 0};
        rt->anchoredPosition = {0, 48};
        rt->sizeDelta = {-60, 40};
        Label(note, "Text", kRewardNote, 20, true, kBadge, TextAnchor::MiddleCenter)->bestFit =
            true;
    } else {
        Object* install = card->AddChild("Install");
        RectOf(install)->Place({0.5f, 0}, {0, 36}, {260, 60}, {0.5f, 0});
        Plate(install, kAction, 10, true);
        std::weak_ptr<InterstitialAd> weak = std::static_pointer_cast<InterstitialAd>(ad);
        install->AddComponent<Button>()->onClick.Add("AdsOverlay.InterstitialClick", [weak] {
            if (auto a = weak.lock()) a->Click();
        });
        Label(install, "Label", "GET IT NOW", 24, true, Color::White(), TextAnchor::MiddleCenter);
    }

    Object* close = root->AddChild("CloseButton");
    RectOf(close)->Place({1, 1}, {-20, -20}, {56, 56}, {1, 1});
    // A radius of 28, half the 56-unit side, makes the plate round.
    Plate(close, kCloseDisc, 28, true);
    std::weak_ptr<Ad> weak = ad;
    // `rewarded` is captured by value because the handler runs long after this method returns. It
    // picks the type whose Close is called.
    close->AddComponent<Button>()->onClick.Add("AdsOverlay.Close", [weak, rewarded] {
        auto a = weak.lock();
        if (!a) return;
        if (rewarded)
            std::static_pointer_cast<RewardedAd>(a)->Close();
        else
            std::static_pointer_cast<InterstitialAd>(a)->Close();
    });
    Label(close, "Label", "\u00d7", 40, false, Color::White(), TextAnchor::MiddleCenter);
    return root;
}

// Adverts are matched by serial. If 1 and 2 are shown and only 2 and 3 are now visible, 3 is
// built, 2 is left alone and 1 is destroyed. An advert absent from `ads` loses its object as well.
void AdsOverlay::Sync(const std::vector<std::shared_ptr<Ad>>& ads) {
    std::set<std::uint64_t> wanted;
    known_.clear();
    for (auto& ad : ads) {
        known_.push_back(ad);
        AdState s = ad->State();
        bool banner = ad->Kind() == AdKind::Banner;
        if (banner ? s != AdState::Loaded : s != AdState::Showing) continue;
        wanted.insert(ad->Serial());
        // An existing object is kept as it is; a banner's size and position are read only when it
        // is built.
        if (shown_.count(ad->Serial())) continue;
        shown_[ad->Serial()] = banner ? MakeBanner(ad) : MakeFullScreen(ad);
    }
    for (auto it = shown_.begin(); it != shown_.end();) {
        if (wanted.count(it->first)) {
            ++it;
            continue;
        }
        // Hidden at once; the object itself leaves between frames.
        it->second->SetActive(false);
        GetObject().GetScene()->Destroy(it->second);
        // erase returns the following entry, so this path must not advance the iterator as well.
        it = shown_.erase(it);
    }
}

void AdsOverlay::Describe(nlohmann::json& out) const {
    auto ads = nlohmann::json::array();
    // Lists adverts from the last Sync, visible or not, skipping those freed since. The shown
    // objects below come in serial order, the map's own.
    for (auto& w : known_)
        if (auto ad = w.lock()) ads.push_back(AdJson(ad.get()));
    out["ads"] = ads;
    auto shown = nlohmann::json::array();
    for (auto& [serial, obj] : shown_) shown.push_back(RefJson(obj));
    out["shown"] = shown;
}

}  // namespace pt
