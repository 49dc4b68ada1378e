// The periodic table: PTable on the controllers, and under "Periodic table"
// an opaque backdrop, the row placement and the template row Raw0 whose 18
// cells PTable clones into nine rows and fills at start.
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "app/table/PTable.h"
#include "content/scenes/TableScene.h"
#include "platform/ui/Placement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace ptable {

namespace {

// Screen plan at the reference size: the table sits between the top bar and
// the banner, right of the left button column, which stays reachable (the
// language, help and table buttons work while the table shows).
constexpr float kTableLeft = 92;
constexpr float kTableTop = 64;
constexpr float kTableBottom = 670;
constexpr float kReferenceHeight = 720;

// Canvas units at the reference size: 1188 wide leaves cells of about 62 x 61.
constexpr float kSidePadding = 10;
constexpr float kCellSpacing = 3;

constexpr pt::Color kBackdrop{0.09f, 0.11f, 0.16f, 1};
// What a cell looks like before PTable colours it (and stays like if the build stops).
constexpr pt::Color kUnfilledCell{0.42f, 0.45f, 0.52f, 1};
// Two inks: most of the palette is light and takes the dark one; the deep
// reds and purples take the light one.
constexpr pt::Color kDarkInk{0.07f, 0.08f, 0.11f, 1};
constexpr pt::Color kLightInk{1, 1, 1, 1};
constexpr float kSymbolSize = 26;
constexpr float kNumberSize = 13;
// Narrow cells (a phone held upright) shrink the labels down to these.
constexpr float kSymbolMinSize = 9;
constexpr float kNumberMinSize = 6;
// Upright screens leave cells narrow: they may grow taller than wide, up to
// this, so they keep a finger's height, and the table is centred in its area.
constexpr float kMaxCellAspect = 1.6f;
// In a narrow cell every symbol gets the same smaller size, the one at which
// the widest two-letter symbols ("Mo", "Md") still fit; best fit then only
// shrinks the odd label that is wider still (the "89-103" range).
constexpr float kSymbolPerCellWidth = 0.56f;

// Places the rows of its object from top to bottom in child order, with the
// series rows (from `seriesFirstRow` on) set apart from the periods. The rows
// are clones made at start, so the placement has to follow the children
// rather than be fixed when the scene is built; it is worked out in the
// layout pass, from the size the table got on this screen. Heights are
// shares of a row's height, so the table keeps its proportions on any screen.
class PeriodicRowsLayout : public pt::LayoutController {
    PT_COMPONENT(PeriodicRowsLayout)
  public:
    int rowCount = 9;
    int seriesFirstRow = 7;
    float padding = 0.13f;    // above the first row and below the last
    float spacing = 0.05f;    // between two rows
    float seriesGap = 0.25f;  // between the periods and the series
    float sidePadding = kSidePadding;
    float maxCellAspect = kMaxCellAspect;  // a cell's height over its width, at most

    void PlaceChildren(pt::Object& self, const pt::Rect& rect,
                       const pt::LayoutContext& context) override {
        const float total = 2 * padding + static_cast<float>(rowCount) +
                            static_cast<float>(rowCount - 2) * spacing + seriesGap;
        const float height = rect.h / context.scale;
        float row = height / total;
        float symbolSize = kSymbolSize;
        if (float cell = CellWidth(self, rect.w / context.scale); cell > 0) {
            row = std::min(row, cell * maxCellAspect);
            symbolSize = std::min(symbolSize, cell * kSymbolPerCellWidth);
        }
        const float offset = (height - row * total) / 2;
        int k = 0;
        for (auto& child : self.Children()) {
            auto* rt = child->GetComponent<pt::RectTransform>();
            if (!rt || k >= rowCount) continue;
            float top = padding + static_cast<float>(k) * (1 + spacing);
            if (k >= seriesFirstRow) top += seriesGap - spacing;
            rt->anchorMin = {0, 1};
            rt->anchorMax = {1, 1};
            rt->pivot = {0.5f, 1};
            rt->anchoredPosition = {0, -(offset + top * row)};
            rt->sizeDelta = {-2 * sidePadding, row};
            for (auto& cell : child->Children())
                if (pt::Object* name = cell->Find("Name"))
                    if (auto* text = name->GetComponent<pt::Text>()) text->fontSize = symbolSize;
            ++k;
        }
    }

    void Describe(nlohmann::json& out) const override {
        out["rowCount"] = rowCount;
        out["seriesFirstRow"] = seriesFirstRow;
        out["padding"] = padding;
        out["spacing"] = spacing;
        out["seriesGap"] = seriesGap;
        out["sidePadding"] = sidePadding;
        out["maxCellAspect"] = maxCellAspect;
    }

