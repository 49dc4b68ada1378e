// The table scene's screen plan on landscape and upright screens, in Arabic
// and English: in each view a person meets (the table, an opened element, the
// help panel) every control is on screen, big enough for a thumb, not covered
// by anything drawn later and clear of every other control; texts stay on
// screen; the help rows stay inside their panel and read from their side.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/shell/StartPtableApp.h"
#include "content/scenes/Scenes.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/io/Resources.h"
#include "platform/ui/Interface.h"
#include "platform/ui/Widgets.h"
#include "tests/support/SceneEngine.h"
#include "tests/support/SceneTestSupport.h"

namespace {

constexpr float kThumbUnits = 44;  // canvas units: the smallest control a child can hit
constexpr const char* kTable = "UICanvas/Periodic table";
constexpr const char* kPanel = "UICanvas/Overlay/HelpPanel";

struct Screen {
    const char* name;
    pt::Vec2 size;
    const char* language;
};

std::string Show(const pt::Rect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.w) +
           " x " + std::to_string(r.h) + ")";
}

bool Inside(const pt::Rect& inner, const pt::Rect& outer, float eps = 0.51f) {
    return inner.x >= outer.x - eps && inner.y >= outer.y - eps &&
           inner.x + inner.w <= outer.x + outer.w + eps &&
           inner.y + inner.h <= outer.y + outer.h + eps;
}

