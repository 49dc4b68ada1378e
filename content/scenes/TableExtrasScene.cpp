// What the table offers beside the element grid: the colour key with the
// colour-blind switch in the gap above the transition metals, the group and
// period numbers, the veils of a highlight, the colour-blind shapes, the
// last-opened mark and the search field; the element's facts in the atom
// view's info panel; and the colour-blind mode's line in the help panel.
#include <string>

#include "app/arabic/FixMyArabic.h"
#include "app/atom/ElementFactsPanel.h"
#include "app/shell/HelpPanelLayout.h"
#include "app/shell/LocalizedText.h"
#include "app/shell/ScreenPlan.h"
#include "app/shell/StartPtableApp.h"
#include "app/table/CellOverlay.h"
#include "app/table/ColorBlindMode.h"
#include "app/table/ColorKey.h"
#include "app/table/TableEdgeMarks.h"
#include "app/table/TableGridLayout.h"
#include "app/table/TableHighlight.h"
#include "app/table/TableSearchField.h"
#include "content/scenes/TableScene.h"
#include "platform/ui/Placement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace ptable {

namespace {

using pt::Color;
using pt::Vec2;

// The gap above the transition metals: grid rows 0 to 2, columns 2 to 11.
constexpr int kGapLastRow = 2, kGapFirstColumn = 2, kGapLastColumn = 11;
// Room along the table's top edge for the group numbers, as the row
// placement's share of a row (the room beside it is the screen plan's).
constexpr float kRowsPadding = 0.40f;

const Color kTableBackdrop{0.09f, 0.11f, 0.16f, 1};
const Color kFieldPlate = Color::Bytes(236, 240, 247);
const Color kFieldInk{0.07f, 0.08f, 0.11f, 1};
const Color kFieldHint = Color::Bytes(84, 92, 110);
const Color kClearPlate = Color::Bytes(90, 98, 115);
// The switch's "on": darker than the interface's switch green, so its white
// label keeps 4.5:1 (6.2:1 here, 4.3:1 on the lighter one).
const Color kSwitchOnPlate = Color::Bytes(30, 110, 65);
const Color kFactsPlate{0.12f, 0.15f, 0.26f, 1};
const Color kFactsHeading = Color::Bytes(191, 209, 242);

pt::Object* Group(pt::Object* parent, const std::string& name, pt::Object* table) {
    pt::Object* o = AddUiObject(parent, name);
    o->AddComponent<CellOverlayLayout>()->table = table;
    return o;
}

pt::Text* AddText(pt::Object* o, float size, bool bold, Color ink, pt::TextAnchor alignment) {
    auto* text = o->AddComponent<pt::Text>();
    text->fontSize = size;
    text->minFontSize = 7;
    text->bestFit = true;
    text->bold = bold;
    text->color = ink;
    text->alignment = alignment;
    return text;
}

pt::Object* BuildKey(pt::Object* over, TableSceneParts& parts, ColorBlindMode* mode,
                     TableHighlight* highlight) {
    pt::Object* key = over->AddChild("Colour key");
    key->AddComponent<pt::RectTransform>();
    auto* span = key->AddComponent<CellSpan>();
    span->firstRow = 0;
    span->firstColumn = kGapFirstColumn;
    span->lastRow = kGapLastRow;
    span->lastColumn = kGapLastColumn;
    // Clear of the group numbers above and of the cells' edges.
    span->anchorMin = {0.01f, 0.03f};
    span->anchorMax = {0.99f, 0.97f};
    key->AddComponent<KeyGridLayout>();
    auto* colorKey = key->AddComponent<ColorKey>();
    colorKey->app = parts.startPtableApp;
    colorKey->mode = mode;
    colorKey->highlight = highlight;

    // The switch: its plate says on or off, its swatch is half light, half dark.
    pt::Object* toggle = key->AddChild("ColourBlindSwitch");
    toggle->AddComponent<pt::RectTransform>();
    toggle->AddComponent<pt::Image>()->color = mode->switchOff;
    toggle->AddComponent<pt::Button>();
    pt::Object* swatch = toggle->AddChild("Swatch");
    swatch->AddComponent<pt::RectTransform>();
    AddText(swatch, 22, true, Color::White(), pt::TextAnchor::MiddleCenter)->text = "\u25D0";
    pt::Object* label = toggle->AddChild("Label");
    label->AddComponent<pt::RectTransform>();
    AddText(label, 16, true, Color::White(), pt::TextAnchor::MiddleLeft);
    label->AddComponent<FixMyArabic>();
    colorKey->modeSwitch = toggle;
    mode->switchPlate = toggle;
    return key;
}

TableSearchField* BuildSearch(pt::Object* layer, TableSceneParts& parts,
                              TableHighlight* highlight) {
    pt::Object* field = AddUiObject(layer, "Search");
    PlaceOnPlan(*field, &ScreenPlan::tableSearch);
    auto* plate = field->AddComponent<pt::Image>();
    plate->color = kFieldPlate;
    plate->cornerRadius = 8;
    field->AddComponent<pt::Button>();

    pt::Object* query = AddUiObject(field, "Query");
    auto* qrt = query->GetComponent<pt::RectTransform>();
    qrt->anchorMin = {0.03f, 0};
    qrt->anchorMax = {0.60f, 1};
    auto* queryText = AddText(query, 19, false, kFieldInk, pt::TextAnchor::MiddleLeft);
    queryText->wrap = false;
    query->AddComponent<FixMyArabic>();

    pt::Object* result = AddUiObject(field, "Result");
    auto* rrt = result->GetComponent<pt::RectTransform>();
    rrt->anchorMin = {0.60f, 0};
    rrt->anchorMax = {0.89f, 1};
    auto* resultText = AddText(result, 16, true, kFieldHint, pt::TextAnchor::MiddleRight);
    resultText->wrap = false;
    result->AddComponent<FixMyArabic>();

    pt::Object* clear = Placed(field, "Clear", {1, 0.5f}, {-21, 0}, {30, 30});
    auto* clearPlate = clear->AddComponent<pt::Image>();
    clearPlate->color = kClearPlate;
    clearPlate->cornerRadius = 15;
    clear->AddComponent<pt::Button>();
    pt::Object* cross = AddUiObject(clear, "Cross");
    AddText(cross, 16, true, Color::White(), pt::TextAnchor::MiddleCenter)->text = "\u2715";

    auto* search = parts.controllers->AddComponent<TableSearchField>();
    search->field = field;
    search->app = parts.startPtableApp;
    search->table = parts.tableContainer;
    search->highlight = highlight;
    search->queryText = queryText;
    search->resultText = resultText;
    search->clearButton = clear;
    search->queryInk = kFieldInk;
    search->hintInk = kFieldHint;
    return search;
}

// Under the shell boxes: weight, group, period and block, each a box with a
// heading, as the shells are.
void BuildFacts(TableSceneParts& parts) {
    pt::Object* panel = parts.atomLayer ? parts.atomLayer->Find("InfoPanel") : nullptr;
    if (!panel) return;
    auto* facts = panel->AddComponent<ElementFactsPanel>();
    facts->atomChanger = parts.atomChanger;
    facts->app = parts.startPtableApp;
    const float widths[] = {122, 68, 68, 62};
    float x = 19;
    for (size_t i = 0; i < 4; ++i) {
        pt::Object* box =
            PlacedFromTopLeft(panel, "Fact" + std::to_string(i), {x, 392}, {widths[i], 62});
        auto* plate = box->AddComponent<pt::Image>();
        plate->color = kFactsPlate;
        plate->raycastTarget = false;
        pt::Object* heading = PlacedFromTopLeft(box, "Heading", {3, 2}, {widths[i] - 6, 24});
        facts->headings[i] =
            AddText(heading, 14, false, kFactsHeading, pt::TextAnchor::MiddleCenter);
        facts->headings[i]->wrap = false;
        heading->AddComponent<FixMyArabic>();
        pt::Object* value = PlacedFromTopLeft(box, "Value", {3, 26}, {widths[i] - 6, 34});
        facts->values[i] = AddText(value, 22, true, Color::White(), pt::TextAnchor::MiddleCenter);
        facts->values[i]->wrap = false;
        x += widths[i] + 4;
    }
}

// An eleventh row in the help panel, after the original ten: the switch's
// picture and what the mode does.
void BuildHelpRow(TableSceneParts& parts) {
    StartPtableApp* app = parts.startPtableApp;
    pt::Object* panel = app ? app->HelpPanel : nullptr;
    auto* rows = panel ? panel->GetComponent<HelpRowsLayout>() : nullptr;
    if (!rows) return;
    pt::Object* icon =
        Placed(panel, "HelpIconColourBlind", {0, 1}, {0, 0}, {kHelpRowIcon, kHelpRowIcon});
    auto* plate = icon->AddComponent<pt::Image>();
    plate->color = kSwitchOnPlate;
    plate->cornerRadius = 6;
    plate->raycastTarget = false;
    AddText(AddUiObject(icon, "Shape"), 22, true, Color::White(), pt::TextAnchor::MiddleCenter)
        ->text = "\u25D0";
    pt::Object* line = AddUiObject(panel, "HelpTextColourBlind");
    pt::Text* text = AddText(line, 20, false, Color::White(), pt::TextAnchor::UpperLeft);
    text->minFontSize = 10;
    auto* localized = line->AddComponent<LocalizedText>();
    localized->app = app;
    localized->key = "help.colourBlind";
    line->AddComponent<FixMyArabic>();
    rows->icons.push_back(&pt::FollowReadingSide(*icon, text));
    rows->texts.push_back(&pt::FollowReadingSide(*line, text));
}

}  // namespace

