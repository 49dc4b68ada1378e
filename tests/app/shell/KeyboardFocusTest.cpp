// While a text field is being typed into, Space and Enter are the field's:
// they do not press the focused cell.
#include <gtest/gtest.h>

#include "app/shell/KeyboardFocus.h"
#include "content/scenes/Scenes.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/io/Resources.h"
#include "platform/ui/Interface.h"
#include "tests/support/SceneEngine.h"

namespace {

// Sends real key events through the engine to the table scene, then checks which cell has the
// focus and whether the table still shows. Press queues a key's down and up together and runs one
// frame, so a check after it sees the whole press handled.
class KeyboardFocusTest : public ptable::test::TableSceneTest {
  protected:
    void SetUp() override {
        TableSceneTest::SetUp();
        focus = engine.ActiveScene()->FindComponent<KeyboardFocus>();
        ASSERT_NE(focus, nullptr);
    }
    void Press(pt::Key key) {
        pt::KeyEvent e;
        e.key = key;
        engine.QueueKey(e);
        e.action = pt::KeyAction::Up;
        engine.QueueKey(e);
        engine.Step();
    }
    bool TableShown() {
        return engine.ActiveScene()->Get("UICanvas/Periodic table").ActiveInHierarchy();
    }

    KeyboardFocus* focus = nullptr;
};

TEST_F(KeyboardFocusTest, SpaceAndEnterAreTheTextFieldsWhileItIsTypedInto) {
    Press(pt::Key::Down);  // the focus comes into the table, on hydrogen
    ASSERT_NE(focus->Focused(), nullptr);
    bool typing = true;
    // The lambda reads the flag by reference, so clearing it below changes the answer without
    // setting the callback again.
    focus->typingText = [&] { return typing; };
    Press(pt::Key::Space);
    Press(pt::Key::Return);
    EXPECT_TRUE(TableShown()) << "a key meant for the text opened the focused cell";
    Press(pt::Key::Right);
    // Place 0, 17 is helium: the first row has no element between it and hydrogen.
    EXPECT_EQ(focus->FocusedCell(), (ptable::GridPlace{0, 17})) << "the arrows still move";
    typing = false;
    Press(pt::Key::Space);
    EXPECT_FALSE(TableShown()) << "with the field empty, Space opens helium";
    EXPECT_TRUE(pt::Log::Contains("Will open Atom with ID: 2"));
}

}  // namespace
