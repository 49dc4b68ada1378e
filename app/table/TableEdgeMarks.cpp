/*
 * Draws what sits beside and over the table's cells and keeps it in step with the table. The group
 * and period numbers are made once at start, then switched on or off each frame by comparing the
 * first cell's screen rectangle with the table's. The last-opened mark works by polling: it
 * compares the table's visibility with that of the frame before and reads the atom view when the
 * table has gone. Followers copy the table's visibility, and a missing table counts as hidden.
 */
#include "app/table/TableEdgeMarks.h"

#include <nlohmann/json.hpp>
#include <string>

#include "app/atom/AtomChanger.h"
#include "app/shell/StartPtableApp.h"
#include "app/table/CellOverlay.h"
#include "app/table/TableGridLayout.h"
#include "platform/core/Describe.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace ptable {

namespace {

constexpr int kGroups = 18;
constexpr int kPeriods = 7;
// Above a row-0 cell, and left of a column-0 cell, as shares of the cell.
constexpr pt::Vec2 kGroupMin{0.0f, 1.04f}, kGroupMax{1.0f, 1.34f};
// With a cell 50 wide, a period number spans from 21 to 3 units left of the cell's edge.
constexpr pt::Vec2 kPeriodMin{-0.42f, 0.0f}, kPeriodMax{-0.06f, 1.0f};

// The number is tied to a row and column through its CellSpan, not to fixed coordinates; min and
// max are shares of that cell and may lie outside 0 to 1, which puts the text beside it.
pt::Object* AddNumber(pt::Object* parent, const std::string& name, int row, int column,
                      pt::Vec2 min, pt::Vec2 max, int value, pt::Color ink, float size) {
    pt::Object* o = parent->AddChild(name);
    o->AddComponent<pt::RectTransform>();
    auto* span = o->AddComponent<CellSpan>();
    span->Cover(row, column);
    span->anchorMin = min;
    span->anchorMax = max;
    auto* text = o->AddComponent<pt::Text>();
    text->text = std::to_string(value);
    text->color = ink;
    text->fontSize = size;
    text->minFontSize = 5;
    text->bestFit = true;
    text->wrap = false;
    text->alignment = pt::TextAnchor::MiddleCenter;
    return o;
}

}  // namespace

void TableEdgeNumbers::Start() {
    // Over the first row's cells, empty or not, so every column has its number.
    for (int g = 1; g <= kGroups; ++g)
        groups_.push_back(AddNumber(&GetObject(), "Group" + std::to_string(g), 0, g - 1, kGroupMin,
                                    kGroupMax, g, ink, fontSize));
    // Rows count from zero, so periods 1 to 7 sit at rows 0 to 6 and the rows below them get no
    // number.
    for (int p = 1; p <= kPeriods; ++p)
        periods_.push_back(AddNumber(&GetObject(), "Period" + std::to_string(p), p - 1, 0,
                                     kPeriodMin, kPeriodMax, p, ink, fontSize));
}

void TableEdgeNumbers::Update() {
    pt::Object* first = table ? table->Find(CellPathInTable(0, 0)) : nullptr;
    auto* cell = first ? first->GetComponent<pt::RectTransform>() : nullptr;
    auto* area = table ? table->GetComponent<pt::RectTransform>() : nullptr;
    // With nothing to measure, the numbers keep the state they had.
    if (!cell || !area) return;
    const pt::Rect& c = cell->screenRect;
    const pt::Rect& t = area->screenRect;
    // Both rectangles are in screen units, so no scale is needed: at a leastRoom of 0.25, a cell
    // 60 wide must start at least 15 in from the table's left edge. Cells panned past that edge
    // give a negative distance and hide the numbers too.
    const bool roomLeft = c.x - t.x >= leastRoom * c.w;
    const bool roomAbove = c.y - t.y >= leastRoom * c.h;
    for (pt::Object* o : periods_)
        if (o->ActiveSelf() != roomLeft) o->SetActive(roomLeft);
    for (pt::Object* o : groups_)
        if (o->ActiveSelf() != roomAbove) o->SetActive(roomAbove);
}

void TableEdgeNumbers::Describe(nlohmann::json& out) const {
    pt::WriteFields(*this, out);
}

void LastOpenedMark::Start() {
    // Taken from the real state, so a table hidden before the first update still counts as an
    // opening.
    tableWasShown_ = table && table->ActiveSelf();
    if (mark) mark->SetActive(false);
}

void LastOpenedMark::Update() {
    const bool shown = table && table->ActiveSelf();
    const bool help = app && app->HelpPanel && app->HelpPanel->ActiveSelf();
    // True only in the one frame where the table goes from shown to hidden, so the atom must
    // already be chosen when this runs.
    if (tableWasShown_ && !shown && !help && atomChanger) {
        // CurrentAtomID counts from zero: index 25 is atomic number 26.
        lastOpened_ = atomChanger->CurrentAtomID + 1;
        MarkCell();
    }
    tableWasShown_ = shown;
}

// Moves the mark, inks its bar against the cell's own colour, then shows it. An element without a
// cell leaves the mark where it was, although lastOpened_ has already changed.
void LastOpenedMark::MarkCell() {
    const FilledCell* cell = CellOfElement(lastOpened_);
    auto* span = mark ? mark->GetComponent<CellSpan>() : nullptr;
    if (!cell || !span) return;
    span->Cover(cell->row, cell->column);
    if (bar && table)
        if (pt::Object* o = table->Find(CellPathInTable(cell->row, cell->column)))
            if (auto* plate = o->GetComponent<pt::Image>())
                if (auto* image = bar->GetComponent<pt::Image>())
                    image->color =
                        Contrast(plate->color, lightInk) > Contrast(plate->color, darkInk)
                            ? lightInk
                            : darkInk;
    mark->SetActive(true);
}

void LastOpenedMark::Describe(nlohmann::json& out) const {
    pt::WriteFields(*this, out);
    out["lastOpened"] = lastOpened_;
}

void ShowWithTable::Update() {
    const bool shown = table && table->ActiveSelf();
    for (pt::Object* o : followers)
        if (o && o->ActiveSelf() != shown) o->SetActive(shown);
}

void ShowWithTable::Describe(nlohmann::json& out) const {
    pt::WriteFields(*this, out);
}

}  // namespace ptable
