#include "app/shell/ScreenPlan.h"

#include "app/table/TableGridLayout.h"
#include "platform/core/Object.h"

namespace ptable {

namespace {

using pt::RectPlacement;
using pt::Vec2;

// The canvas's reference height, which the help panel's height is planned on.
constexpr float kReferenceHeight = 720;

// Sizes and gaps that only the rectangles below use.
// Tall enough for the element's facts under the shell boxes.
constexpr Vec2 kInfoPanelSize{370, 466};
// In the top bar's free left part, beside the column; upright the links
// take that part, and the field runs across under the bar.
constexpr Vec2 kSearchSize{420, 42};
constexpr float kSearchBelowTop = 11;
constexpr float kSearchUprightHeight = 46;
constexpr float kPlayerAboveBanner = 6;
constexpr Vec2 kPlayerSize{780, 68};
constexpr float kTitleAbovePlayer = 4;
constexpr Vec2 kTrackTitleSize{520, 40};
constexpr float kOverlayAboveTitle = 6;
// The help panel and the advert warning sit over the atom view's free
// middle, between the column and the info panel, rather than over the
// screen's centre.
constexpr float kHelpPanelCentreX = -145;
constexpr float kHelpPanelWidth = kPlayerSize.x;  // as wide as the player strip
constexpr float kWarningCentreX = -144;
constexpr Vec2 kWarningSize{620, 120};
// Upright, the warning runs across the screen but for this margin either side.
constexpr float kWarningUprightMargin = 20;
// The view-control buttons.
constexpr float kControlSize = 64;
constexpr float kControlPitch = 74;
constexpr int kControlCount = 7;
// Upright: the bar just above the banner, the table and the player above the bar.
constexpr float kBarAboveBanner = 6;
constexpr float kAboveBar = 6;
// Upright, 18 cells across 720 units leave a finger's width (38 units) only
// with a tighter grid than the wide screens' (TableGridLayout.h).
constexpr float kUprightCellSpacing = 1.5f;
constexpr float kUprightTableSidePadding = 2;
// Wide screens keep room beside the table's first column for the period
// numbers; upright there is none to spare, and they give way.
constexpr float kPeriodNumbersRoom = 18;

ScreenPlan Landscape() {
    ScreenPlan p;
    p.topBarHeight = 64;
    p.underTopBar = 72;
    p.columnRight = 90;
    p.tableLeft = 92;
    p.besideColumn = 100;
    p.bannerHeight = 50;
    p.rightMargin = 10;
    const float playerBottom = p.bannerHeight + kPlayerAboveBanner;
    const float titleBottom = playerBottom + kPlayerSize.y + kTitleAbovePlayer;
    p.trackTitleTop = titleBottom + kTrackTitleSize.y;
    p.overlayBottom = p.trackTitleTop + kOverlayAboveTitle;

    p.topBar = {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, p.topBarHeight}};
    // Stretched between the top bar and the banner, right of the column
    // (offsets y up, so the bottom edge's comes first).
    p.table = {{0, 0},
               {1, 1},
               {0.5f, 0.5f},
               {p.tableLeft * 0.5f, (-p.topBarHeight + p.bannerHeight) * 0.5f},
               {-p.tableLeft, -p.topBarHeight - p.bannerHeight}};
    p.infoPanel =
        RectPlacement::At({1, 1}, {-p.rightMargin, -p.topBarHeight}, kInfoPanelSize, {1, 1});
    p.playerStrip = RectPlacement::At({0, 0}, {p.besideColumn, playerBottom}, kPlayerSize, {0, 0});
    p.trackTitle =
        RectPlacement::At({0, 0}, {p.besideColumn, titleBottom}, kTrackTitleSize, {0, 0});
    p.helpPanel = RectPlacement::At(
        {0.5f, 1}, {kHelpPanelCentreX, -p.underTopBar},
        {kHelpPanelWidth, kReferenceHeight - p.underTopBar - p.overlayBottom}, {0.5f, 1});
    p.advertWarning = RectPlacement::At({0.5f, 0.5f}, {kWarningCentreX, 0}, kWarningSize);
    p.controlAnchor = {0, 1};
    p.firstControl = {p.columnRight / 2, -(p.underTopBar + kControlSize / 2)};
    p.controlStep = {0, -kControlPitch};
    p.controlSize = kControlSize;
    p.tableSidePadding = kTableSidePadding + kPeriodNumbersRoom;
    p.cellSpacing = kCellSpacing;
    p.tableSearch =
        RectPlacement::At({0, 1}, {p.besideColumn, -kSearchBelowTop}, kSearchSize, {0, 1});
    return p;
}

// Upright, the table takes the whole width: the buttons leave the column for
// a bar across the bottom, above the banner, where a thumb reaches them; the
// player and the overlays run across the screen, and the player sits on the
// bar, so the table (drawn over the atom view) still covers it.
ScreenPlan Upright() {
    ScreenPlan p = Landscape();
    p.columnRight = 0;
    p.tableLeft = 0;
    p.besideColumn = p.rightMargin;
    const float barBottom = p.bannerHeight + kBarAboveBanner;
    const float aboveBar = barBottom + kControlSize + kAboveBar;
    const float playerBottom = aboveBar;
    const float titleBottom = playerBottom + kPlayerSize.y + kTitleAbovePlayer;
    p.trackTitleTop = titleBottom + kTrackTitleSize.y;
    p.overlayBottom = p.trackTitleTop + kOverlayAboveTitle;

    p.table = {{0, 0},
               {1, 1},
               {0.5f, 0.5f},
               {0, (-p.topBarHeight + aboveBar) * 0.5f},
               {0, -p.topBarHeight - aboveBar}};
    const float across = 2 * p.rightMargin;
    p.playerStrip = {
        {0, 0}, {1, 0}, {0, 0}, {p.rightMargin, playerBottom}, {-across, kPlayerSize.y}};
    p.trackTitle =
        RectPlacement::At({0, 0}, {p.besideColumn, titleBottom}, kTrackTitleSize, {0, 0});
    p.helpPanel = {
        {0, 1}, {1, 1}, {0.5f, 1}, {0, -p.underTopBar}, {-across, p.helpPanel.sizeDelta.y}};
    p.advertWarning = {{0, 0.5f},
                       {1, 0.5f},
                       {0.5f, 0.5f},
                       {0, 0},
                       {-2 * kWarningUprightMargin, p.advertWarning.sizeDelta.y}};
    p.controlAnchor = {0.5f, 0};
    p.firstControl = {-kControlPitch * (kControlCount - 1) / 2.0f, barBottom + kControlSize / 2};
    p.controlStep = {kControlPitch, 0};
    p.tableSidePadding = kUprightTableSidePadding;
    p.cellSpacing = kUprightCellSpacing;
    p.tableZooms = true;
    p.tableSearch = {{0, 1},
                     {1, 1},
                     {0.5f, 1},
                     {(p.besideColumn - p.rightMargin) / 2, -p.underTopBar},
                     {-across, kSearchUprightHeight}};
    return p;
}

bool SamePlace(const RectPlacement& a, const RectPlacement& b) {
    return a.anchorMin == b.anchorMin && a.anchorMax == b.anchorMax && a.pivot == b.pivot &&
           a.anchoredPosition == b.anchoredPosition && a.sizeDelta == b.sizeDelta;
}

}  // namespace

