/*
 * Fits the table's rows into the area the layout pass gives them and picks a readable ink for the
 * cell labels. Row height comes from the area's height, is capped by the cell width, and is then
 * scaled and shifted when the table is zoomed. The symbols' font size follows from the same cell
 * width. Label inks are worked out separately, each frame, from the colours the cells carry at
 * that moment.
 */
#include "app/table/TableGridLayout.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "app/shell/ScreenPlan.h"
#include "app/table/TableZoom.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/ui/Widgets.h"

namespace ptable {

// Undoes the sRGB curve of each channel before weighting, giving 0 for black and 1 for white;
// channels are expected in 0 to 1, and alpha is ignored.
float Luminance(pt::Color c) {
    auto linear = [](float v) {
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

namespace {

// The order of the arguments does not matter. White on black gives 1.05 / 0.05 = 21, equal
// luminances give 1.
float ContrastOfLuminances(float la, float lb) {
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

}  // namespace

float Contrast(pt::Color a, pt::Color b) {
    return ContrastOfLuminances(Luminance(a), Luminance(b));
}

void PeriodicRowsLayout::PlaceChildren(pt::Object& self, const pt::Rect& rect,
                                       const pt::LayoutContext& context) {
    // The plan's padding and cell spacing are stored first because CellWidth reads both further
    // down.
    const ScreenPlan& plan = PlanFor(pt::Vec2{context.screen.w, context.screen.h});
    sidePadding = plan.tableSidePadding;
    for (auto& child : self.Children())
        if (auto* cells = child->GetComponent<pt::LayoutGroup>()) cells->spacing = plan.cellSpacing;
    // Zoom only where the plan has it; elsewhere the table is back to whole.
    float z = 1;
    pt::Rect content = rect;
    if (zoom) {
        zoom->enabled = plan.tableZooms;
        if (!plan.tableZooms) zoom->ResetZoom();
        z = zoom->Zoom();
        content = zoom->ZoomedArea(rect);
    }
    // Rectangles arrive in screen units; dividing by the scale gives the canvas units that the
    // transforms take.
    const float s = context.scale;
    // The table's height counted in rows. Nine rows have eight gaps, seven ordinary and one before
    // the series: 0.26 + 9 + 0.35 + 0.25 = 9.86 with the defaults.
    const float total = 2 * padding + static_cast<float>(rowCount) +
                        static_cast<float>(rowCount - 2) * spacing + seriesGap;
    const float height = rect.h / s;
    float row = height / total;
    float symbolSize = kCellSymbolSize;
    // Narrow cells limit the row height. In an area 986 high a row would be 100, but cells 40 wide
    // cap it at 64, and the symbols drop from 26 to 22.4. The width here is the unzoomed one, so
    // zooming scales the rows evenly while the symbols grow back to at most 26.
    if (float cell = CellWidth(self, rect.w / s); cell > 0) {
        row = std::min(row, cell * maxCellAspect);
        symbolSize = std::min(symbolSize, cell * z * kSymbolPerCellWidth);
    }
    // Half of the height the cap left over, which centres the rows; zero when the height decided.
    const float offset = (height - row * total) / 2;
    int k = 0;
    for (auto& child : self.Children()) {
        auto* rt = child->GetComponent<pt::RectTransform>();
        // A child without a RectTransform uses up no row number, and children beyond rowCount are
        // not placed.
        if (!rt || k >= rowCount) continue;
        float top = padding + static_cast<float>(k) * (1 + spacing);
        // Swaps the ordinary gap for the wider one: row 7 starts at 7.68 instead of 7.48 row
        // heights.
        if (k >= seriesFirstRow) top += seriesGap - spacing;
        if (z != 1) {
            // Over the zoomed content, from the table's top left corner.
            rt->anchorMin = rt->anchorMax = {0, 1};
            rt->pivot = {0, 1};
            rt->anchoredPosition = {(content.x - rect.x) / s + sidePadding * z,
                                    -((content.y - rect.y) / s + (offset + top * row) * z)};
            rt->sizeDelta = {content.w / s - 2 * sidePadding * z, row * z};
        } else {
            // Unzoomed rows stretch with the table's width, so the size holds only the padding
            // taken off both sides.
            rt->anchorMin = {0, 1};
            rt->anchorMax = {1, 1};
            rt->pivot = {0.5f, 1};
            rt->anchoredPosition = {0, -(offset + top * row)};
            rt->sizeDelta = {-2 * sidePadding, row};
        }
        for (auto& cell : child->Children())
            if (pt::Object* name = cell->Find("Name"))
                if (auto* text = name->GetComponent<pt::Text>()) text->fontSize = symbolSize;
        ++k;
    }
}

void PeriodicRowsLayout::Describe(nlohmann::json& out) const {
    pt::WriteFields(*this, out);
}

// Divides what padding and gaps leave among the first row's active cells: 1188 wide with padding
// 10, spacing 3 and 18 cells gives about 62. A result of 0 tells PlaceChildren to let the height
// alone decide.
float PeriodicRowsLayout::CellWidth(const pt::Object& self, float width) const {
    if (self.Children().empty()) return 0;
    const pt::Object& first = *self.Children().front();
    auto* cells = first.GetComponent<pt::LayoutGroup>();
    int n = 0;
    for (auto& c : first.Children()) n += c->ActiveSelf() ? 1 : 0;
    if (!cells || n == 0) return 0;
    return (width - 2 * sidePadding - cells->spacing * static_cast<float>(n - 1)) /
           static_cast<float>(n);
}

void CellLabelInk::Update() {
    // InkOn for every cell, with the inks' luminance worked out once and a
    // plate's only where it differs from the cell before (cells of a
    // category come in runs): the pow calls were most of this every frame.
    const float lightLuminance = Luminance(light), darkLuminance = Luminance(dark);
    // Needed for the first plate, which could equal lastPlate's initial colour and would then take
    // an ink never chosen.
    bool haveLast = false;
    pt::Color lastPlate, ink;
    for (auto& row : GetObject().Children())
        for (auto& cell : row->Children()) {
            auto* plate = cell->GetComponent<pt::Image>();
            if (!plate) continue;
            if (!haveLast || !(plate->color == lastPlate)) {
                const float l = Luminance(plate->color);
                ink =
                    ContrastOfLuminances(l, lightLuminance) > ContrastOfLuminances(l, darkLuminance)
                        ? light
                        : dark;
                lastPlate = plate->color;
                haveLast = true;
            }
            for (auto& label : cell->Children())
                if (auto* text = label->GetComponent<pt::Text>()) text->color = ink;
        }
}

// Must stay the same comparison as in Update; on a tie both choose the dark ink.
pt::Color CellLabelInk::InkOn(pt::Color plate) const {
    return Contrast(plate, light) > Contrast(plate, dark) ? light : dark;
}

void CellLabelInk::Describe(nlohmann::json& out) const {
    pt::WriteFields(*this, out);
}

}  // namespace ptable
