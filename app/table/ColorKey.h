// The colour key in the table's empty space above the transition metals:
// each colour the cells show, once, with the category text the cells carry
// in the interface language, and the colour-blind switch as its last entry.
// Tapping an entry lights that category's cells and veils the rest, until it
// is tapped again or another is chosen.
#pragma once

#include <tuple>
#include <vector>

#include "app/table/TableKey.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/ui/Placement.h"
#include "platform/ui/Widgets.h"

class StartPtableApp;

namespace ptable {

class ColorBlindMode;
class TableHighlight;

// Lays the key's shown entries out in a grid that fills the key, as many
// columns as keep each entry about `entryAspect` times as wide as high; the
// entries run from the reading side. Inside an entry, its "Swatch" sits at
// the reading side and its "Label" fills the rest. In every layout pass.
class KeyGridLayout : public pt::LayoutController {
    PT_COMPONENT(KeyGridLayout)
  public:
    float entryAspect = 6;
    float gap = 4;  // canvas units between entries
    bool rightToLeft = false;
    void PlaceChildren(pt::Object& self, const pt::Rect& rect,
                       const pt::LayoutContext& context) override;
    void Describe(nlohmann::json& out) const override;

  public:
    // The members the scene dump shows and unset references are named by.
    static constexpr auto Fields() {
        return std::tuple{PT_FIELD(KeyGridLayout, entryAspect), PT_FIELD(KeyGridLayout, gap),
                          PT_FIELD(KeyGridLayout, rightToLeft)};
    }
};

class ColorKey : public pt::Component {
    PT_COMPONENT(ColorKey)
  public:
    StartPtableApp* app = nullptr;        // its currentLangID is the language
    ColorBlindMode* mode = nullptr;       // which palette the cells show
    TableHighlight* highlight = nullptr;  // lights the chosen category
    pt::Object* modeSwitch = nullptr;     // the switch entry, kept last
    pt::Color entryPlate{0.14f, 0.17f, 0.26f, 1};
    pt::Color chosenPlate{0.30f, 0.36f, 0.52f, 1};
    pt::Color labelInk{0.92f, 0.94f, 0.98f, 1};
    pt::Color darkInk{0.07f, 0.08f, 0.11f, 1};

    // Start hook: makes one entry object per colour the table can show (the
    // default palette has the most), then fills them.
    void Start() override;
    // Per-frame hook: refills the entries when the language or the palette changed.
    void Update() override;

    // Bound to entry `index`'s button: chooses it, or clears the choice when it was chosen.
    void Choose(int index);
    int Chosen() const { return chosen_; }
    const std::vector<KeyEntry>& Entries() const { return entries_; }
    // The text an entry shows: its category in the language, and the symbols
    // of its elements where their category's other elements wear another colour.
    static std::string EntryText(const KeyEntry& entry, int language);
    void Describe(nlohmann::json& out) const override;

  private:
    int Language() const;
    void Fill();
    void ShowChoice();
    std::vector<pt::Object*> slots_;
    std::vector<KeyEntry> entries_;
    int chosen_ = -1;
    int filledLanguage_ = -1;
    TablePalette filledPalette_ = TablePalette::Standard;

  public:
    // The members the scene dump shows and unset references are named by.
    static constexpr auto Fields() {
        return std::tuple{PT_FIELD(ColorKey, app), PT_FIELD(ColorKey, mode),
                          PT_FIELD(ColorKey, highlight), PT_FIELD(ColorKey, modeSwitch)};
    }
};

}  // namespace ptable