const ScreenPlan& PlanFor(ScreenShape shape, ReadingSide) {
    static const ScreenPlan landscape = Landscape();
    static const ScreenPlan upright = Upright();
    return shape == ScreenShape::Upright ? upright : landscape;
}

const ScreenPlan& PlanFor(pt::Vec2 screen, ReadingSide side) {
    // As the layout pass decides: a square window counts as landscape.
    return PlanFor(screen.y > screen.x ? ScreenShape::Upright : ScreenShape::Landscape, side);
}

void PlaceOnPlan(pt::Object& o, RectPlacement ScreenPlan::*rect) {
    const RectPlacement& wide = PlanFor(ScreenShape::Landscape).*rect;
    const RectPlacement& tall = PlanFor(ScreenShape::Upright).*rect;
    wide.ApplyTo(o.Require<pt::RectTransform>());
    if (SamePlace(wide, tall)) return;
    pt::OrientationPlacement& byShape = pt::PlaceByOrientation(o);
    byShape.portrait = tall;
}

RectPlacement ControlSlot(const ScreenPlan& plan, int slot) {
    const float k = static_cast<float>(slot);
    return RectPlacement::At(plan.controlAnchor, plan.firstControl + plan.controlStep * k,
                             {plan.controlSize, plan.controlSize});
}

void PlaceOnControlSlot(pt::Object& o, int slot) {
    const RectPlacement wide = ControlSlot(PlanFor(ScreenShape::Landscape), slot);
    wide.ApplyTo(o.Require<pt::RectTransform>());
    pt::PlaceByOrientation(o).portrait = ControlSlot(PlanFor(ScreenShape::Upright), slot);
}

}  // namespace ptable