float Overlap(const pt::Rect& a, const pt::Rect& b) {
    float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

pt::Component* Clickable(pt::Object& o) {
    for (auto& c : o.Components())
        if (c->enabled &&
            (dynamic_cast<pt::Button*>(c.get()) || dynamic_cast<pt::Toggle*>(c.get()) ||
             dynamic_cast<pt::Slider*>(c.get())))
            return c.get();
    return nullptr;
}

bool InsideAControl(pt::Object& o) {
    for (pt::Object* at = &o; at; at = at->Parent())
        if (Clickable(*at)) return true;
    return false;
}

// Shown objects under `o`, depth first; the table's cells are left to the table's tests.
void Collect(pt::Object& o, std::vector<pt::Object*>& out) {
    if (!o.ActiveSelf() || o.Path() == kTable) return;
    out.push_back(&o);
    for (auto& c : o.Children()) Collect(*c, out);
}

class ScreenPlanTest : public ::testing::TestWithParam<Screen> {
  protected:
    void SetUp() override {
        ptable::test::PrepareSceneEngine(engine, GetParam().language);
        input.screenSize = GetParam().size;
        engine.AddSystem(&input);
        engine.LoadScene(ptable::kTableSceneName);
        engine.Step();
        engine.Step();
        scene = engine.ActiveScene();
        units = scene->Get("UICanvas").Require<pt::Canvas>().scale;
    }
    void TearDown() override { engine.RemoveSystem(&input); }

    pt::Rect RectOf(const std::string& path) const { return pt::InterfaceRect(scene->Get(path)); }
    void Tap(pt::Vec2 at) {
        ptable::test::QueueTap(engine, at);
        engine.Step();
        engine.Step();  // laid out again after what the tap changed
    }
    void Wait(int frames) {
        for (int i = 0; i < frames; ++i) engine.Step();
    }

    // Every check of one view, named by `view` in the messages, for the
    // layers under "UICanvas" that the view is meant to offer.
    void ExpectControlsUsable(const std::string& view, const std::vector<std::string>& layers) {
        const pt::Rect screen{0, 0, GetParam().size.x, GetParam().size.y};
        std::vector<pt::Object*> shown;
        for (const auto& layer : layers) Collect(scene->Get("UICanvas/" + layer), shown);
        std::vector<std::pair<pt::Object*, pt::Rect>> controls;
        for (pt::Object* o : shown) {
            const pt::Rect r = pt::InterfaceRect(*o);
            if (auto* t = o->GetComponent<pt::Text>(); t && !t->text.empty()) {
                EXPECT_TRUE(Inside(r, screen)) << view << ": text " << o->Path() << " " << Show(r);
            }
            pt::Component* c = Clickable(*o);
            if (!c) continue;
            SCOPED_TRACE(view + ": " + o->Path() + " " + Show(r));
            EXPECT_TRUE(Inside(r, screen)) << "off screen";
            EXPECT_GE(r.w, kThumbUnits * units - 0.5f) << "too narrow for a thumb";
            EXPECT_GE(r.h, kThumbUnits * units - 0.5f) << "too low for a thumb";
            pt::Object* hit = pt::HitTest(*scene, r.Center());
            EXPECT_EQ(pt::ClickableFor(hit), c) << "covered by " << (hit ? hit->Path() : "nothing");
            controls.push_back({o, r});
        }
        // A text of its own, outside every control, runs under none of them.
        for (pt::Object* o : shown) {
            auto* t = o->GetComponent<pt::Text>();
            if (!t || t->text.empty() || t->color.a == 0 || InsideAControl(*o)) continue;
            const pt::Rect r = pt::InterfaceRect(*o);
            for (const auto& [control, cr] : controls)
                EXPECT_EQ(Overlap(r, cr), 0.0f)
                    << view << ": text " << o->Path() << " " << Show(r) << " runs under "
                    << control->Path() << " " << Show(cr);
        }
        for (size_t i = 0; i < controls.size(); ++i)
            for (size_t j = i + 1; j < controls.size(); ++j)
                EXPECT_EQ(Overlap(controls[i].second, controls[j].second), 0.0f)
                    << view << ": " << controls[i].first->Path() << " " << Show(controls[i].second)
                    << " overlaps " << controls[j].first->Path() << " " << Show(controls[j].second);
        EXPECT_GE(controls.size(), 9u) << view << ": the view-control buttons at least";
    }

    pt::Engine engine;
    pt::InterfaceInput input;
    pt::Scene* scene = nullptr;
    float units = 1;
};

TEST_P(ScreenPlanTest, EveryViewKeepsItsControlsOnScreenUncoveredAndThumbSized) {
    // The table covers the atom view and its player on purpose, wholly: no
    // part of a control under it takes a press.
    ExpectControlsUsable("table", {"Controls"});
    std::vector<pt::Object*> under;
    for (const char* layer : {"UICanvas/Player", "UICanvas/AtomView"})
        Collect(scene->Get(layer), under);
    for (pt::Object* o : under) {
        pt::Component* c = Clickable(*o);
        if (!c) continue;
        const pt::Rect r = pt::InterfaceRect(*o);
        for (pt::Vec2 p :
             {r.Center(), pt::Vec2{r.x + 1, r.y + 1}, pt::Vec2{r.x + r.w - 1, r.y + 1},
              pt::Vec2{r.x + 1, r.y + r.h - 1}, pt::Vec2{r.x + r.w - 1, r.y + r.h - 1}})
            EXPECT_NE(pt::ClickableFor(pt::HitTest(*scene, p)), c)
                << o->Path() << " " << Show(r) << " can be pressed at " << p.x << ", " << p.y
                << " while the table shows";
    }

    Tap(RectOf(std::string(kTable) + "/Raw3/Cell7").Center());  // iron
    ASSERT_FALSE(scene->Get(kTable).ActiveSelf()) << "iron did not open";
    // The advert notice: on screen while it shows, gone by itself after a while.
    pt::Object& warning = scene->Get("UICanvas/Overlay/Warnnig_Ads_MSG");
    if (warning.ActiveInHierarchy()) {
        const pt::Rect r = pt::InterfaceRect(warning);
        EXPECT_TRUE(Inside(r, {0, 0, GetParam().size.x, GetParam().size.y})) << Show(r);
    }
    Wait(180);
    EXPECT_FALSE(warning.ActiveInHierarchy());
    ExpectControlsUsable("atom view", {"Controls", "Player", "AtomView", "Overlay"});

    Tap(RectOf("UICanvas/Controls/HelpButton").Center());
    ASSERT_TRUE(scene->Get(kPanel).ActiveInHierarchy()) << "the help panel did not open";
    ExpectControlsUsable("help panel", {"Controls", "Player", "Overlay"});
}

TEST_P(ScreenPlanTest, HelpRowsStayInsideThePanelApartAndReadFromTheirSide) {
    Tap(RectOf("UICanvas/Controls/HelpButton").Center());
    const pt::Rect panel = RectOf(kPanel);
    // Clear of the top bar, the button column and the player's track name.
    EXPECT_GE(panel.y, 64 * units - 0.5f) << Show(panel);
    for (const char* b : {"PtableButton", "LangButton", "HelpButton"})
        EXPECT_EQ(Overlap(panel, RectOf(std::string("UICanvas/Controls/") + b)), 0.0f)
            << Show(panel) << " covers " << b;
    const pt::Rect track = RectOf("UICanvas/Player/TitlePanel");
    EXPECT_EQ(Overlap(panel, track), 0.0f) << Show(panel) << " covers the track name";

    const bool arabic = std::string(GetParam().language) == "ar";
    pt::Rect above{};
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        const pt::Rect icon = RectOf(std::string(kPanel) + "/HelpIcon" + std::to_string(i));
        const pt::Rect text = RectOf(std::string(kPanel) + "/HelpText" + std::to_string(i));
        EXPECT_TRUE(Inside(icon, panel)) << Show(icon);
        EXPECT_TRUE(Inside(text, panel)) << Show(text);
        EXPECT_EQ(Overlap(icon, text), 0.0f);
        if (arabic) {
            EXPECT_GE(icon.x, text.x + text.w)
                << "an Arabic row reads from the right, picture first";
        } else {
            EXPECT_LE(icon.x + icon.w, text.x) << "the picture comes first, on the left";
        }
        // A row keeps room for a line of text and a picture that can be made out.
        EXPECT_GE(text.h, 28 * units) << Show(text);
        EXPECT_GE(icon.h, 24 * units) << Show(icon);
        if (i > 0) {
            EXPECT_GE(std::min(icon.y, text.y), above.y + above.h - 0.5f) << "rows overlap";
        }
        above = icon.y + icon.h > text.y + text.h ? icon : text;
    }
    const auto& title = scene->Get(std::string(kPanel) + "/HelpTitle").Require<pt::Text>();
    EXPECT_EQ(title.alignment, arabic ? pt::TextAnchor::UpperRight : pt::TextAnchor::UpperLeft);
}

