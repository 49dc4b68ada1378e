// The element's facts in the atom view's info panel, beside the
// element's own texts: atomic weight with its unit, group, period and block, each under a
// heading in the interface language. Rewritten when the element or the
// language changes.
#pragma once

#include <array>
#include <tuple>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/ui/Widgets.h"

class AtomChanger;
class StartPtableApp;

namespace ptable {

class ElementFactsPanel : public pt::Component {
    PT_COMPONENT(ElementFactsPanel)
  public:
    AtomChanger* atomChanger = nullptr;  // its CurrentAtomID is the element
    StartPtableApp* app = nullptr;       // its currentLangID is the language
    // Weight, group, period, block: a heading and a value each.
    std::array<pt::Text*, 4> headings{};
    std::array<pt::Text*, 4> values{};

    // Every frame: a string compare of two numbers unless something changed.
    void Update() override;
    void Describe(nlohmann::json& out) const override;

  private:
    int shownElement_ = -1;
    int shownLanguage_ = -1;

  public:
    // The members the scene dump shows and unset references are named by.
    static constexpr auto Fields() {
        return std::tuple{PT_FIELD(ElementFactsPanel, atomChanger),
                          PT_FIELD(ElementFactsPanel, app)};
    }
};

}  // namespace ptable
