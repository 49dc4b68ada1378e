// PauseInBackground: pauses the narration when the app goes to the
// background, as phone apps do. It does not resume it on return: the
// player's Play does, when the user wants it.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <tuple>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

class AudioPlayer;

class PauseInBackground : public pt::Component {
    PT_COMPONENT(PauseInBackground)
  public:
    // Start hook: takes the engine's count of background entries so far.
    void Start() override;
    // Every frame: pauses the player once for each new entry, also when the
    // frames while in the background did not run.
    void Update() override;
    void Describe(nlohmann::json& out) const override;

    AudioPlayer* player = nullptr;  // required

  private:
    long long seenEntries_ = 0;

  public:
    // The members the scene dump shows and unset references are named by.
    static constexpr auto Fields() { return std::tuple{PT_FIELD(PauseInBackground, player)}; }
};
