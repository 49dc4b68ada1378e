// PTable: the periodic-table grid. At start it turns the layout data into 162
// cells (template row cloned into nine rows, each cell coloured, labelled or
// blanked) and gives every element cell a tap handler; a tap opens that
// element in the atom view and hides the table.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/core/Task.h"
#include "platform/ui/Widgets.h"

class AtomChanger;
class GoogleAdMobController;

class PTable : public pt::Component {
    PT_COMPONENT(PTable)
  public:
    // Start hook: layout data, row array, palette, then SetUpTabel. Nothing else.
    void Start() override;
    // Per-frame hook: nothing to do, the grid is built once.

    void Describe(nlohmann::json& out) const override;

    // Set in the scene.
    pt::Object* PtableContainer = nullptr;  // "UICanvas/Periodic table": holds the rows
    GoogleAdMobController* googleAdMobController = nullptr;
    pt::Object* Warnnig_Ads_MSG = nullptr;  // advert warning, shown by the advert interlude
    pt::Object* Torus = nullptr;            // ring holder of the atom model
    pt::Object* Raw = nullptr;              // template row Raw0 with its 18 cells
    AtomChanger* atomChanger = nullptr;

    // Fixed when the component is created.
    int numberOfRaws = 9;
    int MaxElementInRaw = 18;

  private:
    std::vector<pt::Object*> RawsArray;  // the grid rows: Raw (index 0), then its clones

  public:
    // Filled by the start hook: 163 rows of {colour id, symbol, atomic number}.
    std::vector<std::vector<std::string>> TabeDataArray;

    // Advert interlude: with adverts on, starts ShowIntrestitalAds; otherwise nothing.
    void warnnigAndShowAds();

  private:
    std::vector<std::array<std::uint8_t, 4>> ImagesCloers;  // palette, indexed by colour id
    std::string TableCellPath = "UICanvas/Periodic table/";

    // What a tap on an element cell carries: the atomic number and the table to open it.
    struct AtomTapHandler {
        int AtomID = 0;
        PTable* table = nullptr;
        void operator()() const;
    };

    void SetUpTabel();
    void CloneRaw();
    void SetTransparency(pt::Image* p_image, float p_transparency);
    void ChnageImageColoer(pt::Image* imge, int colorID);
    void OpenAtom(int AtomID);
    // Frame task: the warning at once (if an interstitial exists), the
    // interstitial one second later. Started only by warnnigAndShowAds.
    pt::Task ShowIntrestitalAds();
    // Kept empty: closing the atom view is the table button's job.
    void closeAtoms() {}

    int tapHandlerCount_ = 0;  // element cells that got a handler, for the dump

  public:
    // The members the scene dump shows and unset references are named by.
    static constexpr auto Fields() {
        return std::tuple{PT_FIELD(PTable, PtableContainer),
                          PT_FIELD(PTable, googleAdMobController),
                          PT_FIELD(PTable, Warnnig_Ads_MSG),
                          PT_FIELD(PTable, Torus),
                          PT_FIELD(PTable, Raw),
                          PT_FIELD(PTable, atomChanger),
                          PT_FIELD(PTable, numberOfRaws),
                          PT_FIELD(PTable, MaxElementInRaw),
                          PT_FIELD(PTable, RawsArray),
                          PT_FIELD(PTable, TabeDataArray),
                          PT_FIELD(PTable, ImagesCloers),
                          PT_FIELD(PTable, TableCellPath)};
    }
};