TEST_P(ScreenPlanTest, HelpPicturesShowTheButtonsAsTheyAreNow) {
    auto sprite = [&](const std::string& path) {
        return scene->Get(path).Require<pt::Image>().sprite;
    };
    // Drag off and the axis one step on, then the panel.
    Tap(RectOf("UICanvas/Controls/MoveMentButton").Center());
    Tap(RectOf("UICanvas/Controls/ChangeOrintaionDirectionButton").Center());
    Tap(RectOf("UICanvas/Controls/HelpButton").Center());
    const std::string icon = std::string(kPanel) + "/HelpIcon";
    struct Case {
        int row;
        const char* button;
    } cases[] = {
        {0, "UICanvas/Controls/LangButton/Image"},
        {2, "UICanvas/Controls/ChangeOrintaionDirectionButton"},
        {3, "UICanvas/Controls/MoveMentButton/Image"},
        {4, "UICanvas/Controls/ResizeButton/Image"},
    };
    for (const auto& c : cases) {
        ASSERT_NE(sprite(c.button), nullptr) << c.button;
        EXPECT_EQ(sprite(icon + std::to_string(c.row)), sprite(c.button))
            << "row " << c.row << " shows " << sprite(icon + std::to_string(c.row))->name
            << ", the button " << sprite(c.button)->name;
    }
    EXPECT_EQ(sprite(icon + "3")->name, "DragOff");
    EXPECT_EQ(sprite(icon + "2")->name, "AxisX");
}

const Screen kScreens[] = {
    {"Landscape1280x720_en", {1280, 720}, "en"}, {"Landscape1280x720_ar", {1280, 720}, "ar"},
    {"Landscape960x540_fr", {960, 540}, "fr"},   {"Wide2340x1080_en", {2340, 1080}, "en"},
    {"Upright720x1280_en", {720, 1280}, "en"},   {"Upright720x1280_ar", {720, 1280}, "ar"},
    {"Upright1080x2340_fr", {1080, 2340}, "fr"}, {"Upright1236x2745_ar", {1236, 2745}, "ar"},
};

INSTANTIATE_TEST_SUITE_P(Screens, ScreenPlanTest, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
