// Frame tasks, events and the main-thread dispatcher.
#include <gtest/gtest.h>

#include <thread>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace pt {
namespace {

// Owner of the tasks under test. Each stage of Sequence leaves a line with the frame number it ran
// in, so the tests can tell both how far a task came and when.
class Waiter : public Component {
    PT_COMPONENT(Waiter)
  public:
    std::vector<std::string> trace;
    bool flag = false;
    Task Sequence() {
        trace.push_back("begin@" + std::to_string(Engine::Current().FrameCount()));
        co_await WaitSeconds(1.0);
        trace.push_back("after1s@" + std::to_string(Engine::Current().FrameCount()));
        // The condition reads flag through this, so the task must not outlive its component; the
        // tests on hiding and destroying the owner cover how it is stopped.
        co_await WaitUntil([this] { return flag; });
        trace.push_back("flag@" + std::to_string(Engine::Current().FrameCount()));
        co_await WaitEndOfFrame();
        trace.push_back("end");
    }
    Task Failing() {
        // Waiting first moves the throw out of StartTask and into a frame, where the engine has to
        // catch it.
        co_await WaitNextFrame();
        throw std::runtime_error("task broke");
    }
};

class TaskTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        engine.RegisterScene("S",
                             [](Scene& s) { s.CreateObject("Owner")->AddComponent<Waiter>(); });
        engine.LoadScene("S");
        // This step uses up frame 0, so tests begin with a frame count of 1, which is where
        // "begin@1" comes from.
        engine.Step();  // frame 0: start hooks
        waiter = engine.ActiveScene()->Find("Owner")->GetComponent<Waiter>();
    }
    Engine engine;
    Waiter* waiter = nullptr;
};

// StartTask runs the body up to its first wait before returning. Each step advances game time by a
// sixtieth of a second: the 59 steps of the loop are frames 1 to 59, and the next one, frame 60,
// reaches 1 s and writes "after1s@60".
TEST_F(TaskTest, RunsAtOnceThenResumesAfterOneSecondOfGameTime) {
    waiter->StartTask(waiter->Sequence());
    ASSERT_EQ(waiter->trace, (std::vector<std::string>{"begin@1"}));
    // Started between frames at game time 0: frames 1 to 59 are earlier than 1 s.
    for (int i = 0; i < 59; ++i) engine.Step();
    EXPECT_EQ(waiter->trace.size(), 1u);
    engine.Step();
    ASSERT_EQ(waiter->trace.size(), 2u);
    EXPECT_EQ(waiter->trace[1], "after1s@60");
    // With flag still false this step changes nothing, so the condition really holds the task.
    engine.Step();
    EXPECT_EQ(waiter->trace.size(), 2u);
    waiter->flag = true;
    engine.Step();
    ASSERT_EQ(waiter->trace.size(), 4u);  // the end-of-frame part runs in the same frame
    EXPECT_EQ(waiter->trace[3], "end");
    EXPECT_EQ(engine.TaskCount(), 0u);
}

// Hiding drops the task at once, without a step. Showing the owner again does not bring it back:
// 120 steps are two seconds, twice the wait, and the trace still has its first line only.
TEST_F(TaskTest, HidingTheOwnerStopsTheTask) {
    waiter->StartTask(waiter->Sequence());
    waiter->GetObject().SetActive(false);
    EXPECT_EQ(engine.TaskCount(), 0u);
    waiter->GetObject().SetActive(true);
    for (int i = 0; i < 120; ++i) engine.Step();
    EXPECT_EQ(waiter->trace.size(), 1u);
}

// Two runs of the same coroutine keep separate waits, and the failing third ends in the first step
// without taking them along. With 62 steps in all, both runs pass the one-second mark and then
// stay at the flag.
TEST_F(TaskTest, EachStartIsIndependentAndFailuresEndOnlyThatTask) {
    waiter->StartTask(waiter->Sequence());
    waiter->StartTask(waiter->Sequence());
    waiter->StartTask(waiter->Failing());
    EXPECT_EQ(engine.TaskCount(), 3u);
    engine.Step();
    EXPECT_TRUE(Log::Contains("[engine] failure in Waiter: task broke"));
    EXPECT_EQ(engine.TaskCount(), 2u);
    for (int i = 0; i < 61; ++i) engine.Step();
    EXPECT_EQ(std::count_if(waiter->trace.begin(), waiter->trace.end(),
                            [](auto& s) { return s.rfind("after1s", 0) == 0; }),
              2);
}

// Destruction is queued, so the task count is checked after a step has ended the frame.
TEST_F(TaskTest, DestroyingTheOwnerStopsTheTask) {
    waiter->StartTask(waiter->Sequence());
    engine.ActiveScene()->Destroy(&waiter->GetObject());
    engine.Step();
    EXPECT_EQ(engine.TaskCount(), 0u);
}

