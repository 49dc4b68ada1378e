// ElementUnderPointer: a screen reader's reading of the table by touch. The
// element whose cell lies under a resting or moving finger, or under the
// mouse where there is one, is told to the screen reader (name, symbol,
// number, category, in the interface language) once each time that element
// changes, so a finger sliding over a row names each element it reaches and
// a finger resting on one says it once.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <tuple>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

class StartPtableApp;

namespace ptable {

class ElementUnderPointer : public pt::Component {
    PT_COMPONENT(ElementUnderPointer)
  public:
    // Every frame: one hit test at the pointed place, when there is one.
    void Update() override;
    void Describe(nlohmann::json& out) const override;

    // Set in the scene: its table container holds the cells, its
    // currentLangID is the language spoken.
    StartPtableApp* app = nullptr;

    // The atomic number told last; 0 since the pointer went away.
    int Told() const { return told_; }

  private:
    int told_ = 0;

  public:
    // The members the scene dump shows and unset references are named by.
    static constexpr auto Fields() { return std::tuple{PT_FIELD(ElementUnderPointer, app)}; }
};

}  // namespace ptable
