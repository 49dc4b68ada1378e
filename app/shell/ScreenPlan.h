// The table scene's screen plan: where each part of the interface goes, as
// named rectangles in canvas units (the 1280 x 720 reference; the canvas
// scales them to the window), each measured from the window edges its
// anchors name. There is one plan per screen shape and reading side; the
// scene files, the atom view's framing and the layout controllers all read
// it, so moving a part is one edit here.
//
// Landscape, at the reference size (y down in this note):
//   top bar      y 0..64     search field (left, with the table), links, info
//                            switch, screenshot button (right)
//   left column  x 0..90     the view-control buttons, from y 72
//   table        x 92.., y 64..670, drawn over the atom view
//   atom view    the rest; info panel at the right (x 900..1270, y 64..464)
//   track title  x 100..620, y 552..592, above the player strip
//   player       x 100..880, y 596..664
//   banner       y 670..720, bottom centre, when adverts show
//   overlay      help panel and advert warning, over the atom view's middle
// Upright, the player strip, the help panel and the advert warning stretch
// across the screen instead, and the search field runs across under the top
// bar, over the table's empty top; everything else keeps its edges.
//
// Arabic keeps the same plan: the controls keep their places in every
// language, and what follows the reading side inside a panel (the help rows,
// the track name) follows its text's alignment.
#pragma once

#include "platform/ui/Placement.h"

namespace ptable {

enum class ScreenShape { Landscape, Upright };
enum class ReadingSide { LeftToRight, RightToLeft };

struct ScreenPlan {
    // Edges, in canvas units from the window edge they are measured from.
    float topBarHeight = 0;   // the top bar's lower edge, from the top
    float underTopBar = 0;    // where what hangs under the top bar starts, from the top
    float columnRight = 0;    // the button column's right edge, from the left
    float tableLeft = 0;      // the table's left edge: the column stays reachable
    float besideColumn = 0;   // where what sits right of the column starts
    float bannerHeight = 0;   // the advert banner's upper edge, from the bottom
    float rightMargin = 0;    // kept free along the right edge
    float trackTitleTop = 0;  // the track title's upper edge, from the bottom
    float overlayBottom = 0;  // the help panel keeps above this, from the bottom

    // The view-control buttons, slot 0 (the table button) first: a column
    // down the left on wide screens, a bar across the bottom within a thumb's
    // reach on tall ones. Centres, from `controlAnchor` of the window.
    pt::Vec2 controlAnchor;
    pt::Vec2 firstControl;
    pt::Vec2 controlStep;  // from one slot's centre to the next
    float controlSize = 0;
    // The table's cells: side padding and spacing, in canvas units.
    float tableSidePadding = 0;
    float cellSpacing = 0;
    // Whether the table can be pinched and panned (it only needs to where its cells are small).
    bool tableZooms = false;

    // Named rectangles.
    pt::RectPlacement topBar;
    pt::RectPlacement table;
    pt::RectPlacement infoPanel;
    pt::RectPlacement playerStrip;
    pt::RectPlacement trackTitle;
    pt::RectPlacement helpPanel;
    pt::RectPlacement advertWarning;
    pt::RectPlacement tableSearch;  // the table's search field, shown with the table
};

const ScreenPlan& PlanFor(ScreenShape shape, ReadingSide side = ReadingSide::LeftToRight);
// The plan of a window of this size.
const ScreenPlan& PlanFor(pt::Vec2 screen, ReadingSide side = ReadingSide::LeftToRight);

// Places `o` by one of the plan's rectangles: fixed when it is the same on
// every screen shape, otherwise through an OrientationPlacement that the
// layout pass applies for the window's shape.
void PlaceOnPlan(pt::Object& o, pt::RectPlacement ScreenPlan::*rect);

// The placement of view-control slot `slot` on a plan.
pt::RectPlacement ControlSlot(const ScreenPlan& plan, int slot);
// Places `o` on its control slot for each screen shape.
void PlaceOnControlSlot(pt::Object& o, int slot);

}  // namespace ptable
