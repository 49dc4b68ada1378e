// Objects laid over the table's grid that follow its cells wherever the
// layout puts them (any screen shape, and a zoomed or panned table alike):
// the colour key in the gap above the transition metals, the group and
// period numbers along the edges, the dimming of cells that a highlight
// leaves out, the last-opened mark and the colour-blind shapes.
#pragma once

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "app/table/TableLayout.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/ui/Placement.h"

namespace ptable {

// Where an overlay object goes: over the block of grid cells from
// (firstRow, firstColumn) to (lastRow, lastColumn), then over the part of that
// block between anchorMin and anchorMax (0 to 1 across it, y up as in a
// RectTransform; beyond 0 or 1 reaches outside it: y above 1 is above the block).
class CellSpan : public pt::Component {
    PT_COMPONENT(CellSpan)
  public:
    int firstRow = 0, firstColumn = 0;
    int lastRow = 0, lastColumn = 0;
    pt::Vec2 anchorMin{0, 0};
    pt::Vec2 anchorMax{1, 1};

    void Cover(int row, int column) {
        firstRow = lastRow = row;
        firstColumn = lastColumn = column;
    }
    void Describe(nlohmann::json& out) const override;

  public:
    // The members the scene dump shows and unset references are named by.
    static constexpr auto Fields() {
        return std::tuple{PT_FIELD(CellSpan, firstRow), PT_FIELD(CellSpan, firstColumn),
                          PT_FIELD(CellSpan, lastRow), PT_FIELD(CellSpan, lastColumn)};
    }
};

// On an object drawn after the table container (so laid out after it):
// places each child that has a CellSpan over its cells, from where the layout
// pass has just put them this frame. A child whose cells are missing is left
// where it was.
class CellOverlayLayout : public pt::LayoutController {
    PT_COMPONENT(CellOverlayLayout)
  public:
    pt::Object* table = nullptr;  // the container of the rows, "UICanvas/Periodic table"

    void Describe(nlohmann::json& out) const override;
    void PlaceChildren(pt::Object& self, const pt::Rect& rect,
                       const pt::LayoutContext& context) override;

    // The screen rectangle of a block of cells after the last layout pass;
    // false when a cell is missing.
    bool BlockRect(const CellSpan& span, pt::Rect& out);
    // The cell at a grid position, null when there is none (yet).
    const pt::Object* Cell(int row, int column);

  private:
    // Row-major; found once, the cells live as long as the table.
    std::vector<const pt::Object*> cells_;

  public:
    // The members the scene dump shows and unset references are named by.
    static constexpr auto Fields() { return std::tuple{PT_FIELD(CellOverlayLayout, table)}; }
};

// A grid position that shows an element or a series placeholder.
struct FilledCell {
    int row = 0, column = 0;
    int colorId = 0;
    int atomicNumber = 0;    // 0 for a placeholder
    std::string_view label;  // the number text: "26", "57-71"
};
// Every such position, in reading order.
const std::vector<FilledCell>& FilledCells();
// The position of an element; null for a number outside 1 to 118.
const FilledCell* CellOfElement(int atomicNumber);
// "Raw3/Cell7": a cell's path under the table container.
std::string CellPathInTable(int row, int column);

}  // namespace ptable
