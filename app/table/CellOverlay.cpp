/*
 * Lists the filled grid positions from the layout data and keeps overlay objects aligned with the
 * live cells. For each child with a CellSpan, the layout pass finds the two corner cells, joins
 * their screen rectangles and writes the chosen part of that block into the child's RectTransform.
 * It reads screenRect, so the table must be laid out earlier in the same pass.
 */
#include "app/table/CellOverlay.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>
#include <string>

#include "app/table/TableLayout.h"
#include "platform/core/Describe.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"

namespace ptable {

void CellSpan::Describe(nlohmann::json& out) const {
    pt::WriteFields(*this, out);
    // The anchors are not in Fields(), so they are written by hand.
    out["anchorMin"] = {anchorMin.x, anchorMin.y};
    out["anchorMax"] = {anchorMax.x, anchorMax.y};
}

const std::vector<FilledCell>& FilledCells() {
    // Built on the first call and kept until the program ends, so the pointers CellOfElement
    // returns stay valid. Other lists are matched to this one by index, so its order matters.
    static const std::vector<FilledCell> cells = [] {
        std::vector<FilledCell> out;
        for (int i = 0; i < kGridRows * kGridColumns; ++i) {
            const LayoutRow& row = kTableLayout[static_cast<size_t>(i)];
            if (row[0] == kEmptyMark) continue;
            FilledCell c;
            c.row = i / kGridColumns;
            c.column = i % kGridColumns;
            std::from_chars(row[0].data(), row[0].data() + row[0].size(), c.colorId);
            // Without this test a placeholder such as "57-71" would be read as 57, because
            // from_chars stops at the dash, and it would pass for that element.
            if (row[1] != kPlaceholderMark)
                std::from_chars(row[2].data(), row[2].data() + row[2].size(), c.atomicNumber);
            c.label = row[2];
            out.push_back(c);
        }
        return out;
    }();
    return cells;
}

// The test for a number above 0 keeps a request for 0 from returning a placeholder, whose
// atomicNumber is 0.
const FilledCell* CellOfElement(int atomicNumber) {
    for (const auto& c : FilledCells())
        if (c.atomicNumber == atomicNumber && atomicNumber > 0) return &c;
    return nullptr;
}

std::string CellPathInTable(int row, int column) {
    return "Raw" + std::to_string(row) + "/Cell" + std::to_string(column);
}

void CellOverlayLayout::Describe(nlohmann::json& out) const {
    pt::WriteFields(*this, out);
}

const pt::Object* CellOverlayLayout::Cell(int row, int column) {
    if (row < 0 || row >= kGridRows || column < 0 || column >= kGridColumns || !table)
        return nullptr;
    if (cells_.empty()) cells_.assign(static_cast<size_t>(kGridRows * kGridColumns), nullptr);
    auto& cell = cells_[static_cast<size_t>(row * kGridColumns + column)];
    // The rows are cloned at start; until then a cell is looked for again.
    if (!cell) cell = table->Find(CellPathInTable(row, column));
    return cell;
}

// Takes the outer bounds of both cells, so the corners may be given in either order. Cells at x
// 100 and 180, each 40 wide, give a block from 100 to 220. When it returns false, out is
// untouched.
bool CellOverlayLayout::BlockRect(const CellSpan& span, pt::Rect& out) {
    const pt::Object* a = Cell(span.firstRow, span.firstColumn);
    const pt::Object* b = Cell(span.lastRow, span.lastColumn);
    auto* ra = a ? a->GetComponent<pt::RectTransform>() : nullptr;
    auto* rb = b ? b->GetComponent<pt::RectTransform>() : nullptr;
    if (!ra || !rb) return false;
    const pt::Rect& p = ra->screenRect;
    const pt::Rect& q = rb->screenRect;
    float left = std::min(p.x, q.x), top = std::min(p.y, q.y);
    float right = std::max(p.x + p.w, q.x + q.w), bottom = std::max(p.y + p.h, q.y + q.h);
    out = {left, top, right - left, bottom - top};
    return true;
}

void CellOverlayLayout::PlaceChildren(pt::Object& self, const pt::Rect& rect,
                                      const pt::LayoutContext& context) {
    // Screen pixels are divided by this to get layout units; a scale of zero or less counts as 1
    // to avoid dividing by it.
    const float s = context.scale > 0 ? context.scale : 1;
    for (auto& child : self.Children()) {
        auto* span = child->GetComponent<CellSpan>();
        auto* rt = child->GetComponent<pt::RectTransform>();
        pt::Rect block;
        if (!span || !rt || !BlockRect(*span, block)) continue;
        // The part of the block, y up in the anchors and y down on screen.
        float left = block.x + block.w * span->anchorMin.x;
        float right = block.x + block.w * span->anchorMax.x;
        // The 1 - y turns the anchors' upward y into the screen's downward y. For a block at y 200
        // and 50 high, anchorMax.y = 1.2 gives 200 + 50 * -0.2 = 190, which is 10 pixels above the
        // block.
        float top = block.y + block.h * (1 - span->anchorMax.y);
        float bottom = block.y + block.h * (1 - span->anchorMin.y);
        // Anchors and pivot all go to the top left corner, so the position is a plain offset from
        // the parent's corner, negative going down.
        rt->anchorMin = rt->anchorMax = {0, 1};
        rt->pivot = {0, 1};
        rt->anchoredPosition = {(left - rect.x) / s, -(top - rect.y) / s};
        // Anchors given the wrong way round give size zero, not a negative one.
        rt->sizeDelta = {std::max(0.0f, right - left) / s, std::max(0.0f, bottom - top) / s};
    }
}

}  // namespace ptable
