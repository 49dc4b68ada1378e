// The element under a finger or the mouse, as a screen reader is told it:
// once per change of element, kept over gaps, forgotten when the pointer goes.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/table/ElementUnderPointer.h"
#include "content/scenes/Scenes.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/io/Resources.h"
#include "platform/ui/Interface.h"
#include "tests/support/SceneEngine.h"
#include "tests/support/SceneTestSupport.h"

namespace {

class ElementUnderPointerTest : public ptable::test::TableSceneTest {
  protected:
    void SetUp() override {
        TableSceneTest::SetUp();
        // The cells are cloned in the first frame and laid out in the next.
        engine.Step();
        reader = engine.ActiveScene()->FindComponent<ptable::ElementUnderPointer>();
        ASSERT_NE(reader, nullptr);
    }
    pt::Vec2 Cell(const std::string& rowAndCell, pt::Vec2 offset = {}) {
        pt::Rect r =
            pt::InterfaceRect(engine.ActiveScene()->Get("UICanvas/Periodic table/" + rowAndCell));
        return r.Center() + offset;
    }
    void Finger(pt::PointerAction action, pt::Vec2 at) {
        ptable::test::QueuePointer(engine, action, at);
    }

    ptable::ElementUnderPointer* reader = nullptr;
};

TEST_F(ElementUnderPointerTest, TheMouseResting) {
    struct Step {
        const char* what;
        std::optional<pt::Vec2> hover;
        int told;
    };
    const Step steps[] = {
        {"on iron", Cell("Raw3/Cell7"), 26},
        {"elsewhere on iron", Cell("Raw3/Cell7", {3, -4}), 26},
        {"on cobalt", Cell("Raw3/Cell8"), 27},
        {"over the empty places of the first row", Cell("Raw0/Cell5"), 27},
        {"off the window", std::nullopt, 0},
        {"back on cobalt", Cell("Raw3/Cell8"), 27},
    };
    for (const Step& s : steps) {
        engine.SetHover(s.hover);
        engine.Step();
        EXPECT_EQ(reader->Told(), s.told) << s.what;
    }
}

TEST_F(ElementUnderPointerTest, AFingerSlidingOverARowAndLifted) {
    engine.SetHover(Cell("Raw0/Cell0"));  // a mouse resting on hydrogen
    engine.Step();
    ASSERT_EQ(reader->Told(), 1);
    Finger(pt::PointerAction::Down, Cell("Raw3/Cell7"));
    engine.Step();
    EXPECT_EQ(reader->Told(), 26) << "a held finger comes before the resting mouse";
    Finger(pt::PointerAction::Move, Cell("Raw3/Cell8"));
    engine.Step();
    EXPECT_EQ(reader->Told(), 27);
    engine.SetHover(std::nullopt);
    Finger(pt::PointerAction::Up, Cell("Raw3/Cell8"));
    engine.Step();
    EXPECT_EQ(reader->Told(), 0);
    EXPECT_TRUE(engine.ActiveScene()->Get("UICanvas/Periodic table").ActiveInHierarchy())
        << "a finger that left the cell it pressed opens nothing";
}

TEST_F(ElementUnderPointerTest, NothingIsReadWhereTheTableIsCovered) {
    // The atom view hides the table: the finger is over the atom, not a cell.
    Finger(pt::PointerAction::Down, Cell("Raw3/Cell7"));
    Finger(pt::PointerAction::Up, Cell("Raw3/Cell7"));
    engine.Step();
    ASSERT_TRUE(pt::Log::Contains("Will open Atom with ID: 26"));
    engine.SetHover(Cell("Raw3/Cell8"));
    for (int i = 0; i < 3; ++i) engine.Step();
    EXPECT_EQ(reader->Told(), 0);
}

}  // namespace
