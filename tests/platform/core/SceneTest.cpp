// Scene objects: path lookup, cloning, components' hooks and the engine's guard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace pt {
namespace {

std::vector<std::string> g_calls;

// Appends tag and hook name to the shared g_calls, so the order across several components can be
// compared as one list. The tag is also plain data that a clone has to carry over.
class Recorder : public Component {
    PT_COMPONENT(Recorder)
  public:
    std::string tag;
    void Start() override { g_calls.push_back(tag + ".Start"); }
    void Update() override { g_calls.push_back(tag + ".Update"); }
};

class Thrower : public Component {
    PT_COMPONENT(Thrower)
  public:
    int updates = 0;
    // Counts before it throws, so the counter shows whether the engine calls the hook again after
    // a failure.
    void Update() override {
        ++updates;
        throw std::runtime_error("boom in update");
    }
};

class SceneTest : public ::testing::Test {
  protected:
    // The log and g_calls outlive a single test, so both are emptied here; otherwise entries of an
    // earlier test would satisfy or break later checks.
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        g_calls.clear();
    }
    Engine engine;
    Scene scene{"Fixture"};
};

// Being hidden matters only for the first segment of a path. "Hidden/Child" is not found because
// its top-level object is hidden, though the child itself is not, while "Root/Torus/n3" is found
// despite being hidden. Find answers null for a missing path, Get throws MissingObject.
TEST_F(SceneTest, PathLookupSkipsHiddenTopLevelButFindsHiddenChildren) {
    Object* shownRoot = scene.CreateObject("Root");
    Object* hiddenRoot = scene.CreateObject("Hidden");
    hiddenRoot->AddChild("Child");
    hiddenRoot->SetActive(false);
    Object* ring = shownRoot->AddChild("Torus")->AddChild("n3");
    ring->AddChild("Electron7");
    ring->SetActive(false);

    EXPECT_EQ(scene.Find("Hidden"), nullptr);
    EXPECT_EQ(scene.Find("Hidden/Child"), nullptr);
    ASSERT_NE(scene.Find("Root/Torus/n3"), nullptr);
    EXPECT_EQ(scene.Find("Root/Torus/n3"), ring);
    EXPECT_EQ(scene.Find("Root/Torus/n3/Electron7")->name, "Electron7");
    // Electron7 was never hidden itself; it counts as inactive because its parent n3 is.
    EXPECT_FALSE(scene.Find("Root/Torus/n3/Electron7")->ActiveInHierarchy());
    EXPECT_EQ(scene.Find("Root/Torus/n4"), nullptr);
    EXPECT_THROW(scene.Get("Root/Torus/n4"), MissingObject);
}

TEST_F(SceneTest, NamesWithBlanksAndDuplicateTopLevelNames) {
    Object* first = scene.CreateObject("UICanvas");
    first->SetActive(false);
    Object* second = scene.CreateObject("UICanvas");
    second->AddChild("Periodic table")->AddChild("Raw0");
    // The first shown one wins, hidden namesakes are passed over.
    EXPECT_EQ(scene.Find("UICanvas"), second);
    EXPECT_NE(scene.Find("UICanvas/Periodic table/Raw0"), nullptr);
    // Path gives back the same text that Find takes, blanks included.
    EXPECT_EQ(scene.Find("UICanvas/Periodic table/Raw0")->Path(), "UICanvas/Periodic table/Raw0");
}

// A clone copies the subtree with its components and its hidden flags, but keeps the local
// placement, not the world one, when it lands under another parent.
TEST_F(SceneTest, CloneKeepsLocalPlacementChildrenAndComponents) {
    Object* container = scene.CreateObject("Container");
    Object* templ = container->AddChild("Raw0");
    templ->transform.localPosition = {1, 2, 3};
    templ->transform.localScale = {2, 2, 2};
    Object* cell = templ->AddChild("Cell0");
    cell->AddComponent<Recorder>()->tag = "cell";
    cell->AddChild("Name")->SetActive(false);
    Object* other = scene.CreateObject("Other");
    other->transform.localPosition = {10, 0, 0};

    Object* copy = scene.Instantiate(*templ, other, "Raw1");
    EXPECT_EQ(copy->name, "Raw1");
    EXPECT_EQ(templ->name, "Raw0");
    EXPECT_EQ(copy->Parent(), other);
    EXPECT_EQ(copy->transform.localPosition, (Vec3{1, 2, 3}));
    // The local {1, 2, 3} is kept and the new parent adds {10, 0, 0}, which gives {11, 2, 3}.
    EXPECT_EQ(copy->transform.Position(), (Vec3{11, 2, 3}));
    ASSERT_NE(copy->Find("Cell0"), nullptr);
    auto* rec = copy->Find("Cell0")->GetComponent<Recorder>();
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->tag, "cell");
    // The tag was copied, but into a component of its own; sharing one would tie the copy to its
    // template.
    EXPECT_NE(rec, cell->GetComponent<Recorder>());
    EXPECT_FALSE(copy->Find("Cell0/Name")->ActiveSelf());
    // The scene lists the template's Recorder and the copied one, so cloned components are
    // registered too.
    EXPECT_EQ(scene.Components().size(), 2u);
}

