// The table scene's advert companions: the notice that an advert follows, in
// the interface language, and the first interstitial's request.
#pragma once

#include <string>
#include <tuple>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/ui/Widgets.h"

class StartPtableApp;
class GoogleAdMobController;

namespace ptable {

// The notice's title and text in a language (by language index), from the
// strings files.
const std::string& AdvertNoticeTitle(int language);
const std::string& AdvertNoticeBody(int language);

// Writes the notice in the current interface language: when it is shown and
// when the language changes while it shows. Only then, so the fixers' shaped
// text is not overwritten every frame.
class WarningLanguage : public pt::Component {
    PT_COMPONENT(WarningLanguage)
  public:
    const StartPtableApp* app = nullptr;
    pt::Text* title = nullptr;
    pt::Text* body = nullptr;

    void Start() override;
    void Update() override;
    void Describe(nlohmann::json& out) const override;

  private:
    int Language() const;
    void Apply();
    int written_ = -1;

  public:
    // The members the scene dump shows and unset references are named by.
    static constexpr auto Fields() {
        return std::tuple{PT_FIELD(WarningLanguage, app), PT_FIELD(WarningLanguage, title),
                          PT_FIELD(WarningLanguage, body)};
    }
};

// Asks for the first interstitial when the table scene starts, so the
// interlude of the first opened element has one to show.
class InterstitialAtStart : public pt::Component {
    PT_COMPONENT(InterstitialAtStart)
  public:
    GoogleAdMobController* controller = nullptr;
    // Runs after the controller's own start hook (added after it).
    void Start() override;
    void Describe(nlohmann::json& out) const override;

  public:
    // The members the scene dump shows and unset references are named by.
    static constexpr auto Fields() { return std::tuple{PT_FIELD(InterstitialAtStart, controller)}; }
};

}  // namespace ptable