  private:
    // Width of one cell of the first row, in canvas units; 0 when unknown.
    float CellWidth(const pt::Object& self, float width) const {
        if (self.Children().empty()) return 0;
        const pt::Object& first = *self.Children().front();
        auto* cells = first.GetComponent<pt::LayoutGroup>();
        int n = 0;
        for (auto& c : first.Children()) n += c->ActiveSelf() ? 1 : 0;
        if (!cells || n == 0) return 0;
        return (width - 2 * sidePadding - cells->spacing * static_cast<float>(n - 1)) /
               static_cast<float>(n);
    }
};

// Relative luminance and contrast ratio as the usual accessibility rules
// define them, to pick the ink that reads best on a cell's colour.
float Luminance(pt::Color c) {
    auto linear = [](float v) {
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}
float Contrast(pt::Color a, pt::Color b) {
    float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// Gives the labels of every cell the ink that reads best on the colour PTable
// gave the cell. Every frame while the table shows, after PTable's start hook
// has coloured the cells: 162 cells, no allocation.
class CellLabelInk : public pt::Component {
    PT_COMPONENT(CellLabelInk)
  public:
    pt::Color dark = kDarkInk;
    pt::Color light = kLightInk;

    void Update() override {
        for (auto& row : GetObject().Children())
            for (auto& cell : row->Children()) {
                auto* plate = cell->GetComponent<pt::Image>();
                if (!plate) continue;
                const pt::Color ink = InkOn(plate->color);
                for (auto& label : cell->Children())
                    if (auto* text = label->GetComponent<pt::Text>()) text->color = ink;
            }
    }
    pt::Color InkOn(pt::Color plate) const {
        return Contrast(plate, light) > Contrast(plate, dark) ? light : dark;
    }

    void Describe(nlohmann::json& out) const override {
        out["dark"] = pt::ColorJson(dark);
        out["light"] = pt::ColorJson(light);
    }
};

pt::Text* AddLabel(pt::Object* cell, const std::string& name, pt::Vec2 anchorMin,
                   pt::Vec2 anchorMax, float fontSize, float minFontSize, bool bold) {
    pt::Object* o = cell->AddChild(name);
    auto* rt = o->AddComponent<pt::RectTransform>();
    rt->Stretch();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    auto* text = o->AddComponent<pt::Text>();
    text->fontSize = fontSize;
    text->bold = bold;
    text->wrap = false;
    text->bestFit = true;
    text->minFontSize = minFontSize;
    text->alignment = pt::TextAnchor::MiddleCenter;
    text->color = kDarkInk;
    return text;
}

// The template row: 18 equal cells side by side, each a background, a button
// and two labels, the symbol large in the middle and the number small on top.
pt::Object* BuildTemplateRow(pt::Object* container, int cellCount) {
    pt::Object* row = container->AddChild("Raw0");
    row->AddComponent<pt::RectTransform>()->Stretch();
    auto* cells = row->AddComponent<pt::LayoutGroup>();
    cells->axis = pt::LayoutGroup::Axis::Horizontal;
    cells->spacing = kCellSpacing;
    for (int c = 0; c < cellCount; ++c) {
        pt::Object* cell = row->AddChild("Cell" + std::to_string(c));
        cell->AddComponent<pt::RectTransform>();
        cell->AddComponent<pt::Image>()->color = kUnfilledCell;
        cell->AddComponent<pt::Button>();
        AddLabel(cell, "Name", {0.03f, 0.02f}, {0.97f, 0.70f}, kSymbolSize, kSymbolMinSize, true);
        AddLabel(cell, "Number", {0.03f, 0.64f}, {0.97f, 0.98f}, kNumberSize, kNumberMinSize,
                 false);
    }
    return row;
}

}  // namespace

void BuildTable(pt::Scene&, TableSceneParts& parts) {
    // On the controllers, which stay shown: hiding the table must not end
    // the frame tasks that opening an element starts.
    PTable* table = parts.controllers->AddComponent<PTable>();
    parts.ptable = table;

    pt::Object* container = parts.tableContainer;
    // The area between the top bar and the banner: offsets in canvas units
    // from the stretched anchors (y up, so the bottom offset comes first).
    auto& area = container->Require<pt::RectTransform>();
    area.Stretch();
    const float bottomOffset = kReferenceHeight - kTableBottom;
    const float topOffset = -kTableTop;
    area.sizeDelta = {-kTableLeft, topOffset - bottomOffset};
    area.anchoredPosition = {kTableLeft * 0.5f, (topOffset + bottomOffset) * 0.5f};
    // Opaque: the table is drawn over the atom view and takes its pointers.
    container->AddComponent<pt::Image>()->color = kBackdrop;
    auto* rows = container->AddComponent<PeriodicRowsLayout>();
    rows->rowCount = table->numberOfRaws;
    container->AddComponent<CellLabelInk>();

    table->PtableContainer = container;
    table->Raw = BuildTemplateRow(container, table->MaxElementInRaw);
    table->Torus = parts.atomContainer->Find("Torus");
    table->atomChanger = parts.atomChanger;
    // googleAdMobController and Warnnig_Ads_MSG are wired by the advert step.
}

}  // namespace ptable
