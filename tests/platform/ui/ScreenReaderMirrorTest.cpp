/*
 * Checks the text a screen reader is given for the interface. One test compares NameInWords with
 * the words expected for single object names. The other builds a small canvas of buttons and
 * texts, lays it out once every object is in place, and compares the entries that
 * ScreenReaderMirror returns for that scene, in order.
 */
#include <gtest/gtest.h>

#include "platform/ui/Interface.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenReaderMirror.h"
#include "platform/ui/Widgets.h"

namespace pt {
namespace {

// A closing Button, Boutton or BTN is dropped, unless it is the whole name. Later words turn lower
// case, but MSG keeps its capitals.
TEST(ScreenReaderMirrorTest, NamesReadAsWords) {
    struct Case {
        const char* name;
        const char* words;
    } cases[] = {
        {"ScreenshotButton", "Screenshot"},
        {"ResetAtomContainerBoutton", "Reset atom container"},
        {"NextBTN", "Next"},
        {"XHelpButton", "X help"},
        {"Warnnig_Ads_MSG", "Warnnig ads MSG"},
        {"Button", "Button"},
    };
    for (const Case& c : cases) EXPECT_EQ(NameInWords(c.name), c.words) << c.name;
}

TEST(ScreenReaderMirrorTest, ShownButtonsWithTheirTextsAndTextsOutsideButtons) {
    Scene scene("S");
    Object* canvas = scene.CreateObject("UICanvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>();
    // Side by side, 100 units apart, so each has a centre of its own.
    float x = -500;
    // x is captured by reference and raised before use: Title lands at -390, Cell7 at -280, and so
    // on.
    auto add = [&x](Object* parent, const char* name) {
        Object* o = parent->AddChild(name);
        o->AddComponent<RectTransform>()->anchoredPosition = {x += 110, 0};
        return o;
    };
    auto button = [&](Object* parent, const char* name) {
        Object* o = add(parent, name);
        o->AddComponent<Image>();
        o->AddComponent<Button>();
        return o;
    };
    add(canvas, "Title")->AddComponent<Text>()->text = "Periodic Table";
    Object* cell = button(canvas, "Cell7");
    add(cell, "Number")->AddComponent<Text>()->text = "26";
    add(cell, "Symbol")->AddComponent<Text>()->text = "Fe";
    button(canvas, "ScreenshotButton");
    button(canvas, "HiddenButton")->SetActive(false);
    button(canvas, "DimmedButton")->GetComponent<Button>()->interactable = false;
    add(canvas, "Empty")->AddComponent<Text>();
    // A panel drawn later over a button: nobody can press that one.
    Object* covered = button(canvas, "CoveredButton");
    Object* panel = canvas->AddChild("Panel");
    panel->AddComponent<RectTransform>()->anchoredPosition =
        covered->GetComponent<RectTransform>()->anchoredPosition;
    panel->AddComponent<Image>();
    LayoutInterface(scene, {1280, 720});

    std::vector<MirrorEntry> got = ScreenReaderMirror(scene);
    // Title, Cell7 and ScreenshotButton remain. The inactive, non-interactable, covered and empty
    // objects give no entry, and Cell7's two texts become its label instead of entries of their
    // own.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].label, "Periodic Table");
    EXPECT_FALSE(got[0].pressable);
    EXPECT_EQ(got[1].path, "UICanvas/Cell7");
    EXPECT_EQ(got[1].label, "26 Fe");
    EXPECT_TRUE(got[1].pressable);
    EXPECT_EQ(got[2].label, "Screenshot");
}

}  // namespace
}  // namespace pt
