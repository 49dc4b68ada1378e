#include "app/shell/StartPtableApp.h"

#include <array>
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "app/atom/AtomChanger.h"
#include "app/shell/Languages.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/gestures/TouchGestures.h"
#include "platform/render/WindowHost.h"

namespace {

// Help title by language index. The Arabic is stored already shaped
// (presentation forms in display order), so it is shown as it is.
const std::array<const char*, 3> kHelpTitle{"ﺓﺪﻋﺎﺴﻤﻟﺍ", "Help", "Aidez-moi"};

// Help texts: one row per explained control, columns Arabic, English, French.
const std::array<std::array<const char*, 3>, 10> kHelpTexts{{
    {"ﺔﻐﻠﻟﺍ ﺮﻴﻴﻐﺗ", "Change Language", "Changer de langue"},
    {"ﺓﺭﺬﻟﺍ ﺮﻴﻴﻐﺗ", "Change atom", "Changer d'atome"},
    {"ﻥﺍﺭﻭﺪﻟﺍ ﻑﺎﻘﻳﺇ ﻭﺃ ﻥﺍﺭﻭﺪﻟﺍ ﺭﻮﺤﻣ ﺮﻴﻴﻐﺗ", "Change orientation axes or disable it",
     "Changer les axes d'orientation ou le désactiver"},
    {"ﻢﺴﺠﻤﻟﺍ ﻚﻳﺮﺤﺗ ﻑﺎﻘﻳﺇ / ﻞﻴﻐﺸﺗ", "On/Off displacement", "On / Off déplacement"},
    {"ﻢﺠﺤﻟﺍ ﺮﻴﻴﻐﺗ ﻑﺎﻘﻳﺇ / ﻞﻴﻐﺸﺗ", "On/Off resize", "On / Off redimensionner"},
    {"ﻲﺿﺍﺮﺘﻓﻹﺍ ﻊﺿﻮﻟﺍ ﻲﻟﺇ ﻢﺴﺠﻟﺍ ﺓﺩﺎﻋﺇ", "Reset displacement and orientation",
     "Réinitialiser le déplacement et l'orientation"},
    {"ﺔﻤﻈﻧﻷﺍ ﺭﺎﻴﺘﺧﺃ ﺔﺣﻮﻟ ﺀﺎﻔﺧﺇ / ﺭﺎﻬﻇﺇ", "Show/Hide Systems panel",
     "Afficher / Masquer le panneau Systèmes"},
    {"ﻚﻳﺮﺤﺘﻟﺍ", "Move", "Bouge toi"},
    {"ﻥﺍﺭﻭﺪﻟﺍ", "Rotate", "Tourner"},
    {"ﻢﺠﺤﻟﺍ", "Scale", "Échelle"},
}};

constexpr const char* kLogStart = "Haiiii";
constexpr const char* kLogEndOfStart = "End Of Start............";
constexpr const char* kLogCloseHelp = "You CLick on CloseHelpPanel Button";
constexpr const char* kLogShowTable = "You click: ShowPtable";
constexpr const char* kLogDisplacement = "You CLick on Displacement Button";
constexpr const char* kLogReset = "ResetRotaion";

// The child of the language, drag and pinch buttons that shows their picture.
constexpr const char* kButtonPictureChild = "Image";

// The two-letter part of a system language ("fr-CA" counts as French).
std::string LanguagePrefix(const std::string& code) {
    return code.substr(0, code.find_first_of("-_"));
}

// A picture from one of the scene's sprite arrays. An array shorter than the
// states it stands for is a broken scene and fails here, whatever the state.
const pt::SpritePtr& Picture(const std::vector<pt::SpritePtr>& sprites, size_t needed, int index,
                             const char* member) {
    if (sprites.size() < needed)
        throw std::out_of_range(std::string(member) + " holds " + std::to_string(sprites.size()) +
                                " sprites, needs " + std::to_string(needed));
    if (index < 0 || static_cast<size_t>(index) >= sprites.size())
        throw std::out_of_range(std::string(member) + " has no sprite " + std::to_string(index));
    return sprites[static_cast<size_t>(index)];
}

pt::Image& ButtonPicture(pt::Button* button, const char* member) {
    return pt::Ref(button, member).GetObject().Get(kButtonPictureChild).Require<pt::Image>();
}

}  // namespace

