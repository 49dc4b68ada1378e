#include "app/table/ElementUnderPointer.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "app/atom/ElementSpeech.h"
#include "app/shell/StartPtableApp.h"
#include "app/table/CellFocus.h"
#include "platform/core/Describe.h"
#include "platform/core/Engine.h"
#include "platform/render/WindowHost.h"
#include "platform/ui/Interface.h"

namespace ptable {

namespace {

// The number after `prefix` in a cell or row name ("Cell7" -> 7).
std::optional<int> NumberAfter(std::string_view name, std::string_view prefix) {
    if (name.substr(0, prefix.size()) != prefix || name.size() == prefix.size()) return {};
    int value = 0;
    const char* end = name.data() + name.size();
    auto [at, ec] = std::from_chars(name.data() + prefix.size(), end, value);
    if (ec != std::errc() || at != end) return {};
    return value;
}

// The grid place of a cell object of `table` (table/RawR/CellC).
std::optional<GridPlace> PlaceOfCell(const pt::Object& cell, const pt::Object* table) {
    const pt::Object* row = cell.Parent();
    if (!row || row->Parent() != table) return {};
    auto r = NumberAfter(row->name, "Raw");
    auto c = NumberAfter(cell.name, "Cell");
    if (!r || !c) return {};
    return GridPlace{*r, *c};
}

}  // namespace

void ElementUnderPointer::Update() {
    if (!app || !app->P_tableContainer) return;
    pt::Engine& engine = pt::Engine::Current();
    const std::optional<pt::Vec2> at = engine.PointedAt();
    // Lifting the finger ends the reading: the next touch names its element again.
    if (!at) {
        told_ = 0;
        return;
    }
    pt::Scene* scene = GetObject().GetScene();
    if (!scene) return;
    // What a tap there would press, so a cell under a panel is not read.
    pt::Component* pressed = pt::ClickableFor(pt::HitTest(*scene, *at));
    if (!pressed) return;
    const auto place = PlaceOfCell(pressed->GetObject(), app->P_tableContainer);
    const auto number = place ? AtomicNumberAt(*place) : std::nullopt;
    // Between cells and over other controls the last element stays told,
    // so a finger crossing a gap does not repeat it.
    if (!number || *number == told_) return;
    told_ = *number;
    pt::HostAnnounce(ElementSummary(*number - 1, app->currentLangID));
}

void ElementUnderPointer::Describe(nlohmann::json& out) const {
    pt::WriteFields(*this, out);
    out["told"] = told_;
}

}  // namespace ptable
