/*
 * Keeps four headings and values in step with the current element and interface language by
 * polling. Update settles both, compares them with the pair it last wrote, and only on a
 * difference fetches the facts and rewrites the widgets. Describe reports the widgets' present
 * texts with that remembered pair.
 */
#include "app/atom/ElementFactsPanel.h"

#include <nlohmann/json.hpp>
#include <string>

#include "app/atom/AtomChanger.h"
#include "app/atom/ElementFacts.h"
#include "app/atom/ElementTables.h"
#include "app/shell/Languages.h"
#include "app/shell/StartPtableApp.h"
#include "platform/core/Describe.h"
#include "platform/core/Fields.h"

namespace ptable {

namespace {

// Must keep the order of texts in Update and of the headings and values arrays, since one index
// runs through them.
constexpr std::array<const char*, 4> kHeadingKeys = {"atom.facts.weight", "atom.facts.group",
                                                     "atom.facts.period", "atom.facts.block"};
constexpr const char* kUnitKey = "atom.facts.unit";
constexpr const char* kNoGroupKey = "atom.facts.noGroup";

}  // namespace

void ElementFactsPanel::Update() {
    if (!atomChanger) return;
    const int element = atomChanger->CurrentAtomID;
    int language = app ? app->currentLangID : FallbackLanguage();
    // Settled before the comparison, so an unknown language id does not cause a rewrite every
    // frame.
    if (!FindLanguage(language)) language = FallbackLanguage();
    if (element == shownElement_ && language == shownLanguage_) return;
    // FactsOf throws for these, so the old texts and the remembered pair stay as they were.
    if (element < 0 || element >= static_cast<int>(kElementCount)) return;
    shownElement_ = element;
    shownLanguage_ = language;
    const ElementFacts f = FactsOf(element);
    const std::array<std::string, 4> texts = {
        std::string(f.weight) + " " + InterfaceText(language, kUnitKey),
        f.group ? std::to_string(*f.group) : InterfaceText(language, kNoGroupKey),
        std::to_string(f.period), std::string(1, f.block)};
    for (size_t i = 0; i < 4; ++i) {
        if (headings[i]) headings[i]->text = InterfaceText(language, kHeadingKeys[i]);
        if (values[i]) values[i]->text = texts[i];
    }
}

void ElementFactsPanel::Describe(nlohmann::json& out) const {
    pt::WriteFields(*this, out);
    auto list = nlohmann::json::array();
    // An unset widget is written as null, keeping each fact at its index.
    for (size_t i = 0; i < 4; ++i)
        list.push_back(
            {{"heading", headings[i] ? nlohmann::json(headings[i]->text) : nlohmann::json()},
             {"value", values[i] ? nlohmann::json(values[i]->text) : nlohmann::json()}});
    out["facts"] = std::move(list);
    out["element"] = shownElement_;
    out["language"] = shownLanguage_;
}

}  // namespace ptable