void StartPtableApp::Start() {
    pt::Log::Write(kLogStart);

    // A system language that the table lets choose itself selects its row;
    // any other goes to the default.
    const std::string system = LanguagePrefix(pt::Engine::Current().device.systemLanguage);
    const int chosen = ptable::LanguageIndex(system);
    const ptable::Language* language = ptable::FindLanguage(chosen);
    currentLangID = language && language->fromSystem ? chosen : DefoultLangID;

    CurrentOrintaionID = DefoultOrintationID;
    CurrentMovmentValueID = DefoutMovmentValueID;
    CurrentResizeValueID = DefoutResizeValueID;

    // The cycle of the language button is as long as this.
    laguge.clear();
    for (const ptable::Language& l : ptable::Languages()) laguge.emplace_back(l.code);
    LablesHelp.assign(kHelpTitle.begin(), kHelpTitle.end());
    ContentLablesHelp.clear();
    for (const auto& row : kHelpTexts) ContentLablesHelp.emplace_back(row.begin(), row.end());

    CloseHelpPanel();
    ShowPtable();

    // Each call flips its switch once, so a start value of 1 ends with the gesture on.
    EnapleDisapleMovment();
    EnapleDisapleResize();

    AddListener();
    pt::Log::Write(kLogEndOfStart);
    GoChangeLag();
}

void StartPtableApp::GoChangeLag() {
    ButtonPicture(LangButton, "LangButton").sprite =
        Picture(LangButtonImage, laguge.size(), currentLangID, "LangButtonImage");
    // The page's own texts (an offline notice) speak the chosen language too.
    if (const ptable::Language* language = ptable::FindLanguage(currentLangID))
        pt::HostInterfaceLanguage(language->code);
    UpdateUIText();
    pt::Use(*this, &StartPtableApp::atomChanger).SetUpAtom();
    pt::Use(*this, &StartPtableApp::atomChanger).RebiuldPlayList();
}

void StartPtableApp::ChangeLang() {
    if (currentLangID >= static_cast<int>(laguge.size()) - 1) {
        currentLangID = 0;
    } else {
        ++currentLangID;
    }
    GoChangeLag();
}

void StartPtableApp::UpdateUIText() {
    const bool fromRight = ptable::IsRightToLeft(currentLangID);
    pt::Use(*this, &StartPtableApp::XHelpButton).GetObject().SetActive(!fromRight);
    pt::Use(*this, &StartPtableApp::XHelpButtonAr).GetObject().SetActive(fromRight);

    pt::Use(*this, &StartPtableApp::HelpMainLable).text = LablesHelp.at(currentLangID);
    ChangeUI_TextAlignmaent(HelpMainLable, currentLangID);

    // More texts than rows is a broken scene: the entries up to the last row
    // are labelled, then the lookup of the missing row fails.
    for (size_t i = 0; i < HelpLables.size(); ++i) {
        pt::Ref(HelpLables[i], "HelpLables").text = ContentLablesHelp.at(i).at(currentLangID);
        ChangeUI_TextAlignmaent(HelpLables[i], currentLangID);
    }
}

void StartPtableApp::ChangeUI_TextAlignmaent(pt::Text* Ctxt, int LocationID) {
    // Arabic reads from the right, so its texts start at the right edge.
    pt::Ref(Ctxt, "Ctxt").alignment =
        ptable::IsRightToLeft(LocationID) ? pt::TextAnchor::UpperRight : pt::TextAnchor::UpperLeft;
}

void StartPtableApp::OpenHelpPanel() {
    pt::Use(*this, &StartPtableApp::HelpPanel).SetActive(true);
    pt::Use(*this, &StartPtableApp::HelpButton).GetObject().SetActive(false);
    pt::Use(*this, &StartPtableApp::P_tableContainer).SetActive(false);
}

void StartPtableApp::CloseHelpPanel() {
    pt::Log::Write(kLogCloseHelp);
    pt::Use(*this, &StartPtableApp::HelpPanel).SetActive(false);
    pt::Use(*this, &StartPtableApp::HelpButton).GetObject().SetActive(true);
    // The table stays as it is: closing the help returns to whatever was under it.
}

void StartPtableApp::ShowPtable() {
    pt::Log::Write(kLogShowTable);
    pt::Use(*this, &StartPtableApp::P_tableContainer).SetActive(true);
}