void BuildTableExtras(pt::Scene&, TableSceneParts& parts) {
    pt::Object* table = parts.tableContainer;
    // Room along the top edge for the group numbers.
    if (auto* rows = table->GetComponent<PeriodicRowsLayout>()) rows->padding = kRowsPadding;

    // Drawn right after the table, under the overlays; shown with it.
    pt::Object* layer = AddUiObject(parts.canvas, "Table extras");
    layer->SetSiblingIndex(table->SiblingIndex() + 1);
    auto* follow = parts.controllers->AddComponent<ShowWithTable>();
    follow->table = table;
    follow->followers.push_back(layer);

    // Where the table is, and cut at its edges as the table is, so a zoomed
    // table's key and numbers go out of view with its cells.
    pt::Object* over = Group(layer, "Over the table", table);
    PlaceOnPlan(*over, &ScreenPlan::table);
    over->AddComponent<pt::RectMask>();
    Group(over, "Edge numbers", table)->AddComponent<TableEdgeNumbers>()->table = table;

    auto* mode = parts.controllers->AddComponent<ColorBlindMode>();
    mode->table = table;
    mode->shapes = Group(over, "Category shapes", table);
    mode->switchOn = kSwitchOnPlate;
    mode->switchOff = palette::kSwitchOff;
    mode->darkInk = kDarkInk;
    mode->lightInk = kLightInk;

    pt::Object* veils = Group(over, "Veils", table);
    auto* highlight = veils->AddComponent<TableHighlight>();
    highlight->veil = {kTableBackdrop.r, kTableBackdrop.g, kTableBackdrop.b, 0.8f};

    pt::Object* mark = over->AddChild("Last opened");
    mark->AddComponent<pt::RectTransform>();
    mark->AddComponent<CellSpan>();
    pt::Object* bar = mark->AddChild("Bar");
    auto* brt = bar->AddComponent<pt::RectTransform>();
    brt->anchorMin = {0.12f, 0.03f};
    brt->anchorMax = {0.88f, 0.03f};
    brt->pivot = {0.5f, 0};
    brt->sizeDelta = {0, 4};
    auto* barImage = bar->AddComponent<pt::Image>();
    barImage->raycastTarget = false;
    barImage->cornerRadius = 2;
    auto* last = parts.controllers->AddComponent<LastOpenedMark>();
    last->table = table;
    last->atomChanger = parts.atomChanger;
    last->app = parts.startPtableApp;
    last->mark = mark;
    last->bar = bar;
    last->darkInk = kDarkInk;
    last->lightInk = kLightInk;

    BuildKey(over, parts, mode, highlight);
    BuildSearch(layer, parts, highlight);
    BuildFacts(parts);
    BuildHelpRow(parts);
}

}  // namespace ptable
