// How the table's grid fits the screen and reads on its colours: the rows'
// placement, the labels' size in narrow cells, and the ink of each label.
#pragma once

#include <tuple>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/ui/Placement.h"

class TableZoom;

namespace ptable {

// Canvas units at the reference size: 1188 wide leaves cells of about 62 x 61.
inline constexpr float kTableSidePadding = 10;
inline constexpr float kCellSpacing = 3;
inline constexpr float kCellSymbolSize = 26;
inline constexpr float kCellNumberSize = 13;
// Narrow cells (a phone held upright) shrink the labels down to these.
inline constexpr float kCellSymbolMinSize = 9;
inline constexpr float kCellNumberMinSize = 6;
// Upright screens leave cells narrow: they may grow taller than wide, up to
// this, so they keep a finger's height, and the table is centred in its area.
inline constexpr float kMaxCellAspect = 1.6f;
// In a narrow cell every symbol gets the same smaller size, the one at which
// the widest two-letter symbols ("Mo", "Md") still fit; best fit then only
// shrinks the odd label that is wider still (the "89-103" range).
inline constexpr float kSymbolPerCellWidth = 0.56f;
// Two inks: most of the palette is light and takes the dark one; the deep
// reds and purples take the light one.
inline constexpr pt::Color kDarkInk{0.07f, 0.08f, 0.11f, 1};
inline constexpr pt::Color kLightInk{1, 1, 1, 1};

// Relative luminance and contrast ratio as the usual accessibility rules
// define them, to pick the ink that reads best on a cell's colour.
float Luminance(pt::Color c);
float Contrast(pt::Color a, pt::Color b);

// Places the rows of its object from top to bottom in child order, with the
// series rows (from `seriesFirstRow` on) set apart from the periods. The rows
// are clones made at start, so the placement has to follow the children
// rather than be fixed when the scene is built; it is worked out in the
// layout pass, from the size the table got on this screen. Heights are
// shares of a row's height, so the table keeps its proportions on any screen.
class PeriodicRowsLayout : public pt::LayoutController {
    PT_COMPONENT(PeriodicRowsLayout)
  public:
    // The table's pinch and pan on screens whose plan lets it zoom; the rows
    // are laid out over its zoomed area. Optional.
    TableZoom* zoom = nullptr;
    int rowCount = 9;
    int seriesFirstRow = 7;
    float padding = 0.13f;                  // above the first row and below the last
    float spacing = 0.05f;                  // between two rows
    float seriesGap = 0.25f;                // between the periods and the series
    float sidePadding = kTableSidePadding;  // the screen plan's, from the last layout
    float maxCellAspect = kMaxCellAspect;   // a cell's height over its width, at most

    void PlaceChildren(pt::Object& self, const pt::Rect& rect,
                       const pt::LayoutContext& context) override;
    void Describe(nlohmann::json& out) const override;

  private:
    // Width of one cell of the first row, in canvas units; 0 when unknown.
    float CellWidth(const pt::Object& self, float width) const;

  public:
    // The members the scene dump shows and unset references are named by.
    static constexpr auto Fields() {
        return std::tuple{PT_FIELD(PeriodicRowsLayout, rowCount),
                          PT_FIELD(PeriodicRowsLayout, seriesFirstRow),
                          PT_FIELD(PeriodicRowsLayout, padding),
                          PT_FIELD(PeriodicRowsLayout, spacing),
                          PT_FIELD(PeriodicRowsLayout, seriesGap),
                          PT_FIELD(PeriodicRowsLayout, sidePadding),
                          PT_FIELD(PeriodicRowsLayout, maxCellAspect),
                          PT_FIELD(PeriodicRowsLayout, zoom)};
    }
};

// Gives the labels of every cell the ink that reads best on the colour PTable
// gave the cell. Every frame while the table shows, after PTable's start hook
// has coloured the cells: 162 cells, no allocation.
class CellLabelInk : public pt::Component {
    PT_COMPONENT(CellLabelInk)
  public:
    pt::Color dark = kDarkInk;
    pt::Color light = kLightInk;

    void Update() override;
    pt::Color InkOn(pt::Color plate) const;
    void Describe(nlohmann::json& out) const override;

  public:
    // The members the scene dump shows and unset references are named by.
    static constexpr auto Fields() {
        return std::tuple{PT_FIELD(CellLabelInk, dark), PT_FIELD(CellLabelInk, light)};
    }
};

}  // namespace ptable
