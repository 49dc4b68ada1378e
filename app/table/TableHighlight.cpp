/*
 * Dims the table's cells that are not part of the current search or key choice. Start lays one
 * hidden veil over each filled cell, and both setters store their input and call Apply, which
 * shows or hides all the veils again. Veils and FilledCells() are matched by index alone, so their
 * order must stay the same.
 */
#include "app/table/TableHighlight.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/table/CellOverlay.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace ptable {

namespace {

bool Contains(const std::vector<int>& v, int x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}

}  // namespace

void TableHighlight::Start() {
    for (const FilledCell& c : FilledCells()) {
        pt::Object* o = GetObject().AddChild("Veil" + std::string(c.label));
        o->AddComponent<pt::RectTransform>();
        o->AddComponent<CellSpan>()->Cover(c.row, c.column);
        auto* image = o->AddComponent<pt::Image>();
        image->color = veil;
        image->raycastTarget = false;  // taps reach the cell below
        o->SetActive(false);
        veils_.push_back(o);
    }
    // Catches up with a choice set before the veils existed, when Apply had nothing to switch.
    Apply();
}

void TableHighlight::SetKeyChoice(std::vector<int> colorIds) {
    keyChoice_ = std::move(colorIds);
    Apply();
}

// The key's choice is kept during a search and takes effect again once searching is false.
void TableHighlight::SetSearchMatches(bool searching, std::vector<int> atomicNumbers) {
    searching_ = searching;
    matches_ = searching ? std::move(atomicNumbers) : std::vector<int>{};
    Apply();
}

// While searching, cells without a positive atomic number are never lit, and an empty match list
// lights nothing.
bool TableHighlight::IsLit(int colorId, int atomicNumber) const {
    if (searching_) return atomicNumber > 0 && Contains(matches_, atomicNumber);
    if (keyChoice_.empty()) return true;
    return Contains(keyChoice_, colorId);
}

void TableHighlight::Apply() {
    const auto& cells = FilledCells();
    for (size_t i = 0; i < veils_.size() && i < cells.size(); ++i)
        veils_[i]->SetActive(HighlightShown() && !IsLit(cells[i].colorId, cells[i].atomicNumber));
}

void TableHighlight::Describe(nlohmann::json& out) const {
    pt::WriteFields(*this, out);
    out["keyChoice"] = keyChoice_;
    out["searching"] = searching_;
    out["matches"] = matches_;
    auto lit = nlohmann::json::array();
    // With no highlight on, IsLit accepts every cell, so the dump leaves the list empty instead.
    if (HighlightShown())
        for (const FilledCell& c : FilledCells())
            if (IsLit(c.colorId, c.atomicNumber)) lit.push_back(std::string(c.label));
    out["lit"] = std::move(lit);
}

}  // namespace ptable