// All Start hooks run before the first Update, in the order the objects were built, not object by
// object. The second step adds just the three Updates, since Start runs once.
TEST_F(SceneTest, StartRunsBeforeFirstUpdateInBuildOrder) {
    engine.RegisterScene("S", [](Scene& s) {
        s.CreateObject("A")->AddComponent<Recorder>()->tag = "AtomChanger";
        s.CreateObject("B")->AddComponent<Recorder>()->tag = "AudioPlayer";
        s.CreateObject("C")->AddComponent<Recorder>()->tag = "StartPtableApp";
    });
    engine.LoadScene("S");
    engine.Step();
    engine.Step();
    std::vector<std::string> want = {
        "AtomChanger.Start",  "AudioPlayer.Start",  "StartPtableApp.Start",
        "AtomChanger.Update", "AudioPlayer.Update", "StartPtableApp.Update",
        "AtomChanger.Update", "AudioPlayer.Update", "StartPtableApp.Update"};
    EXPECT_EQ(g_calls, want);
}

// The hidden parent holds back both hooks of its child. In the first step after it is shown, the
// child gets Start and then Update in that same frame.
TEST_F(SceneTest, HiddenComponentStartsOnlyWhenShown) {
    engine.RegisterScene("S", [](Scene& s) {
        Object* o = s.CreateObject("Parent");
        o->AddChild("Kid")->AddComponent<Recorder>()->tag = "kid";
        o->SetActive(false);
    });
    engine.LoadScene("S");
    engine.Step();
    EXPECT_TRUE(g_calls.empty());
    engine.ActiveScene()->Roots()[0]->SetActive(true);
    engine.Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"kid.Start", "kid.Update"}));
}

// The failing object is built first, so "good.Update" also proves that the rest of the frame goes
// on after the exception.
TEST_F(SceneTest, FailureInHookIsLoggedAndNextFrameStillRuns) {
    engine.RegisterScene("S", [](Scene& s) {
        s.CreateObject("Bad")->AddComponent<Thrower>();
        s.CreateObject("Good")->AddComponent<Recorder>()->tag = "good";
    });
    engine.LoadScene("S");
    engine.Step();
    engine.Step();
    auto* bad = engine.ActiveScene()->Find("Bad")->GetComponent<Thrower>();
    // Two steps give two updates: a component that threw is not switched off.
    EXPECT_EQ(bad->updates, 2);
    EXPECT_TRUE(Log::Contains("[engine] failure in Thrower: boom in update"));
    EXPECT_EQ(g_calls.back(), "good.Update");
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "good.Update"), 2);
}

// The first load takes effect at once, as no scene is active yet. A later one waits for the end of
// the next step, so code running in the old scene keeps its objects until then. An unknown name
// throws from LoadScene itself.
TEST_F(SceneTest, SceneSwitchHappensAtEndOfFrame) {
    engine.RegisterScene("Menu", [](Scene& s) { s.CreateObject("MenuRoot"); });
    engine.RegisterScene("PtableScene", [](Scene& s) { s.CreateObject("TableRoot"); });
    engine.LoadScene("Menu");
    EXPECT_EQ(engine.ActiveScene()->Name(), "Menu");
    engine.LoadScene("PtableScene");
    EXPECT_EQ(engine.ActiveScene()->Name(), "Menu");
    engine.Step();
    EXPECT_EQ(engine.ActiveScene()->Name(), "PtableScene");
    EXPECT_NE(engine.ActiveScene()->Find("TableRoot"), nullptr);
    EXPECT_THROW(engine.LoadScene("Nope"), std::runtime_error);
}

// Destroy only marks objects, so pointers and lookups hold for the rest of the frame. Queuing a
// child and then its parent must remove both without touching the child a second time after the
// parent took it along.
TEST_F(SceneTest, DestroyIsQueuedUntilTheEndOfTheFrame) {
    engine.RegisterScene("S", [](Scene& s) {
        Object* a = s.CreateObject("A");
        a->AddChild("B")->AddComponent<Recorder>()->tag = "b";
    });
    engine.LoadScene("S");
    Scene& s = *engine.ActiveScene();
    Object* a = s.Find("A");
    s.Destroy(a->Find("B"));
    s.Destroy(a);  // parent and child queued together
    EXPECT_NE(s.Find("A/B"), nullptr);
    engine.Step();
    EXPECT_EQ(s.Find("A"), nullptr);
    // The scene's component list must drop the Recorder with its object, or the next frame would
    // call hooks on a destroyed component.
    EXPECT_TRUE(s.Components().empty());
}

}  // namespace
}  // namespace pt
