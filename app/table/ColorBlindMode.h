// The colour-blind mode of the table: a switch between the table's own
// palette and one whose category colours stay apart for every kind of
// colour blindness (app/table/TableKey.h), with a shape on each cell that
// names its category without colour. The choice is kept in the data folder
// and comes back at the next start.
#pragma once

#include <tuple>
#include <vector>

#include "app/table/TableKey.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/ui/Widgets.h"

namespace ptable {

class ColorBlindMode : public pt::Component {
    PT_COMPONENT(ColorBlindMode)
  public:
    pt::Object* table = nullptr;        // "UICanvas/Periodic table": the cells to colour
    pt::Object* shapes = nullptr;       // holds the category shapes (with a CellOverlayLayout)
    pt::Object* switchPlate = nullptr;  // the switch in the key: its plate shows on and off
    pt::Color switchOn{0.18f, 0.55f, 0.34f, 1};
    pt::Color switchOff{0.41f, 0.41f, 0.45f, 1};
    pt::Color darkInk{0.07f, 0.08f, 0.11f, 1};
    pt::Color lightInk{1, 1, 1, 1};

    // The data-folder file that keeps the choice; it holds one of the two words.
    static constexpr const char* kSettingName = "table-colours";
    static constexpr const char* kColorBlindWord = "colour-blind";
    static constexpr const char* kStandardWord = "standard";

    // Start hook, after PTable has coloured the cells: reads the kept choice,
    // makes the shapes and applies the choice.
    void Start() override;

    bool IsOn() const { return on_; }
    TablePalette Palette() const { return on_ ? TablePalette::ColorBlind : TablePalette::Standard; }
    // Bound to the switch's button: flips the mode and keeps the choice.
    void Flip();
    void SetOn(bool on);
    void Describe(nlohmann::json& out) const override;

  private:
    void Apply();
    void ShowSwitch();
    bool on_ = false;
    bool kept_ = true;                 // the last choice reached the data folder
    std::vector<pt::Object*> shapes_;  // in the order of FilledCells()
    std::vector<pt::Image*> plates_;   // the cells' backgrounds, in the same order

  public:
    // The members the scene dump shows and unset references are named by.
    static constexpr auto Fields() {
        return std::tuple{PT_FIELD(ColorBlindMode, table), PT_FIELD(ColorBlindMode, shapes),
                          PT_FIELD(ColorBlindMode, switchPlate)};
    }
};

}  // namespace ptable
