// The table-scene controller in the real table scene: language at start,
// the language cycle, the help panel, the view controls and the bindings.
// Clicks go through the buttons' click events, as the interface input
// delivers them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/atom/AtomChanger.h"
#include "app/shell/StartPtableApp.h"
#include "content/scenes/Scenes.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/gestures/TouchGestures.h"
#include "platform/io/Resources.h"
#include "platform/ui/Widgets.h"

namespace {

// This prefix ends in a slash and takes a button name directly; kPanel has none, so its users add
// one.
constexpr const char* kControls = "UICanvas/Controls/";
constexpr const char* kPanel = "UICanvas/Overlay/HelpPanel";

// Indexed by language id: 0 Arabic, 1 English, 2 French. The Arabic entries hold joined letter
// forms in display order, as the labels store them, so retyping them as ordinary Arabic text would
// break the comparison.
const char* const kTitles[3] = {"ﺓﺪﻋﺎﺴﻤﻟﺍ", "Help", "Aidez-moi"};
// First and last help text per language, enough to see the right column is used.
const char* const kFirstHelp[3] = {"ﺔﻐﻠﻟﺍ ﺮﻴﻴﻐﺗ", "Change Language", "Changer de langue"};
const char* const kLastHelp[3] = {"ﻢﺠﺤﻟﺍ", "Scale", "Échelle"};

// Puts the lines one below the other for a failure message; an empty list gives an empty string.
std::string Where(const std::vector<std::string>& lines) {
    std::string out;
    for (auto& l : lines) out += "\n  " + l;
    return out;
}

// Lines of `wanted` that do not appear in `lines` in that order ("" when all do).
std::string MissingInOrder(const std::vector<std::string>& lines,
                           const std::vector<std::string>& wanted) {
    // Only the first unmet entry is returned. With wanted A, B, C and lines A, C, B the C comes
    // too early and is passed over, w ends at 2 and the result is C.
    size_t w = 0;
    for (const auto& l : lines)
        if (w < wanted.size() && l == wanted[w]) ++w;
    return w == wanted.size() ? "" : wanted[w];
}

// Compares the start of the line only, so an empty name matches the engine's failure lines
// whatever their source. The cycle test uses that to demand that nothing failed at all.
std::vector<std::string> FailuresOf(const std::string& who) {
    std::vector<std::string> out;
    for (auto& l : pt::Log::Lines())
        if (l.rfind("[engine] failure in " + who, 0) == 0) out.push_back(l);
    return out;
}

// The members are public because the check functions in BrokenScenesFailAtTheirStep reach app and
// Atom through a plain ShellTest reference, which protected access would not allow.
class ShellTest : public ::testing::Test {
  public:
    void SetUp() override {
        pt::Log::SetEcho(false);
        pt::Log::Clear();
        pt::Resources::SetRoot(PTABLE_RESOURCES);
    }

    // Builds the table scene for `language`, lets `beforeStart` change the
    // scene's values, then runs the first frame (the start hooks).
    void Start(const std::string& language,
               const std::function<void(StartPtableApp&)>& beforeStart = {}) {
        // Assigning the new engine directly would build it while the old one still exists, hence
        // the reset first. From here until the lookup below, app points into a destroyed scene.
        engine.reset();  // one engine at a time
        // Cleared a second time after the old engine is gone, so lines from its last frames or its
        // end are not counted for the new start.
        pt::Log::Clear();
        engine = std::make_unique<pt::Engine>();
        ptable::RegisterScenes(*engine);
        // Must be set before the first Step, because the start hook chooses the language from it.
        engine->device.systemLanguage = language;
        engine->LoadScene(ptable::kTableSceneName);
        app = engine->ActiveScene()->FindComponent<StartPtableApp>();
        ASSERT_NE(app, nullptr) << "the table scene has no StartPtableApp";
        // This is the one moment when the scene's values exist but the start hook has not yet read
        // them; a change made after Step would no longer affect the start.
        if (beforeStart) beforeStart(*app);
        engine->Step();
    }

