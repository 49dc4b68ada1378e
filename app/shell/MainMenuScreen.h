// MainMenuScreen: the start menu. It shows the start button and, once that is
// pressed, the loading sign while the table scene replaces the menu.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <tuple>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/ui/Widgets.h"

class MainMenuScreen : public pt::Component {
    PT_COMPONENT(MainMenuScreen)
  public:
    // Start hook: waiting state, whatever the scene left shown.
    void Start() override;
    void Describe(nlohmann::json& out) const override;

    // Bound to the start button's click in the scene: hides the button so it
    // cannot be pressed twice, shows the loading sign and loads the table scene.
    void loadBodyScene();

    pt::Button* StartBton = nullptr;
    pt::RawImage* LoadingSign = nullptr;

  public:
    // The members the scene dump shows and unset references are named by.
    static constexpr auto Fields() {
        return std::tuple{PT_FIELD(MainMenuScreen, StartBton),
                          PT_FIELD(MainMenuScreen, LoadingSign)};
    }
};
