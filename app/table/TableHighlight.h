// Lighting up some of the table's cells: the category chosen in the colour
// key, or what the search found. The cells left out are covered by a veil of
// the table's background; the cells themselves are not touched, so their
// colours stay what the table gave them.
#pragma once

#include <tuple>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"

namespace ptable {

class TableHighlight : public pt::Component {
    PT_COMPONENT(TableHighlight)
  public:
    // The veil over a cell left out: the table's background, mostly opaque.
    pt::Color veil{0.09f, 0.11f, 0.16f, 0.78f};

    // Start hook: one veil per element and placeholder cell, as children of
    // this object (which carries a CellOverlayLayout), all hidden.
    void Start() override;

    // The key's choice: the cells of these colour ids (placeholders included);
    // empty for none.
    void SetKeyChoice(std::vector<int> colorIds);
    // The search's matches while a query is typed: these elements alone, none
    // lit when nothing matched. `searching` false ends the search's part.
    void SetSearchMatches(bool searching, std::vector<int> atomicNumbers);

    // What is lit now: the search while it runs, otherwise the key's choice.
    bool IsLit(int colorId, int atomicNumber) const;
    bool HighlightShown() const { return searching_ || !keyChoice_.empty(); }
    void Describe(nlohmann::json& out) const override;

  private:
    void Apply();
    std::vector<int> keyChoice_;
    bool searching_ = false;
    std::vector<int> matches_;
    std::vector<pt::Object*> veils_;  // in the order of FilledCells()

  public:
    // The members the scene dump shows and unset references are named by.
    static constexpr auto Fields() { return std::tuple{PT_FIELD(TableHighlight, veil)}; }
};

}  // namespace ptable