    pt::Object& Get(const std::string& path) const { return engine->ActiveScene()->Get(path); }
    pt::Button& ButtonAt(const std::string& name) const {
        return Get(kControls + name).Require<pt::Button>();
    }
    // The interface input calls click handlers inside the engine's guard;
    // a failing handler shows up as a "[engine] failure in click" line.
    void Click(pt::Button* b) const {
        pt::Engine::Guarded("click", [b] { pt::Ref(b, "button").onClick.Invoke(); });
    }
    // Asks the controller alone to describe itself, so the keys are its own fields and not a whole
    // scene.
    nlohmann::json Dump() const {
        nlohmann::json j;
        app->Describe(j);
        return j;
    }
    std::string PictureOf(const pt::Image& image) const {
        // An unset picture becomes a text that matches no sprite name here, so the comparison
        // fails readably instead of reading through a null pointer.
        return image.sprite ? image.sprite->name : "(none)";
    }
    // The language, drag and pinch buttons carry their picture on a child called Image. The axis
    // button has it on its own object, so its tests do not use this helper.
    std::string ChildPicture(pt::Button* b) const {
        return PictureOf(b->GetObject().Get("Image").Require<pt::Image>());
    }
    pt::Object& Atom() const { return Get("AtomContainer"); }

    // Owns the scene. The raw app pointer below, and references taken from the scene, are good
    // only until the next Start.
    std::unique_ptr<pt::Engine> engine;
    StartPtableApp* app = nullptr;
};

TEST_F(ShellTest, LanguageComesFromTheSystemLanguage) {
    struct Case {
        const char* system;
        int expected;
    };
    // "de" and the empty string have no language of their own and take the default, 1. "fr-CA"
    // must still give 2, so the match cannot demand equality with the two-letter code.
    const Case cases[] = {{"ar", 0}, {"fr", 2}, {"de", 1}, {"en", 1}, {"", 1}, {"fr-CA", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("system language '") + c.system + "'");
        Start(c.system);
        // A few more frames: nothing else in the scene may reshape the stored texts.
        engine->Step();
        engine->Step();
        EXPECT_EQ(Dump()["currentLangID"], c.expected);
        bool arabic = c.expected == 0;
        // Exactly the close button of the language is shown.
        EXPECT_EQ(app->XHelpButton->GetObject().ActiveSelf(), !arabic);
        EXPECT_EQ(app->XHelpButtonAr->GetObject().ActiveSelf(), arabic);
        // Compares addresses: the controller must refer to the very button inside the help panel,
        // not to another one with a matching state.
        EXPECT_EQ(&app->XHelpButton->GetObject(), &Get(std::string(kPanel) + "/XHelpButton"));
        // Title and texts in the language, right aligned for Arabic only.
        auto expectedAlign = arabic ? pt::TextAnchor::UpperRight : pt::TextAnchor::UpperLeft;
        EXPECT_EQ(app->HelpMainLable->text, kTitles[c.expected]);
        EXPECT_EQ(app->HelpMainLable->alignment, expectedAlign);
        // Fatal, because front, back and the row loop below rely on the labels being there.
        ASSERT_EQ(app->HelpLables.size(), 10u);
        EXPECT_EQ(app->HelpLables.front()->text, kFirstHelp[c.expected]);
        EXPECT_EQ(app->HelpLables.back()->text, kLastHelp[c.expected]);
        for (size_t i = 0; i < app->HelpLables.size(); ++i) {
            // The table is indexed by row first and language second, so row 9 with language 2 is
            // the last French text.
            EXPECT_EQ(app->HelpLables[i]->text, app->ContentLablesHelp[i][c.expected])
                << "row " << i;
            EXPECT_EQ(app->HelpLables[i]->alignment, expectedAlign)
                << "row " << i << " aligned " << pt::TextAnchorName(app->HelpLables[i]->alignment);
        }
        EXPECT_EQ(ChildPicture(app->LangButton), app->LangButtonImage[c.expected]->name);
        // A failing start hook ends in the log and does not stop the test, so its absence has to
        // be checked explicitly.
        EXPECT_TRUE(FailuresOf("StartPtableApp").empty()) << Where(FailuresOf("StartPtableApp"));
    }
}

TEST_F(ShellTest, SceneDefaultLanguageServesOtherSystemLanguages) {
    // The default counts only for a language without a column: German follows it to 2, while
    // Arabic below keeps its own 0 despite the same default.
    Start("de", [](StartPtableApp& a) { a.DefoultLangID = 2; });
    EXPECT_EQ(app->currentLangID, 2);
    Start("ar", [](StartPtableApp& a) { a.DefoultLangID = 2; });
    EXPECT_EQ(app->currentLangID, 0);
}

TEST_F(ShellTest, StartLogsItsStepsInOrder) {
    Start("en");
    const std::vector<std::string> wanted{
        "Haiiii", "You CLick on CloseHelpPanel Button", "You click: ShowPtable",
        "You CLick on Displacement Button", "End Of Start............"};
    auto lines = pt::Log::Lines();
    EXPECT_EQ(MissingInOrder(lines, wanted), "") << "log was:" << Where(lines);
    // The start toggles the drag switch exactly once.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "You CLick on Displacement Button"), 1);
}

TEST_F(ShellTest, StartStateOfPanelTableAndSwitches) {
    Start("en");
    EXPECT_FALSE(app->HelpPanel->ActiveSelf());
    EXPECT_TRUE(app->HelpButton->GetObject().ActiveSelf());
    EXPECT_TRUE(app->P_tableContainer->ActiveSelf());
    EXPECT_EQ(app->P_tableContainer, &Get("UICanvas/Periodic table"));
    // The switch values are inverted: 0 is on, 1 is off. The value also serves as index into the
    // button's two pictures, so index 0 shows the "on" picture.
    EXPECT_EQ(app->CurrentMovmentValueID, 0);
    EXPECT_EQ(app->CurrentResizeValueID, 0);
    EXPECT_EQ(app->CurrentOrintaionID, 0);
    EXPECT_TRUE(Atom().Require<pt::TouchTranslate>().enabled);
    EXPECT_TRUE(Atom().Require<pt::TouchScale>().enabled);
    EXPECT_EQ(ChildPicture(app->MoveMentButton), app->MoveMentButtonImage[0]->name);
    EXPECT_EQ(ChildPicture(app->ResizeButton), app->ResizeButtonImage[0]->name);
}

TEST_F(ShellTest, DragStartValueOfZeroLeavesDraggingOff) {
    // The start flips the configured value once instead of taking it over: the usual 1 becomes 0
    // (on), and 0 here becomes 1 (off).
    Start("en", [](StartPtableApp& a) { a.DefoutMovmentValueID = 0; });
    EXPECT_EQ(app->CurrentMovmentValueID, 1);
    EXPECT_FALSE(Atom().Require<pt::TouchTranslate>().enabled);
    EXPECT_EQ(ChildPicture(app->MoveMentButton), app->MoveMentButtonImage[1]->name);
    pt::Vec3 before = Atom().transform.Position();
    pt::GestureEvent drag;
    drag.delta = {100, 0};
    // The event goes through the engine's gesture channel, as a real drag would, so the disabled
    // component itself has to ignore it. The position is compared exactly.
    engine->gestures.Invoke(drag);
    EXPECT_EQ(Atom().transform.Position(), before) << "dragging is off";
}

TEST_F(ShellTest, LanguageButtonCyclesAndRebuildsTheAtomTexts) {
    Start("ar");
    ASSERT_NE(app->atomChanger, nullptr);
    pt::Text& name = pt::Ref(app->atomChanger->AtomName, "AtomName");
    const int atom = app->atomChanger->CurrentAtomID;
    // (The Arabic fixer may already have shaped the start text, so only the
    // texts written by the clicks below are compared with the table.)
    EXPECT_FALSE(name.text.empty());

    // Starting from Arabic (0), three clicks give 1, 2 and 0, which passes through each language
    // and proves the wrap.
    const int expectedIds[] = {1, 2, 0};
    std::string previous = name.text;
    for (int id : expectedIds) {
        Click(app->LangButton);
        EXPECT_EQ(app->currentLangID, id);
        EXPECT_EQ(name.text, app->atomChanger->ElementsNames[atom][id]) << "language " << id;
        // Guards against a stale label: each click must replace the text left by the one before,
        // even if the table lookup agreed by chance.
        EXPECT_NE(name.text, previous) << "atom name not rewritten for language " << id;
        EXPECT_EQ(app->HelpMainLable->text, kTitles[id]);
        EXPECT_EQ(ChildPicture(app->LangButton), app->LangButtonImage[id]->name);
        EXPECT_EQ(app->XHelpButtonAr->GetObject().ActiveSelf(), id == 0);
        previous = name.text;
    }
    EXPECT_TRUE(FailuresOf("").empty()) << Where(FailuresOf(""));
}

TEST_F(ShellTest, LanguageIndexOfTwoOrMoreStepsToArabic) {
    Start("en");
    // 2 is the last valid index and 5 lies outside the list; both must lead to 0, so an index that
    // is too large recovers at the next click.
    for (int start : {2, 5}) {
        app->currentLangID = start;
        Click(app->LangButton);
        EXPECT_EQ(app->currentLangID, 0) << "from " << start;
    }
}

TEST_F(ShellTest, HelpPanelOpensOverTheAtomAndClosesWithoutTheTable) {
    for (const char* lang : {"en", "ar"}) {
        SCOPED_TRACE(lang);
        Start(lang);
        Click(app->HelpButton);
        EXPECT_TRUE(app->HelpPanel->ActiveInHierarchy());
        EXPECT_FALSE(app->HelpButton->GetObject().ActiveSelf());
        EXPECT_FALSE(app->P_tableContainer->ActiveSelf());

        // Only the close button of the current language is active, so the test has to press the
        // matching one.
        pt::Button* close = std::string(lang) == "ar" ? app->XHelpButtonAr : app->XHelpButton;
        EXPECT_TRUE(close->GetObject().ActiveInHierarchy());
        Click(close);
        EXPECT_FALSE(app->HelpPanel->ActiveSelf());
        EXPECT_TRUE(app->HelpButton->GetObject().ActiveSelf());
        // Opening the help hid the table, and closing does not undo that. The table comes back
        // through its own button, pressed next.
        EXPECT_FALSE(app->P_tableContainer->ActiveSelf()) << "closing the help showed the table";

        Click(app->PtableButton);
        EXPECT_TRUE(app->P_tableContainer->ActiveSelf());
    }
}

TEST_F(ShellTest, TableButtonLeavesTheAtomAsItIs) {
    Start("en");
    Click(app->HelpButton);  // hides the table
    // Any position other than the origin would do: it shows that the table button does not reset
    // the atom.
    Atom().transform.localPosition = {1, 2, 0};
    int atom = app->atomChanger ? app->atomChanger->CurrentAtomID : -1;
    Click(app->PtableButton);
    EXPECT_TRUE(app->P_tableContainer->ActiveSelf());
    EXPECT_EQ(Atom().transform.localPosition, (pt::Vec3{1, 2, 0}));
    if (app->atomChanger) {
        EXPECT_EQ(app->atomChanger->CurrentAtomID, atom);
    }
    EXPECT_EQ(pt::Log::Lines().back(), "You click: ShowPtable");
}

TEST_F(ShellTest, AxisButtonStepsThroughXNoneY) {
    Start("en");
    auto& rotate = Atom().Require<pt::TouchRotate>();
    pt::Image& picture = app->ChangeOrintaionDirectionButton->GetObject().Require<pt::Image>();
    struct Step {
        int state;
        pt::Vec3 axis;
    };
    // The state runs 0 (y), 1 (x), 2 (none) and back to 0. The first press therefore gives x, and
    // the fourth repeats it to show that the cycle closes.
    const Step steps[] = {{1, {1, 0, 0}}, {2, {0, 0, 0}}, {0, {0, 1, 0}}, {1, {1, 0, 0}}};
    for (const auto& s : steps) {
        Click(app->ChangeOrintaionDirectionButton);
        EXPECT_EQ(app->CurrentOrintaionID, s.state);
        EXPECT_EQ(rotate.axis, s.axis) << "state " << s.state << " axis " << rotate.axis.x << ","
                                       << rotate.axis.y << "," << rotate.axis.z;
        EXPECT_EQ(picture.sprite, app->OrbitDirectionButtonImage[s.state]) << "state " << s.state;
    }
}

TEST_F(ShellTest, NoTwistWhileTheAxisIsOff) {
    Start("en");
    Click(app->ChangeOrintaionDirectionButton);  // x
    Click(app->ChangeOrintaionDirectionButton);  // none
    pt::GestureEvent twist;
    twist.kind = pt::GestureKind::Twist;
    twist.degrees = 45;
    // With the zero axis the 45 degree twist must leave the atom at the identity rotation, which
    // the empty braces below stand for.
    engine->gestures.Invoke(twist);
    EXPECT_NEAR(pt::Quat::Angle({}, Atom().transform.Rotation()), 0, 1e-3f);
}

TEST_F(ShellTest, DragAndPinchButtonsFlipTheirGesture) {
    Start("en");
    // Holds pointers to the live pictures, component and value, so the loop sees their state after
    // each click rather than a copy from before.
    struct Switch {
        pt::Button* button;
        const std::vector<pt::SpritePtr>* pictures;
        pt::Component* gesture;
        int* value;
        bool logs;
    };
    const Switch switches[] = {
        {app->MoveMentButton, &app->MoveMentButtonImage, &Atom().Require<pt::TouchTranslate>(),
         &app->CurrentMovmentValueID, true},
        {app->ResizeButton, &app->ResizeButtonImage, &Atom().Require<pt::TouchScale>(),
         &app->CurrentResizeValueID, false},
    };
    for (const auto& s : switches) {
        SCOPED_TRACE(s.button->GetObject().name);
        // Both switches are on (0) after the start, so three clicks give off, on, off.
        for (int expected : {1, 0, 1}) {
            // The log is emptied before each click so that the last check speaks of this click
            // alone; the drag button logs its press, the pinch button does not.
            pt::Log::Clear();
            Click(s.button);
            EXPECT_EQ(*s.value, expected);
            EXPECT_EQ(s.gesture->enabled, expected == 0);
            EXPECT_EQ(ChildPicture(s.button), (*s.pictures)[expected]->name);
            EXPECT_EQ(pt::Log::Contains("You CLick on Displacement Button"), s.logs);
        }
    }
}

TEST_F(ShellTest, ResetPutsTheAtomBackAndKeepsTheSwitches) {
    Start("en");
    // The presses before the gestures bring pinch back to 0 and leave the axis at 1. The axis is
    // the one setting that differs from the start, so it can show whether the reset keeps it.
    Click(app->ResizeButton);                    // pinch off
    Click(app->ChangeOrintaionDirectionButton);  // twist about x
    Click(app->ResizeButton);                    // pinch on again
    pt::GestureEvent g;
    g.kind = pt::GestureKind::Drag;
    g.delta = {120, -80};
    engine->gestures.Invoke(g);
    g.kind = pt::GestureKind::Pinch;
    g.factor = 1.8f;
    engine->gestures.Invoke(g);
    g.kind = pt::GestureKind::Twist;
    g.degrees = 70;
    engine->gestures.Invoke(g);
    // Fatal preconditions: if the gestures had done nothing, the reset checks below would hold
    // without any reset.
    ASSERT_GT(pt::Vec3::Distance(Atom().transform.Position(), {}), 0.1f) << "drag did not move";
    ASSERT_NEAR(Atom().transform.localScale.x, 1.8f, 1e-4f) << "pinch did not scale";
    ASSERT_GT(pt::Quat::Angle({}, Atom().transform.Rotation()), 10.0f) << "twist did not turn";

    pt::Log::Clear();
    Click(app->ResetAtomContainerBoutton);
    EXPECT_TRUE(pt::Log::Contains("ResetRotaion"));
    EXPECT_NEAR(pt::Vec3::Distance(Atom().transform.Position(), {}), 0, 1e-5f);
    EXPECT_EQ(Atom().transform.localScale, (pt::Vec3{1, 1, 1}));
    EXPECT_NEAR(pt::Quat::Angle({}, Atom().transform.Rotation()), 0, 1e-3f);
    EXPECT_EQ(app->CurrentMovmentValueID, 0);
    EXPECT_EQ(app->CurrentResizeValueID, 0);
    // Still x: the reset turns the atom back but does not touch the chosen axis, neither the state
    // nor the component.
    EXPECT_EQ(app->CurrentOrintaionID, 1);
    EXPECT_EQ(Atom().Require<pt::TouchRotate>().axis, (pt::Vec3{1, 0, 0}));
    EXPECT_TRUE(Atom().Require<pt::TouchTranslate>().enabled);
}

TEST_F(ShellTest, RemoveListenerTakesOffExactlyTheNineHandlers) {
    Start("en");
    struct Bound {
        pt::Button* button;
        const char* label;
    };
    // Nine buttons but eight different labels, since both close buttons share CloseHelpPanel.
    // Handlers are found by label, so renaming one in the controller breaks this list.
    const Bound bound[] = {
        {app->PtableButton, "StartPtableApp.ShowPtable"},
        {app->LangButton, "StartPtableApp.ChangeLang"},
        {app->ResetAtomContainerBoutton, "StartPtableApp.ResetHumnatContainer"},
        {app->ChangeOrintaionDirectionButton, "StartPtableApp.ChangeOrintaionDirection"},
        {app->MoveMentButton, "StartPtableApp.EnapleDisapleMovment"},
        {app->ResizeButton, "StartPtableApp.EnapleDisapleResize"},
        {app->HelpButton, "StartPtableApp.OpenHelpPanel"},
        {app->XHelpButton, "StartPtableApp.CloseHelpPanel"},
        {app->XHelpButtonAr, "StartPtableApp.CloseHelpPanel"},
    };
    int sceneHandlerCalls = 0;
    // Stands for a handler that does not belong to the controller. It captures the counter by
    // reference, which works as long as the clicks stay inside this test.
    app->LangButton->onClick.Add("Scene.Counter", [&] { ++sceneHandlerCalls; });
    // What the scene gave each button besides the controller's handler (the
    // reset, for one, also lays the atom's rings back); those must stay.
    std::vector<std::vector<std::string>> sceneLabels;
    // Records what should remain on each button by taking the controller's label out of a copy of
    // the list; the buttons themselves are not changed yet.
    for (const auto& b : bound) {
        std::vector<std::string> labels = b.button->onClick.Labels();
        const auto own = std::find(labels.begin(), labels.end(), b.label);
        EXPECT_NE(own, labels.end()) << b.button->GetObject().name;
        if (own != labels.end()) labels.erase(own);
        sceneLabels.push_back(labels);
    }
    // Entry 1 is the language button, so the order of the list above matters here.
    EXPECT_EQ(sceneLabels[1], std::vector<std::string>{"Scene.Counter"});
    EXPECT_EQ(Dump()["attachedListeners"], 9);

    app->RemoveListener();
    for (std::size_t i = 0; i < std::size(bound); ++i)
        EXPECT_EQ(bound[i].button->onClick.Labels(), sceneLabels[i])
            << bound[i].button->GetObject().name;
    Click(app->LangButton);
    EXPECT_EQ(sceneHandlerCalls, 1);
    // English is 1, and a handler still attached would have moved it to 2.
    EXPECT_EQ(app->currentLangID, 1) << "the language handler still ran";
    app->RemoveListener();  // a second call finds nothing left to take
    EXPECT_EQ(app->LangButton->onClick.Count(), 1u);
}

TEST_F(ShellTest, DumpShowsStateAndReferencesAsPaths) {
    Start("fr");
    auto j = Dump();
    EXPECT_EQ(j["currentLangID"], 2);
    EXPECT_EQ(j["DefoultLangID"], 1);
    EXPECT_EQ(j["laguge"], (std::vector<std::string>{"ar", "en", "fr"}));
    EXPECT_EQ(j["CurrentMovmentValueID"], 0);
    // The configured value stays 1 although the current one is 0: the start flips the current
    // value and leaves the default as the scene set it.
    EXPECT_EQ(j["DefoutMovmentValueID"], 1);
    EXPECT_EQ(j["CurrentResizeValueID"], 0);
    EXPECT_EQ(j["CurrentOrintaionID"], 0);
    EXPECT_EQ(j["P_tableContainer"], "UICanvas/Periodic table");
    EXPECT_EQ(j["AtomContainer"], "AtomContainer");
    EXPECT_EQ(j["HelpPanel"], kPanel);
    EXPECT_EQ(j["XHelpButtonAr"], std::string(kPanel) + "/XHelpButtonAr");
    EXPECT_EQ(j["LangButton"], std::string(kControls) + "LangButton");
    EXPECT_EQ(j["HelpLables"].size(), 10u);
    EXPECT_EQ(j["ContentLablesHelp"][9][2], "Échelle");
}

// A scene that breaks the limits stops the operation where it fails, with a
// line in the debug log; what was done before stays done.
TEST_F(ShellTest, TooFewLanguagePicturesStopTheLanguageChangeBeforeTheAtom) {
    Start("en");
    ASSERT_NE(app->atomChanger, nullptr);
    std::string englishName = app->atomChanger->AtomName->text;
    // The click goes from English (1) to French (2), and index 2 is exactly the picture removed
    // here.
    app->LangButtonImage.pop_back();
    pt::Log::Clear();
    Click(app->LangButton);
    // The checks follow the order of the work: the index changes first, then the missing picture
    // stops the rest, so the help texts and the atom name stay English.
    EXPECT_EQ(app->currentLangID, 2);
    EXPECT_EQ(app->HelpMainLable->text, "Help") << "help relabelled despite the failure";
    EXPECT_EQ(app->atomChanger->AtomName->text, englishName) << "atom rebuilt despite the failure";
    auto failures = FailuresOf("click");
    ASSERT_EQ(failures.size(), 1u) << Where(pt::Log::Lines());
    EXPECT_NE(failures[0].find("LangButtonImage"), std::string::npos) << failures[0];
}

TEST_F(ShellTest, BrokenScenesFailAtTheirStep) {
    struct Case {
        const char* what;
        std::function<void(StartPtableApp&)> breakScene;
        std::function<void(ShellTest&)> check;
    };
    // Each entry damages one thing before the start hooks run, then checks how far the start got.
    const Case cases[] = {
        {"language button without its Image child",
         [](StartPtableApp& a) { a.LangButton->GetObject().Get("Image").name = "Picture"; },
         [](ShellTest& t) {
             // The picture comes before the texts, so the title is still empty. Yet the start
             // reaches its last line, so this failure ends the language step alone.
             EXPECT_EQ(t.app->HelpMainLable->text, "") << "went on past the picture";
             EXPECT_TRUE(pt::Log::Contains("End Of Start............"));
         }},
        {"eleven help texts",
         [](StartPtableApp& a) { a.HelpLables.push_back(a.HelpLables.back()); },
         [](ShellTest& t) {
             // The ten existing rows and the title are written before the extra label, which has
             // no row in the table, causes the failure.
             EXPECT_EQ(t.app->HelpLables[0]->text, "Change Language");
             EXPECT_EQ(t.app->HelpMainLable->text, "Help");
         }},
        {"one drag picture", [](StartPtableApp& a) { a.MoveMentButtonImage.resize(1); },
         [](ShellTest& t) {
             // The switch and the gesture changed before the picture failed;
             // the start ended there.
             EXPECT_EQ(t.app->CurrentMovmentValueID, 0);
             EXPECT_TRUE(t.Atom().Require<pt::TouchTranslate>().enabled);
             EXPECT_FALSE(pt::Log::Contains("End Of Start............"));
             // The pinch value begins at 1 and becomes 0 only when its own step runs; still being
             // 1 proves that the step never came.
             EXPECT_EQ(t.app->CurrentResizeValueID, 1) << "pinch switch reached";
         }},
        {"atom container without gestures",
         [](StartPtableApp& a) { a.AtomContainer = &a.GetObject(); },
         [](ShellTest& t) {
             // The value flips before the gesture component is looked up, so it is already 0 when
             // that lookup fails.
             EXPECT_EQ(t.app->CurrentMovmentValueID, 0);
             EXPECT_FALSE(pt::Log::Contains("End Of Start............"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Builds a fresh scene for the case, so damage from the one before cannot carry over.
        Start("en", c.breakScene);
        EXPECT_EQ(FailuresOf("StartPtableApp").size(), 1u) << Where(pt::Log::Lines());
        c.check(*this);
    }
}

TEST_F(ShellTest, AxisButtonWithoutTwistComponentChangesOnlyTheState) {
    Start("en");
    app->AtomContainer = &app->GetObject();  // carries no gesture components
    Click(app->ChangeOrintaionDirectionButton);
    EXPECT_EQ(app->CurrentOrintaionID, 1);
    EXPECT_EQ(FailuresOf("click").size(), 1u) << Where(pt::Log::Lines());
    // The picture is set last, so it still shows state 0 while the state is already 1.
    EXPECT_EQ(PictureOf(app->ChangeOrintaionDirectionButton->GetObject().Require<pt::Image>()),
              app->OrbitDirectionButtonImage[0]->name);
}

}  // namespace
