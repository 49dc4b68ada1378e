/*
 * Builds the table's colour key, keeps its text and colours in step with the language and palette,
 * and turns a press on an entry into a highlight. Start makes a fixed set of entry objects once,
 * and Fill reuses them whenever Update sees that the language or palette differs from the last
 * fill. Choose changes the chosen index, and ShowChoice paints it and passes its colour ids to the
 * highlight. KeyGridLayout arranges whichever entries are active, mirrored for right-to-left
 * languages.
 */
#include "app/table/ColorKey.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "app/arabic/FixMyArabic.h"
#include "app/atom/ElementTables.h"
#include "app/shell/Languages.h"
#include "app/shell/StartPtableApp.h"
#include "app/table/ColorBlindMode.h"
#include "app/table/TableGridLayout.h"
#include "app/table/TableHighlight.h"
#include "platform/core/Describe.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"

namespace ptable {

namespace {

constexpr float kLabelSize = 16;
constexpr float kLabelMinSize = 7;
// Sets how many entry objects Start makes. Fill shows no more entries than that, so a palette with
// more colours needs a larger number here.
constexpr size_t kMostEntries = 11;  // the default palette's colours
constexpr const char* kSwitchTextKey = "table.key.colourBlind";

pt::Color ToColor(const PaletteColor& c) {
    return {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f};
}

// Sets `o`'s RectTransform to a pixel rectangle inside its parent's `parent`.
void PlaceAt(pt::Object& o, const pt::Rect& r, const pt::Rect& parent, float s) {
    auto* rt = o.GetComponent<pt::RectTransform>();
    if (!rt) return;
    rt->anchorMin = rt->anchorMax = {0, 1};
    rt->pivot = {0, 1};
    // Pixels become layout units measured from the parent's top left corner, with y negative going
    // down: x 130 in a parent at 100 with scale 2 gives 15. The caller must pass a scale above 0.
    rt->anchoredPosition = {(r.x - parent.x) / s, -(r.y - parent.y) / s};
    rt->sizeDelta = {r.w / s, r.h / s};
}

}  // namespace

// Tries every column count from 1 to n and keeps the one whose entries come closest to
// entryAspect, then places the entries row by row.
void KeyGridLayout::PlaceChildren(pt::Object& self, const pt::Rect& rect,
                                  const pt::LayoutContext& context) {
    const float s = context.scale > 0 ? context.scale : 1;
    std::vector<pt::Object*> shown;
    // Inactive children are left out, so the slots Fill turns off leave no gaps.
    for (auto& c : self.Children())
        if (c->ActiveSelf()) shown.push_back(c.get());
    const int n = static_cast<int>(shown.size());
    if (n == 0 || rect.w <= 0 || rect.h <= 0) return;
    const float g = gap * s;
    int bestColumns = 1;
    float bestScore = 1e30f;
    for (int columns = 1; columns <= n; ++columns) {
        // Division rounded up: 12 entries in 5 columns need (12 + 4) / 5 = 3 rows.
        int rows = (n + columns - 1) / columns;
        float w = (rect.w - g * static_cast<float>(columns - 1)) / static_cast<float>(columns);
        float h = (rect.h - g * static_cast<float>(rows - 1)) / static_cast<float>(rows);
        // With this many columns or rows the gaps alone use up the space, and the logarithm below
        // needs a positive ratio.
        if (w <= 0 || h <= 0) continue;
        // The logarithm treats too wide and too narrow alike: twice the wanted aspect and half of
        // it both score about 0.69.
        float score = std::abs(std::log(w / h / entryAspect));
        // The strict comparison keeps the smaller column count on a tie.
        if (score < bestScore) {
            bestScore = score;
            bestColumns = columns;
        }
    }
    const int rows = (n + bestColumns - 1) / bestColumns;
    const float w =
        (rect.w - g * static_cast<float>(bestColumns - 1)) / static_cast<float>(bestColumns);
    const float h = (rect.h - g * static_cast<float>(rows - 1)) / static_cast<float>(rows);
    for (int k = 0; k < n; ++k) {
        // Entry 6 in 5 columns lands in column 1 of row 1; right to left, that column becomes 5 -
        // 1 - 1 = 3.
        int column = k % bestColumns, row = k / bestColumns;
        if (rightToLeft) column = bestColumns - 1 - column;
        pt::Rect entry{rect.x + static_cast<float>(column) * (w + g),
                       rect.y + static_cast<float>(row) * (h + g), w, h};
        PlaceAt(*shown[static_cast<size_t>(k)], entry, rect, s);
        // The swatch: a square at the reading side; the label: the rest.
        const float pad = std::min(h * 0.18f, 6 * s);
        // The swatch is limited by height and by 30% of the width, so a narrow entry keeps room
        // for its label. At scale 1, an entry 200 by 40 has pad 6 and side 28.
        const float side = std::min(h - 2 * pad, w * 0.3f);
        pt::Rect swatch{rightToLeft ? entry.x + entry.w - pad - side : entry.x + pad,
                        entry.y + (h - side) / 2, side, side};
        // Three pads are taken off: at each outer edge and between swatch and label. The 200 by 40
        // entry leaves 200 - 28 - 18 = 154 for the label.
        pt::Rect label{rightToLeft ? entry.x + pad : swatch.x + side + pad, entry.y,
                       std::max(0.0f, w - side - 3 * pad), h};
        // Swatch and label are children of the entry, so they are placed relative to its
        // rectangle, not the grid's. A child without these parts is only placed itself.
        if (pt::Object* o = shown[static_cast<size_t>(k)]->Find("Swatch"))
            PlaceAt(*o, swatch, entry, s);
        if (pt::Object* o = shown[static_cast<size_t>(k)]->Find("Label"))
            PlaceAt(*o, label, entry, s);
    }
}

void KeyGridLayout::Describe(nlohmann::json& out) const {
    pt::WriteFields(*this, out);
}

// Takes the wording from the name row of the entry's first element, so elements must not be empty.
// Atomic numbers start at 1 and the rows at 0, hence the - 1.
std::string ColorKey::EntryText(const KeyEntry& entry, int language) {
    // The three languages use columns 4 to 6 of the name row; an index outside 0 to 2 takes the
    // nearest end.
    const size_t l = static_cast<size_t>(std::clamp(language, 0, 2));
    std::string text(kElementsNames[static_cast<size_t>(entry.elements.front() - 1)][l + 4]);
    // Oganesson wears a colour of its own: the entry says whose colour it is.
    if (entry.partOfCategory && entry.elements.size() <= 3) {
        text += " (";
        for (size_t i = 0; i < entry.elements.size(); ++i) {
            if (i) text += ", ";
            text += kElementsNames[static_cast<size_t>(entry.elements[i] - 1)][3];
        }
        text += ")";
    }
    return text;
}

int ColorKey::Language() const {
    const int id = app ? app->currentLangID : FallbackLanguage();
    // Guards against an index that FindLanguage does not know, so the text lookups get a language
    // that exists or the fallback.
    return FindLanguage(id) ? id : FallbackLanguage();
}

void ColorKey::Start() {
    // All slots are made up front and kept in slots_. Their order is also the order of entries_,
    // which is why a slot's index can stand for its entry.
    for (size_t i = 0; i < kMostEntries; ++i) {
        pt::Object* o = GetObject().AddChild("Entry" + std::to_string(i));
        o->AddComponent<pt::RectTransform>();
        o->AddComponent<pt::Image>()->color = entryPlate;
        auto* button = o->AddComponent<pt::Button>();
        // Copied into the handler by value, so each button keeps its own number after the loop
        // moves on.
        const int index = static_cast<int>(i);
        button->onClick.Add("ColorKey.Choose", [this, index] { Choose(index); });
        pt::Object* swatch = o->AddChild("Swatch");
        swatch->AddComponent<pt::RectTransform>();
        // Keeps the swatch from taking presses meant for the entry's button beneath it.
        swatch->AddComponent<pt::Image>()->raycastTarget = false;
        pt::Object* shape = swatch->AddChild("Shape");
        shape->AddComponent<pt::RectTransform>()->Stretch();
        auto* shapeText = shape->AddComponent<pt::Text>();
        shapeText->alignment = pt::TextAnchor::MiddleCenter;
        shapeText->wrap = false;
        shapeText->bestFit = true;
        shapeText->fontSize = kLabelSize;
        shapeText->minFontSize = 5;
        pt::Object* label = o->AddChild("Label");
        label->AddComponent<pt::RectTransform>();
        auto* text = label->AddComponent<pt::Text>();
        text->fontSize = kLabelSize;
        text->minFontSize = kLabelMinSize;
        text->bestFit = true;
        // One line: a wrapped Arabic line would break after shaping, in display order.
        text->wrap = false;
        text->color = labelInk;
        label->AddComponent<FixMyArabic>();
        slots_.push_back(o);
    }
    // The switch comes last, after the entries made here.
    if (modeSwitch)
        modeSwitch->SetSiblingIndex(static_cast<int>(GetObject().Children().size()) - 1);
    // Must follow the loop, since Fill writes only to the slots already in slots_.
    Fill();
}

// Compares against what was last filled, so a language or palette change made anywhere is picked
// up here and an unchanged frame does no refill.
void ColorKey::Update() {
    TablePalette palette = mode ? mode->Palette() : TablePalette::Standard;
    if (Language() != filledLanguage_ || palette != filledPalette_) Fill();
}

void ColorKey::Fill() {
    // Recorded here, along with filledPalette_ below, so that the check in Update settles;
    // otherwise it would refill on each update.
    filledLanguage_ = Language();
    TablePalette palette = mode ? mode->Palette() : TablePalette::Standard;
    // chosen_ is a position in entries_, so it means nothing in another palette's list. A change
    // of language alone keeps the choice.
    if (palette != filledPalette_) chosen_ = -1;  // the entries are others now
    filledPalette_ = palette;
    entries_ = KeyEntries(palette);
    const bool rtl = IsRightToLeft(filledLanguage_);
    // Only sets the flag; the entries move when the layout next places its children.
    if (auto* grid = GetObject().GetComponent<KeyGridLayout>()) grid->rightToLeft = rtl;
    for (size_t i = 0; i < slots_.size(); ++i) {
        pt::Object* o = slots_[i];
        const bool used = i < entries_.size();
        o->SetActive(used);
        if (!used) continue;
        const KeyEntry& e = entries_[i];
        pt::Color swatch = ToColor(e.color);
        o->Get("Swatch").Require<pt::Image>().color = swatch;
        auto& shape = o->Get("Swatch/Shape").Require<pt::Text>();
        shape.text = palette == TablePalette::ColorBlind
                         ? std::string(kCategoryCues[static_cast<size_t>(e.category - 1)])
                         : "";
        // Swatches above the luminance limit get dark ink and the others white, so the shape
        // stands out from its background.
        shape.color = Luminance(swatch) > 0.18f ? darkInk : pt::Color::White();
        auto& label = o->Get("Label").Require<pt::Text>();
        label.text = EntryText(e, filledLanguage_);
        label.alignment = rtl ? pt::TextAnchor::MiddleRight : pt::TextAnchor::MiddleLeft;
    }
    // The switch is not one of the slots, so its label needs its own update for language and
    // reading side.
    if (modeSwitch)
        if (pt::Object* label = modeSwitch->Find("Label"))
            if (auto* text = label->GetComponent<pt::Text>()) {
                text->text = InterfaceText(filledLanguage_, kSwitchTextKey);
                text->alignment = rtl ? pt::TextAnchor::MiddleRight : pt::TextAnchor::MiddleLeft;
            }
    // Comes last because it reads the new entries_ and a chosen_ that may just have been cleared.
    // It also sends the choice to the highlight again after each fill.
    ShowChoice();
}

// Works as a toggle: pressing entry 3 while 3 is chosen gives -1, meaning none. An index outside
// the current entries clears the choice too.
void ColorKey::Choose(int index) {
    chosen_ =
        (index == chosen_ || index < 0 || index >= static_cast<int>(entries_.size())) ? -1 : index;
    ShowChoice();
}

void ColorKey::ShowChoice() {
    for (size_t i = 0; i < slots_.size(); ++i)
        slots_[i]->Require<pt::Image>().color =
            static_cast<int>(i) == chosen_ ? chosenPlate : entryPlate;
    // An empty list tells the highlight that nothing is chosen. The index needs no upper check
    // here, because Choose accepts only positions in entries_ and Fill clears it when the palette
    // changes.
    if (highlight)
        highlight->SetKeyChoice(chosen_ >= 0 ? entries_[static_cast<size_t>(chosen_)].colorIds
                                             : std::vector<int>{});
}

void ColorKey::Describe(nlohmann::json& out) const {
    pt::WriteFields(*this, out);
    auto list = nlohmann::json::array();
    for (const auto& e : entries_) {
        list.push_back({{"category", e.category},
                        {"text", EntryText(e, filledLanguage_)},
                        {"color", {e.color[0], e.color[1], e.color[2], e.color[3]}},
                        {"colorIds", e.colorIds},
                        {"elements", e.elements}});
    }
    out["entries"] = std::move(list);
    out["chosen"] = chosen_;
    out["language"] = filledLanguage_;
}

}  // namespace ptable