// Removal goes by the id that Add returned. A second removal of that id answers false and leaves
// the other listener in place, so the last Invoke adds just "scene".
TEST(EventTest, RemovingAHandleLeavesTheOtherListeners) {
    Event<> click;
    std::vector<std::string> calls;
    click.Add("Scene.Handler", [&] { calls.push_back("scene"); });
    ListenerId mine = click.Add("StartPtableApp.ChangeLang", [&] { calls.push_back("mine"); });
    click.Invoke();
    EXPECT_TRUE(click.Remove(mine));
    EXPECT_FALSE(click.Remove(mine));
    click.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"scene", "mine", "scene"}));
    EXPECT_EQ(click.Labels(), (std::vector<std::string>{"Scene.Handler"}));
}

// Post may be called from several threads at once, but the posted functions run inside Step on the
// thread that calls it. That is why ran and allOnMain need no lock: the workers only queue
// functions, they don't touch these values.
TEST(DispatcherTest, PostedFromWorkerThreadsRunOnTheMainThreadInAFrame) {
    Log::SetEcho(false);
    Engine engine;
    engine.RegisterScene("S", [](Scene&) {});
    engine.LoadScene("S");
    std::thread::id mainId = std::this_thread::get_id();
    int ran = 0;
    bool allOnMain = true;
    std::vector<std::thread> workers;
    for (int i = 0; i < 8; ++i)
        workers.emplace_back([&] {
            for (int k = 0; k < 100; ++k)
                engine.Post([&] {
                    ++ran;
                    allOnMain = allOnMain && std::this_thread::get_id() == mainId;
                });
        });
    for (auto& w : workers) w.join();
    // Posting alone runs nothing, even with all workers joined; the next step then runs all 8
    // times 100 functions.
    EXPECT_EQ(ran, 0);
    engine.Step();
    EXPECT_EQ(ran, 800);
    EXPECT_TRUE(allOnMain);
}

TEST(DeviceTest, PathsAndTimeFormat) {
    Device d;
    d.dataFolder = "/tmp/data";
    d.deviceRoot = "/tmp/data/device";
    EXPECT_EQ(d.MapPath("/mnt/sdcard/DCIM/Camera/"), "/tmp/data/device/mnt/sdcard/DCIM/Camera/");
    // Climbing segments are dropped, not resolved: "/mnt/../../etc/passwd" becomes
    // "/mnt/etc/passwd" under the device root. A relative path passes unchanged.
    EXPECT_EQ(d.MapPath("/mnt/../../etc/passwd"), "/tmp/data/device/mnt/etc/passwd");
    EXPECT_EQ(d.MapPath("/tmp/data/shot.png"), "/tmp/data/shot.png");
    EXPECT_EQ(d.MapPath("relative.png"), "relative.png");
    setenv("TZ", "UTC", 1);
    // The C library picks up the changed TZ here, so the expected text does not depend on the
    // machine's time zone.
    tzset();
    EXPECT_EQ(FormatLocalTime(1700000000, "yyyy-MM-dd-HHmmss"), "2023-11-14-221320");
}

// A device path is mapped to its real file first and then written as a file address: a blank
// becomes %20, # becomes %23 and é its two UTF-8 bytes. Web addresses and relative names go
// through untouched, even with a blank in them.
TEST(DeviceTest, OpenAddressHandsTheOSTheRealFileOfADevicePath) {
    Device d;
    d.headless = false;
    d.dataFolder = "/home/a b/data";
    d.deviceRoot = "/home/a b/data/device";
    std::vector<std::string> opened;
    // Stands in for the system's opener: it records the address and reports success.
    d.urlOpener = [&](const std::string& a) {
        opened.push_back(a);
        return true;
    };
    struct Case {
        const char* asked;
        const char* handed;
    } cases[] = {
        {"https://example.org/a b", "https://example.org/a b"},
        {"/mnt/sdcard/DCIM/Camera/QMV_AR1.png",
         "file:///home/a%20b/data/device/mnt/sdcard/DCIM/Camera/QMV_AR1.png"},
        {"/home/a b/data/QMV_AR2.png", "file:///home/a%20b/data/QMV_AR2.png"},
        {"/mnt/x#1/é.png", "file:///home/a%20b/data/device/mnt/x%231/%C3%A9.png"},
        {"shot.png", "shot.png"},
    };
    for (const auto& c : cases) d.OpenURL(c.asked);
    ASSERT_EQ(opened.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The device keeps the address as it was asked for, apart from the one handed on.
        EXPECT_EQ(d.openedAddresses[i], cases[i].asked);
        EXPECT_EQ(d.addressesHandedToOS[i], cases[i].handed) << "for " << cases[i].asked;
        EXPECT_EQ(opened[i], cases[i].handed) << "for " << cases[i].asked;
    }
}

}  // namespace
}  // namespace pt
