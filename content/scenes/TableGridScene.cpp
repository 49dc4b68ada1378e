// The periodic table: PTable on the controllers, and under "Periodic table"
// an opaque backdrop, the row placement and the template row Raw0 whose 18
// cells PTable clones into nine rows and fills at start.
#include <string>

#include "app/shell/ScreenPlan.h"
#include "app/table/PTable.h"
#include "app/table/TableGridLayout.h"
#include "app/table/TableZoom.h"
#include "content/scenes/TableScene.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace ptable {

namespace {

constexpr pt::Color kBackdrop{0.09f, 0.11f, 0.16f, 1};
// What a cell looks like before PTable colours it (and stays like if the build stops).
constexpr pt::Color kUnfilledCell{0.42f, 0.45f, 0.52f, 1};

pt::Text* AddCellLabel(pt::Object* cell, const std::string& name, pt::Vec2 anchorMin,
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
        AddCellLabel(cell, "Name", {0.03f, 0.02f}, {0.97f, 0.70f}, kCellSymbolSize,
                     kCellSymbolMinSize, true);
        AddCellLabel(cell, "Number", {0.03f, 0.64f}, {0.97f, 0.98f}, kCellNumberSize,
                     kCellNumberMinSize, false);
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
    // Between the top bar and the banner, right of the button column, which
    // stays reachable (the language, help and table buttons work while the
    // table shows).
    PlaceOnPlan(*container, &ScreenPlan::table);
    // Opaque: the table is drawn over the atom view and takes its pointers.
    container->AddComponent<pt::Image>()->color = kBackdrop;
    auto* rows = container->AddComponent<PeriodicRowsLayout>();
    rows->rowCount = table->numberOfRaws;
    // Zoomed, the rows reach past the table's place: they stay within it.
    container->AddComponent<pt::RectMask>();
    rows->zoom = container->AddComponent<TableZoom>();
    container->AddComponent<CellLabelInk>();

    table->PtableContainer = container;
    table->Raw = BuildTemplateRow(container, table->MaxElementInRaw);
    table->Torus = parts.atomContainer->Find("Torus");
    table->atomChanger = parts.atomChanger;
    // googleAdMobController and Warnnig_Ads_MSG are wired by the advert step.
}

}  // namespace ptable
