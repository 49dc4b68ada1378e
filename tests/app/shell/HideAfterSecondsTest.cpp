#include <gtest/gtest.h>

#include "app/shell/HideAfterSeconds.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {

TEST(HideAfterSecondsTest, EachShowingLastsItsSecondsOfGameTime) {
    pt::Log::SetEcho(false);
    pt::Engine engine;
    HideAfterSeconds* hide = nullptr;
    engine.RegisterScene("S", [&](pt::Scene& s) {
        hide = s.CreateObject("Notice")->AddComponent<HideAfterSeconds>();
        hide->seconds = 0.5f;
    });
    engine.LoadScene("S");
    pt::Object& notice = hide->GetObject();
    for (int i = 0; i < 30; ++i) {
        engine.Step();
        EXPECT_TRUE(notice.ActiveSelf()) << "frame " << i;
    }
    engine.Step();  // 30 frames of 1/60 s after the first shown frame
    EXPECT_FALSE(notice.ActiveSelf());
    for (int i = 0; i < 100; ++i) engine.Step();
    // Shown again much later: a fresh half second, not an instant hide.
    notice.SetActive(true);
    for (int i = 0; i < 30; ++i) {
        engine.Step();
        EXPECT_TRUE(notice.ActiveSelf()) << "second showing, frame " << i;
    }
    engine.Step();
    EXPECT_FALSE(notice.ActiveSelf());
}

}  // namespace