void StartPtableApp::AddListener() {
    struct Binding {
        pt::Button* button;
        const char* member;
        const char* label;
        void (StartPtableApp::*handler)();
    };
    const Binding bindings[] = {
        {PtableButton, "PtableButton", "StartPtableApp.ShowPtable", &StartPtableApp::ShowPtable},
        {LangButton, "LangButton", "StartPtableApp.ChangeLang", &StartPtableApp::ChangeLang},
        {ResetAtomContainerBoutton, "ResetAtomContainerBoutton",
         "StartPtableApp.ResetHumnatContainer", &StartPtableApp::ResetHumnatContainer},
        {ChangeOrintaionDirectionButton, "ChangeOrintaionDirectionButton",
         "StartPtableApp.ChangeOrintaionDirection", &StartPtableApp::ChangeOrintaionDirection},
        {MoveMentButton, "MoveMentButton", "StartPtableApp.EnapleDisapleMovment",
         &StartPtableApp::EnapleDisapleMovment},
        {ResizeButton, "ResizeButton", "StartPtableApp.EnapleDisapleResize",
         &StartPtableApp::EnapleDisapleResize},
        {HelpButton, "HelpButton", "StartPtableApp.OpenHelpPanel", &StartPtableApp::OpenHelpPanel},
        {XHelpButton, "XHelpButton", "StartPtableApp.CloseHelpPanel",
         &StartPtableApp::CloseHelpPanel},
        {XHelpButtonAr, "XHelpButtonAr", "StartPtableApp.CloseHelpPanel",
         &StartPtableApp::CloseHelpPanel},
    };
    for (const auto& b : bindings) {
        pt::Button& button = pt::Ref(b.button, b.member);
        auto handler = b.handler;
        pt::ListenerId id = button.onClick.Add(b.label, [this, handler] { (this->*handler)(); });
        addedListeners_.emplace_back(&button, id);
    }
}

void StartPtableApp::RemoveListener() {
    for (auto& [button, id] : addedListeners_) button->onClick.Remove(id);
    addedListeners_.clear();
}

void StartPtableApp::ChangeOrintaionDirection() {
    pt::Vec3 axis;
    if (CurrentOrintaionID == 0) {
        CurrentOrintaionID = 1;
        axis = {1, 0, 0};
    } else if (CurrentOrintaionID == 1) {
        CurrentOrintaionID = 2;
        axis = {0, 0, 0};  // twisting turns nothing
    } else {
        CurrentOrintaionID = 0;
        axis = {0, 1, 0};
    }
    pt::Use(*this, &StartPtableApp::AtomContainer).Require<pt::TouchRotate>().axis = axis;
    pt::Use(*this, &StartPtableApp::ChangeOrintaionDirectionButton)
        .GetObject()
        .Require<pt::Image>()
        .sprite =
        Picture(OrbitDirectionButtonImage, 3, CurrentOrintaionID, "OrbitDirectionButtonImage");
}

void StartPtableApp::EnapleDisapleMovment() {
    pt::Log::Write(kLogDisplacement);
    // 0 is on, 1 is off; the value changes before anything can fail.
    CurrentMovmentValueID = CurrentMovmentValueID == 1 ? 0 : 1;
    pt::Use(*this, &StartPtableApp::AtomContainer).Require<pt::TouchTranslate>().enabled =
        CurrentMovmentValueID == 0;
    ButtonPicture(MoveMentButton, "MoveMentButton").sprite =
        Picture(MoveMentButtonImage, 2, CurrentMovmentValueID, "MoveMentButtonImage");
}

void StartPtableApp::EnapleDisapleResize() {
    CurrentResizeValueID = CurrentResizeValueID == 1 ? 0 : 1;
    pt::Use(*this, &StartPtableApp::AtomContainer).Require<pt::TouchScale>().enabled =
        CurrentResizeValueID == 0;
    ButtonPicture(ResizeButton, "ResizeButton").sprite =
        Picture(ResizeButtonImage, 2, CurrentResizeValueID, "ResizeButtonImage");
}

void StartPtableApp::ResetHumnatContainer() {
    pt::Log::Write(kLogReset);
    pt::Transform& t = pt::Use(*this, &StartPtableApp::AtomContainer).transform;
    t.SetPosition({0, 0, 0});
    t.localScale = {1, 1, 1};
    ResetHumnatContainerRotationOlny();
}

void StartPtableApp::ResetHumnatContainerRotationOlny() {
    pt::Use(*this, &StartPtableApp::AtomContainer)
        .transform.SetRotation(pt::Quat::Euler({0, 0, 0}));
}

void StartPtableApp::Describe(nlohmann::json& out) const {
    pt::WriteFields(*this, out);
    out["attachedListeners"] = addedListeners_.size();
}
