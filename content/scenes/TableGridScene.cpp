// The periodic table: PTable on the controllers, and under "Periodic table"
// an opaque backdrop, the row placement and the template row Raw0 whose 18
// cells PTable clones into nine rows and fills at start.
#include <nlohmann/json.hpp>
#include <string>

#include "app/table/PTable.h"
#include "content/scenes/TableScene.h"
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
// Dark ink reads on every palette colour; the palette is mostly light.
constexpr pt::Color kLabelInk{0.07f, 0.08f, 0.11f, 1};
constexpr float kSymbolSize = 26;
constexpr float kNumberSize = 13;

// Places the rows of its object from top to bottom in child order, with the
// series rows (from `seriesFirstRow` on) set apart from the periods. The rows
// are clones made at start, so the placement has to follow the children
// rather than be fixed when the scene is built. Sizes are shares of a row's
// height, so the table keeps its proportions on any screen.
class PeriodicRowsLayout : public pt::Component {
    PT_COMPONENT(PeriodicRowsLayout)
  public:
    int rowCount = 9;
    int seriesFirstRow = 7;
    float padding = 0.13f;    // above the first row and below the last
    float spacing = 0.05f;    // between two rows
    float seriesGap = 0.25f;  // between the periods and the series
    float sidePadding = kSidePadding;

    void Start() override { Arrange(); }
    // Runs every frame while the table shows: nine rows, no allocation.
    void Update() override { Arrange(); }

    void Arrange() const {
        const float total = 2 * padding + static_cast<float>(rowCount) +
                            static_cast<float>(rowCount - 2) * spacing + seriesGap;
        int k = 0;
        for (auto& child : GetObject().Children()) {
            auto* rt = child->GetComponent<pt::RectTransform>();
            if (!rt || k >= rowCount) continue;
            float top = padding + static_cast<float>(k) * (1 + spacing);
            if (k >= seriesFirstRow) top += seriesGap - spacing;
            rt->anchorMin = {0, 1 - (top + 1) / total};
            rt->anchorMax = {1, 1 - top / total};
            rt->pivot = {0.5f, 0.5f};
            rt->anchoredPosition = {0, 0};
            rt->sizeDelta = {-2 * sidePadding, 0};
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
    }
};

pt::Text* AddLabel(pt::Object* cell, const std::string& name, pt::Vec2 anchorMin,
                   pt::Vec2 anchorMax, float fontSize, bool bold) {
    pt::Object* o = cell->AddChild(name);
    auto* rt = o->AddComponent<pt::RectTransform>();
    rt->Stretch();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    auto* text = o->AddComponent<pt::Text>();
    text->fontSize = fontSize;
    text->bold = bold;
    text->wrap = false;
    text->alignment = pt::TextAnchor::MiddleCenter;
    text->color = kLabelInk;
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
        AddLabel(cell, "Name", {0.03f, 0.02f}, {0.97f, 0.70f}, kSymbolSize, true);
        AddLabel(cell, "Number", {0.03f, 0.64f}, {0.97f, 0.98f}, kNumberSize, false);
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

    table->PtableContainer = container;
    table->Raw = BuildTemplateRow(container, table->MaxElementInRaw);
    table->Torus = parts.atomContainer->Find("Torus");
    table->atomChanger = parts.atomChanger;
    // googleAdMobController and Warnnig_Ads_MSG are wired by the advert step.
}

}  // namespace ptable
