// StatusInLanguage: the advertising controller's status line, shown in the
// interface language. The controller keeps writing its own lines into its
// status text, which stays as it writes them (and is not drawn); this shows
// the same line from the strings files in `shown`, beside it.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <tuple>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/ui/Widgets.h"

class StartPtableApp;

class StatusInLanguage : public pt::Component {
    PT_COMPONENT(StatusInLanguage)
  public:
    // Every frame: writes `shown` again when the line or the language changed.
    void Update() override;
    void Describe(nlohmann::json& out) const override;

    const pt::Text* source = nullptr;     // required: the controller's status text
    pt::Text* shown = nullptr;            // required: what the user reads
    const StartPtableApp* app = nullptr;  // the interface language; English without it

  private:
    std::string writtenFrom_;
    int writtenLanguage_ = -2;

  public:
    // The members the scene dump shows and unset references are named by.
    static constexpr auto Fields() {
        return std::tuple{PT_FIELD(StatusInLanguage, source), PT_FIELD(StatusInLanguage, shown),
                          PT_FIELD(StatusInLanguage, app)};
    }
};

namespace ptable {

// The strings-file key of one of the controller's status lines; none for a
// line it does not know (shown as it is).
std::optional<std::string> StatusLineKey(const std::string& line);

}  // namespace ptable
