// StartPtableApp: runs the table scene. It picks the interface language,
// labels the help panel, shows the table, wires the view-control buttons and
// owns the current language index that the atom view and narration read.
#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/ui/Widgets.h"

// A forward declaration is enough here because the class only stores a pointer; code that calls
// through atomChanger must include the full definition.
class AtomChanger;

// Much of the state is public and is read directly through plain pointers. ColorKey, for one,
// compares currentLangID with the language it last filled at each of its updates, so a write to
// the index shows there without any notification.
class StartPtableApp : public pt::Component {
    PT_COMPONENT(StartPtableApp)
  public:
    // Start hook: language, label tables, help panel, table, gestures, buttons, language applied.
    void Start() override;

    void GoChangeLag();
    void ChangeLang();
    void UpdateUIText();
    void RemoveListener();
    void ResetHumnatContainer();

    void Describe(nlohmann::json& out) const override;

    // The object, widget and component pointers start null and are raw, so destroying them frees
    // nothing they point to. Code that runs before they are set has to expect null.
    pt::Object* P_tableContainer = nullptr;
    pt::Object* AtomContainer = nullptr;
    pt::Object* HelpPanel = nullptr;
    AtomChanger* atomChanger = nullptr;
    pt::Text* HelpMainLable = nullptr;
    std::vector<pt::Text*> HelpLables;
    std::vector<pt::SpritePtr> LangButtonImage;
    std::vector<pt::SpritePtr> OrbitDirectionButtonImage;
    std::vector<pt::SpritePtr> MoveMentButtonImage;
    std::vector<pt::SpritePtr> ResizeButtonImage;
    // There are nine buttons from here to XHelpButtonAr, as many as the handlers counted at
    // addedListeners_. A further button with a handler of its own needs a pair in that list too,
    // or its handler stays outside what the list can take off.
    pt::Button* PtableButton = nullptr;
    pt::Button* LangButton = nullptr;
    pt::Button* ResetAtomContainerBoutton = nullptr;
    pt::Button* ChangeOrintaionDirectionButton = nullptr;
    pt::Button* MoveMentButton = nullptr;
    pt::Button* ResizeButton = nullptr;
    pt::Button* HelpButton = nullptr;
    pt::Button* XHelpButton = nullptr;
    pt::Button* XHelpButtonAr = nullptr;
    std::vector<std::string> laguge;
    std::vector<std::string> LablesHelp;
    std::vector<std::vector<std::string>> ContentLablesHelp;
    // The default and current indexes start apart: until something assigns currentLangID it reads
    // 0, not the default 1. ColorKey falls back to another language when FindLanguage does not
    // know the index, and it clamps the index to 0 to 2 when picking element names, so index 3
    // would show the names of index 2.
    int DefoultLangID = 1;
    int currentLangID = 0;
    int DefoultOrintationID = 0;
    int CurrentOrintaionID = 0;
    // As with the language, the default here is 1 while the current value starts at 0, so the two
    // agree only once the default has been copied over. The orientation pair above starts equal,
    // at 0.
    int DefoutMovmentValueID = 1;
    int CurrentMovmentValueID = 0;
    int DefoutResizeValueID = 1;
    int CurrentResizeValueID = 0;

  private:
    void ChangeUI_TextAlignmaent(pt::Text* Ctxt, int LocationID);
    void OpenHelpPanel();
    void CloseHelpPanel();
    void ShowPtable();
    void AddListener();
    void ChangeOrintaionDirection();
    void EnapleDisapleMovment();
    void EnapleDisapleResize();
    void ResetHumnatContainerRotationOlny();

    // Handles of the nine handlers AddListener attached, so RemoveListener
    // takes exactly those off and leaves the scene's own.
    std::vector<std::pair<pt::Button*, pt::ListenerId>> addedListeners_;

  public:
    // The members the scene dump shows and unset references are named by.
    static constexpr auto Fields() {
        // The list is kept by hand: a new member stays out of it until it gets a line here, and a
        // renamed one must be renamed here as well. addedListeners_ is not in the list.
        return std::tuple{PT_FIELD(StartPtableApp, P_tableContainer),
                          PT_FIELD(StartPtableApp, AtomContainer),
                          PT_FIELD(StartPtableApp, HelpPanel),
                          PT_FIELD(StartPtableApp, atomChanger),
                          PT_FIELD(StartPtableApp, HelpMainLable),
                          PT_FIELD(StartPtableApp, HelpLables),
                          PT_FIELD(StartPtableApp, LangButtonImage),
                          PT_FIELD(StartPtableApp, OrbitDirectionButtonImage),
                          PT_FIELD(StartPtableApp, MoveMentButtonImage),
                          PT_FIELD(StartPtableApp, ResizeButtonImage),
                          PT_FIELD(StartPtableApp, PtableButton),
                          PT_FIELD(StartPtableApp, LangButton),
                          PT_FIELD(StartPtableApp, ResetAtomContainerBoutton),
                          PT_FIELD(StartPtableApp, ChangeOrintaionDirectionButton),
                          PT_FIELD(StartPtableApp, MoveMentButton),
                          PT_FIELD(StartPtableApp, ResizeButton),
                          PT_FIELD(StartPtableApp, HelpButton),
                          PT_FIELD(StartPtableApp, XHelpButton),
                          PT_FIELD(StartPtableApp, XHelpButtonAr),
                          PT_FIELD(StartPtableApp, laguge),
                          PT_FIELD(StartPtableApp, LablesHelp),
                          PT_FIELD(StartPtableApp, ContentLablesHelp),
                          PT_FIELD(StartPtableApp, DefoultLangID),
                          PT_FIELD(StartPtableApp, currentLangID),
                          PT_FIELD(StartPtableApp, DefoultOrintationID),
                          PT_FIELD(StartPtableApp, CurrentOrintaionID),
                          PT_FIELD(StartPtableApp, DefoutMovmentValueID),
                          PT_FIELD(StartPtableApp, CurrentMovmentValueID),
                          PT_FIELD(StartPtableApp, DefoutResizeValueID),
                          PT_FIELD(StartPtableApp, CurrentResizeValueID)};
    }
};
