// The playlist player with its real controls (the table scene's player
// step), on clips of known lengths in a temporary resource folder. The mixer
// runs on game time, so a frame is exactly 1/60 s of sound.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "app/narration/AudioPlayer.h"
#include "content/scenes/TableScene.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/io/Resources.h"
#include "tests/app/narration/NarrationTestSupport.h"
#include "tests/platform/io/LocalHttpServer.h"

namespace {

using namespace ptable::testing;
using Server = pt::testing::LocalHttpServer;

// Drives the player frame by frame and compares its source, buttons, slider, label and log with
// what each move should leave behind. Start builds a new engine and steps it once, Play hands over
// a playlist and starts it, and Frames or FramesUntil advance time; results are read through
// State, ClipName and the log. Local clips are timed by counting frames. Web entries come from a
// local HTTP server on real time, so those tests wait for a condition. The log and the resource
// root outlive a single test, so the fixture resets them around each one.
constexpr const char* kA = "t/a";  // 2.5 s
constexpr const char* kB = "t/b";  // 3.25 s
// At 60 frames a second this is 9 frames, shorter than the tail that counts as finished, so it
// covers the case where a track is finished from its first frame.
constexpr const char* kC = "t/c";  // 0.15 s
// Matched against the log as it stands. Changing the spelling here alone would turn the counts to
// zero.
constexpr const char* kFinished = "Curretn Track Finished";
constexpr const char* kLocal = "Local Sound File:";

class PlayerTest : public ::testing::Test {
  protected:
    // Runs once per suite, and again for WebPlayerTest, which inherits it. The process id keeps
    // test processes running side by side out of each other's folder, and the removal clears what
    // an earlier process with the same id may have left.
    static void SetUpTestSuite() {
        root = fs::path(::testing::TempDir()) / ("pt_player_clips_" + std::to_string(::getpid()));
        fs::remove_all(root);
        WriteClip(root / "t/a.wav", 2.5);
        WriteClip(root / "t/b.wav", 3.25);
        WriteClip(root / "t/c.wav", 0.15);
        WriteClip(root / "t/ten.ogg", 10.0, pt::AudioFileFormat::OggVorbis);
        // Written last because an ofstream creates no folders: it relies on "t" being there from
        // the clips above. The hex escape ends at the P, which is no hex digit.
        std::ofstream(root / "t/picture.png") << "\x89PNG not a sound";
    }
    static void TearDownTestSuite() { fs::remove_all(root); }

    void SetUp() override {
        pt::Log::SetEcho(false);
        pt::Log::Clear();
        savedRoot = pt::Resources::Root();
        pt::Resources::SetRoot(root.string());
    }
    void TearDown() override {
        // The engine goes while everything it uses still exists. In WebPlayerTest the server
        // belongs to the derived class and would otherwise be destroyed before the engine member
        // of this base class.
        engine.reset();
        pt::Resources::SetRoot(savedRoot);
    }

    // The player step of the table scene on its own; `beforeStart` may change
    // the scene's values before the start hooks run in the first frame.
    void Start(const std::function<void(AudioPlayer&)>& beforeStart = {}) {
        engine.reset();  // one engine at a time
        engine = std::make_unique<pt::Engine>();
        // The audio system is a member of the fixture and is registered by address, so the same
        // one serves each engine a test starts.
        engine->AddSystem(&audio);
        engine->RegisterScene("Player", [this](pt::Scene& scene) {
            ptable::TableSceneParts parts;
            parts.controllers = scene.CreateObject("Controllers");
            parts.canvas = scene.CreateObject("UICanvas");
            parts.canvas->AddComponent<pt::Canvas>();
            parts.playerLayer = ptable::AddUiObject(parts.canvas, "Player");
            ptable::BuildPlayer(scene, parts);
        });
        engine->LoadScene("Player");
        player = engine->ActiveScene()->FindComponent<AudioPlayer>();
        // The assertion returns from the enclosing function on failure, which needs a void
        // function; Start therefore hands its results over through members.
        ASSERT_NE(player, nullptr);
        if (beforeStart) beforeStart(*player);
        // This step belongs to the setup. Frame numbers in the tests count from the first step
        // after Play, so frame 1 is the first frame of sound.
        engine->Step();
        source = engine->ActiveScene()->FindComponent<pt::AudioSource>();
    }
    void Play(const std::vector<std::string>& paths, const std::vector<std::string>& names,
              bool autoPlay) {
        player->AddToPlayList(paths, names, autoPlay);
        player->StartPlayList();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step();
    }
    // Steps until `done` holds; downloads run on real time, so this waits a
    // little between frames, with a bound so a fault cannot hang the run.
    bool FramesUntil(const std::function<bool()>& done) {
        // The bound uses the steady clock, so a change of the system time can neither cut the wait
        // short nor stretch it.
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < end) {
            engine->Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Asks once more after the loop, so a condition met by the last step still counts. On a
        // timeout this gives false, which the callers assert on.
        return done();
    }
    // Takes a new dump on each call, so a value kept from an earlier call does not follow later
    // changes. The keys are spelled as the dump spells them.
    nlohmann::json State() const { return PlayerDump(*engine); }
    int Track() const { return State()["CurrenSoundID"].get<int>(); }
    // A local clip is named by its resource path and a downloaded one by its full address, so the
    // name tells which entry is on the source. The fallback keeps comparisons working while there
    // is no clip.
    std::string ClipName() const {
        auto clip = source->Clip();
        return clip ? clip->Name() : "(none)";
    }
    bool Shown(pt::Button* b) const { return b->GetObject().ActiveSelf(); }
    bool SignShown() const { return player->LoadingSign->GetObject().ActiveSelf(); }

    static fs::path root;
    std::string savedRoot;
    // Declared before the engine, which holds its address: members are destroyed in reverse order,
    // so the engine goes first.
    pt::AudioSystem audio;
    std::unique_ptr<pt::Engine> engine;
    // Both pointers lead into the active scene and are not owned here. Each Start replaces the
    // engine and looks them up again, so a copy taken before a Start must not be used after it.
    AudioPlayer* player = nullptr;
    pt::AudioSource* source = nullptr;
};

fs::path PlayerTest::root;

TEST_F(PlayerTest, StartsEmptyWithTheControlsWiredAndShown) {
    // With TestSound on, the start hook would fill in the built-in test playlist and the list
    // would not be empty.
    Start([](AudioPlayer& p) { p.TestSound = false; });
    auto s = State();
    EXPECT_EQ(Strings(s["PlayListPathes"]), std::vector<std::string>{});
    EXPECT_EQ(s["auidoSource"], "Controllers") << "the source sits on the player's own object";
    EXPECT_FALSE(SignShown());
    EXPECT_TRUE(player->ContorllerCopntainer->ActiveSelf());
    EXPECT_TRUE(player->TitlePanel->ActiveSelf());
    const std::pair<pt::Button*, const char*> wired[] = {
        {player->PrevBTN, "AudioPlayer.PrevSound"}, {player->PlayBTN, "AudioPlayer.PLay"},
        {player->PauseBTN, "AudioPlayer.Pause"},    {player->StopBTN, "AudioPlayer.Stop"},
        {player->ReapetBTN, "AudioPlayer.Repaly"},  {player->NextBTN, "AudioPlayer.nextSound"},
    };
    // Comparing the whole label list also catches a button wired twice, which would run its action
    // twice per press.
    for (auto [button, label] : wired)
        EXPECT_EQ(button->onClick.Labels(), std::vector<std::string>{label})
            << button->GetObject().name;
    EXPECT_EQ(player->TimeSlider->onValueChanged.Count(), 1u);
}

TEST_F(PlayerTest, ShowGuiBouttonOffHidesTheControlsAndTheTitlePanel) {
    Start([](AudioPlayer& p) {
        p.TestSound = false;
        p.ShowGuiBoutton = false;
    });
    EXPECT_FALSE(player->ContorllerCopntainer->ActiveSelf());
    EXPECT_FALSE(player->TitlePanel->ActiveSelf());
}

TEST_F(PlayerTest, AutoPlayRunsThroughThePlaylistAndStopsAfterTheLastTrack) {
    Start([](AudioPlayer& p) { p.TestSound = false; });
    Play({kA, kB, kC}, {"A", "B", "C"}, true);
    // No frame has passed since Play: the first track is loaded, playing and labelled by the time
    // StartPlayList returns.
    EXPECT_EQ(ClipName(), kA);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(player->SoundNameLable->text, "A");

    // Record the frame (counted from the start) at which each track came on.
    std::vector<std::pair<int, std::string>> changes;
    std::string last = ClipName();
    // C comes on at frame 336 and ends 9 frames later, at 345. The remaining 255 frames leave room
    // for a wrap to the first track to show up as a third change.
    for (int frame = 1; frame <= 600; ++frame) {
        engine->Step();
        // The assignment inside the pair records the new name and makes it the reference for the
        // next frame in one go.
        if (ClipName() != last) changes.push_back({frame, last = ClipName()});
    }
    // 2.5 s counts as finished at 2.4 s (frame 144); 3.25 s only at 3.2 s,
    // 192 frames later; 0.15 s on its first frame.
    const std::vector<std::pair<int, std::string>> expected = {{144, kB}, {336, kC}};
    EXPECT_EQ(changes, expected);
    EXPECT_EQ(Track(), 2) << "no wrap-around to the first track";
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(CountLines(kLocal), 3u);
    // Once for A and B; for C on every frame until it stops by itself at 0.15 s.
    EXPECT_EQ(CountLines(kFinished), 2u + 8u);
    EXPECT_EQ(player->SoundNameLable->text, "C");
    // It ended by itself: nothing ran to swap the buttons back.
    EXPECT_TRUE(Shown(player->PauseBTN));
    EXPECT_FALSE(Shown(player->PlayBTN));
    // Pause writes a line when it acts, so an unchanged line count shows that the press had no
    // effect.
    size_t logged = pt::Log::Count();
    player->PauseBTN->onClick.Invoke();
    EXPECT_EQ(pt::Log::Count(), logged) << "Pause does nothing once the source stopped";
}

struct FinishCase {
    const char* clip;
    int firstFinishedFrame;  // frames after the start; 60 a second
    int stopsAtFrame;        // the clip's own end
};

// Pins the exact frame for each length. Plain subtraction would give 3.25 - 0.1 = 3.15 s, which is
// frame 189, yet the expected frame is 192 (3.2 s). A change to the arithmetic of the finish test
// can therefore pass for 2.5 s and still fail here.
TEST_F(PlayerTest, ATrackCountsAsFinishedATenthEarlyInSinglePrecision) {
    const FinishCase cases[] = {
        {kA, 144, 150},       // 2.5 s from 2.4 s
        {kB, 192, 195},       // 3.25 s from 3.2 s, not 3.1 s
        {kC, 1, 9},           // under 0.2 s: on the first frame it plays
        {"t/ten", 594, 600},  // 10 s from 9.9 s
    };
    for (const auto& c : cases) {
        Start([](AudioPlayer& p) { p.TestSound = false; });
        Play({c.clip}, {"x"}, false);
        int first = 0, count = 0, stopped = 0;
        // Runs five frames past the expected end, so a clip that stops late, or a finished line
        // written after the stop, is still noticed.
        for (int frame = 1; frame <= c.stopsAtFrame + 5; ++frame) {
            // The log is not cleared between the cases, so each frame is judged by whether the
            // count grew, not by the count itself.
            size_t before = CountLines(kFinished);
            engine->Step();
            if (CountLines(kFinished) > before) {
                ++count;
                // Zero can stand for "not seen yet" because frames are numbered from 1; the same
                // holds for the stop frame below.
                if (!first) first = frame;
            }
            if (!stopped && !source->IsPlaying()) stopped = frame;
        }
        EXPECT_EQ(first, c.firstFinishedFrame) << c.clip << ": first frame counted as finished";
        EXPECT_EQ(stopped, c.stopsAtFrame) << c.clip << ": frame at which the clip ended";
        // The frame of the stop itself writes no line. For 2.5 s the lines fall on frames 144 to
        // 149, which is 150 - 144 = 6; for 0.15 s on frames 1 to 8.
        EXPECT_EQ(count, c.stopsAtFrame - c.firstFinishedFrame)
            << c.clip << ": with auto-play off the test holds on every frame until the end";
        EXPECT_EQ(Track(), 0);
    }
}

TEST_F(PlayerTest, NextAndPrevMoveOneStepWithoutWrapAndSetTheirInteractableStates) {
    Start([](AudioPlayer& p) { p.TestSound = false; });
    Play({kA, kB, kC}, {"A", "B", "C"}, false);
    struct Step {
        pt::Button* press;
        int track;
        bool prev, next;
    };
    // Each row gives the button to press and the state after it, so the rows build on each other
    // and their order matters. The first row presses nothing and checks the state right after
    // Play.
    const Step steps[] = {
        {nullptr, 0, false, true},
        {player->NextBTN, 1, true, true},
        {player->NextBTN, 2, true, false},
        {player->NextBTN, 2, true, false},  // the last track: nothing
        {player->PrevBTN, 1, true, true},
        {player->PrevBTN, 0, false, true},
        {player->PrevBTN, 0, false, true},  // the first track: nothing
    };
    size_t loads = CountLines(kLocal);
    // Starts at 1 for the load Play has already done, which is also in the baseline; hence the - 1
    // below. The rows change track four times, so the last one expects the baseline plus 4. The
    // presses at either end must add nothing.
    int expectedLoads = 1;
    int track = 0;
    for (const auto& s : steps) {
        if (s.press) s.press->onClick.Invoke();
        // Compares with the track of the previous row, so it has to come before the update on the
        // next line.
        if (s.track != track) ++expectedLoads;
        track = s.track;
        EXPECT_EQ(Track(), s.track);
        EXPECT_EQ(player->PrevBTN->interactable, s.prev) << "PrevBTN on track " << s.track;
        EXPECT_EQ(player->NextBTN->interactable, s.next) << "NextBTN on track " << s.track;
        // Indexes the letters by track number: track 2 gives 't/c'. This ties the test to the
        // names of the three clips.
        EXPECT_EQ(ClipName(), std::string("t/") + "abc"[s.track]);
        EXPECT_EQ(CountLines(kLocal), loads + static_cast<size_t>(expectedLoads - 1));
    }
}

TEST_F(PlayerTest, ReplayRestartsFromZeroAndPauseResumesWhereItPaused) {
    Start([](AudioPlayer& p) { p.TestSound = false; });
    Play({kB}, {"B"}, true);
    Frames(60);
    EXPECT_EQ(source->Time(), 1.0f);
    player->ReapetBTN->onClick.Invoke();
    EXPECT_EQ(source->Time(), 0.0f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_TRUE(Shown(player->PauseBTN));
    EXPECT_FALSE(Shown(player->PlayBTN));
    // The line holds the position from before the reset, one second after 60 frames, and shows
    // that replay goes through the stop path.
    EXPECT_TRUE(pt::Log::Contains("Called..........StopSound and playingPosition: 1"));

    Frames(30);
    player->PauseBTN->onClick.Invoke();
    EXPECT_TRUE(pt::Log::Contains("Called..........PauseSound @: 0.5"));
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(Shown(player->PlayBTN));
    EXPECT_FALSE(Shown(player->PauseBTN));
    // These 30 frames pass while paused and must not count. The position is 0.5 s from before the
    // pause plus 6 / 60 = 0.1 s after it; a pause that let time run on would give 1.1 s.
    Frames(30);
    player->PlayBTN->onClick.Invoke();
    Frames(6);
    EXPECT_EQ(source->Time(), 0.6f) << "play after a pause resumes at the paused position";

    player->StopBTN->onClick.Invoke();
    EXPECT_EQ(source->Time(), 0.0f);
    EXPECT_EQ(State()["playingPosition"], 0.0);
    // Stop has set the stored position back to 0, so continuing starts the track from its
    // beginning.
    player->continuePlaing();
    EXPECT_TRUE(pt::Log::Contains("Called..........continuePlaing from: 0"));
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(PlayerTest, MovingTheSliderWhileStoppedSeeksAndStartsPlayback) {
    Start([](AudioPlayer& p) { p.TestSound = false; });
    Play({kB}, {"B"}, true);
    EXPECT_FLOAT_EQ(player->TimeSlider->maxValue, 3.25f) << "the slider spans the clip";
    player->StopBTN->onClick.Invoke();
    // Without this, the check after the slider move could pass on a source that had never stopped.
    ASSERT_FALSE(source->IsPlaying());
    // Setting the value raises onValueChanged, and the player's one listener there does the seek
    // and the start.
    player->TimeSlider->SetValue(1.5f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 1.5f);
    EXPECT_EQ(State()["playingPosition"], 1.5);
    EXPECT_TRUE(Shown(player->PauseBTN));
    Frames(30);
    EXPECT_EQ(source->Time(), 2.0f);
    EXPECT_EQ(player->TimeSlider->Value(), 2.0f) << "the slider follows the sound";
}

TEST_F(PlayerTest, AMissingClipPlaysNothingAndDoesNotAdvance) {
    Start([](AudioPlayer& p) { p.TestSound = false; });
    Play({"t/missing", kA}, {"Gone", "A"}, true);
    EXPECT_TRUE(pt::Log::Contains(kLocal));
    EXPECT_TRUE(pt::Log::Contains("Can't accses to the TimeSlider"));
    EXPECT_EQ(player->SoundNameLable->text, "Gone") << "the label is still set";
    EXPECT_EQ(source->Clip(), nullptr);
    // Five seconds, twice the length of the next clip, so an unwanted advance would have had time
    // to happen and to log a finished line.
    Frames(300);
    EXPECT_EQ(Track(), 0) << "auto-play only moves on from a playing track";
    EXPECT_EQ(CountLines(kFinished), 0u);
    player->NextBTN->onClick.Invoke();
    EXPECT_EQ(ClipName(), kA);
    EXPECT_TRUE(source->IsPlaying());
}

// Unlike a missing clip, which still sets the label and leaves the source empty, a resource of the
// wrong kind ends the load early. Clip and label both stay with the earlier track, and the failure
// is logged instead of reaching the caller.
TEST_F(PlayerTest, AResourceOfAnotherKindEndsTheLoadBeforeTheClipChanges) {
    Start([](AudioPlayer& p) { p.TestSound = false; });
    Play({kA}, {"A"}, true);
    Frames(10);
    Play({"t/picture"}, {"P"}, true);
    EXPECT_EQ(ClipName(), kA) << "the source keeps its clip";
    EXPECT_TRUE(HasLineStartingWith("[engine] failure in AudioPlayer"));
    EXPECT_EQ(player->SoundNameLable->text, "A");
}

TEST_F(PlayerTest, TrackNamesShowByIndexAndAMissingNameKeepsTheLabel) {
    Start([](AudioPlayer& p) { p.TestSound = false; });
    // One name for three tracks: index 0 has a name, and index 1 has none, so the move to it logs
    // a line and leaves the label alone.
    Play({kA, kB, kC}, {"only"}, false);
    EXPECT_EQ(player->SoundNameLable->text, "only");
    player->nextSound();
    EXPECT_EQ(player->SoundNameLable->text, "only");
    EXPECT_EQ(CountLines("Cant Set Sound Name"), 1u);

    // Replaces the list instead of adding to it. The total is taken from the paths, so one path
    // with three names counts as 1.
    player->AddToPlayList({kA}, {"one", "two", "three"}, true);
    EXPECT_EQ(Strings(State()["PlayListNames"]), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_TRUE(pt::Log::Contains("Total Songes in play List is: 1"));
    EXPECT_TRUE(player->IsAutoPlay->IsOn());
    player->AddToPlayList({kA}, {}, false);
    EXPECT_FALSE(player->IsAutoPlay->IsOn()) << "the toggle follows the playlist";
}

TEST_F(PlayerTest, APlaylistHandedOverBeforeTheStartHookIsLost) {
    // Does not use Start, because Start steps the engine and so runs the start hooks before a
    // playlist can be handed over. `source` stays null in this test, so ClipName must not be
    // called.
    engine = std::make_unique<pt::Engine>();
    engine->RegisterScene("Player", [this](pt::Scene& scene) {
        ptable::TableSceneParts parts;
        parts.controllers = scene.CreateObject("Controllers");
        parts.canvas = scene.CreateObject("UICanvas");
        parts.playerLayer = ptable::AddUiObject(parts.canvas, "Player");
        ptable::BuildPlayer(scene, parts);
        player = parts.audioPlayer;
    });
    engine->LoadScene("Player");
    Play({kA}, {"A"}, true);
    EXPECT_TRUE(pt::Log::Contains("Can't StartPlaingNewSong.... :("));
    // Null means the list does not exist yet. After the first step it exists and is empty, as
    // checked at the end, so nothing of the early playlist is carried over.
    EXPECT_TRUE(State()["PlayListPathes"].is_null());
    // Lost, but not silently: each step that was passed over says so once.
    for (const char* step : {"ClearPlayList: ", "1 entries of PlayListPathes: ",
                             "1 entries of PlayListNames: ", "the playlist's length: "})
        EXPECT_TRUE(HasLineStartingWith(std::string("[audio] AddToPlayList passed over ") + step))
            << step;
    engine->Step();
    EXPECT_EQ(Strings(State()["PlayListPathes"]), std::vector<std::string>{});
}

TEST_F(PlayerTest, EntriesThatLookLikeAddressesAreDownloaded) {
    Start([](AudioPlayer& p) { p.TestSound = false; });
    struct Case {
        const char* entry;
        bool web;
    };
    const Case cases[] = {
        {"t/a", false},
        {"t/clip.com", true},  // a resource path with ".com" counts as an address
        {"t/clip.net", true},
        {"www.x.localhost:1/a.mp3", true},
        {"http://127.0.0.1:1/a", true},
        {"https://127.0.0.1:1/a", true},
    };
    for (const auto& c : cases) {
        // Needed for the negative checks: a line left from the case before would satisfy the
        // search. No frame is stepped here, so only the choice between web and local is tested,
        // whatever becomes of the download.
        pt::Log::Clear();
        Play({c.entry}, {"x"}, false);
        EXPECT_EQ(pt::Log::Contains(std::string("Web Sound File Path: ") + c.entry), c.web)
            << c.entry;
        EXPECT_EQ(pt::Log::Contains(kLocal), !c.web) << c.entry;
    }
}

// ------------------------------------------------------------------ web entries

class WebPlayerTest : public PlayerTest {
  protected:
    std::string Entry(const std::string& path) const {
        return "www.sounds.localhost:" + std::to_string(server.Port()) + path;
    }
    // Looks at the download without stepping the engine, so a test can see it finish before the
    // player does. A missing isDone counts as not done.
    bool Downloaded() const { return State()["www"].value("isDone", false); }
    Server server;
};

TEST_F(WebPlayerTest, AWebEntryGetsItsSchemeIsDownloadedAndPlaysOnceDecoded) {
    server.Set("/x.wav", {200, ReadFile(root / "t/a.wav")});
    Start([](AudioPlayer& p) { p.TestSound = false; });
    const std::string entry = Entry("/x.wav");
    Play({entry, kC}, {"Web", "C"}, false);
    EXPECT_TRUE(pt::Log::Contains("Web Sound File Path: " + entry));
    EXPECT_TRUE(pt::Log::Contains("We add http:// to path"));
    // The scheme is written back into the playlist entry itself, and the clip later takes its name
    // from that full address.
    EXPECT_EQ(Strings(State()["PlayListPathes"])[0], "http://" + entry);
    EXPECT_FALSE(source->IsPlaying()) << "nothing plays while downloading";

    ASSERT_TRUE(FramesUntil([&] { return source->IsPlaying(); })) << State().dump();
    EXPECT_TRUE(pt::Log::Contains("Web Sound Has no Error: "));
    EXPECT_TRUE(pt::Log::Contains("isWatingForDowenload And ready and not play"));
    EXPECT_EQ(ClipName(), "http://" + entry);
    EXPECT_FLOAT_EQ(source->Clip()->Length(), 2.5f);
    EXPECT_FLOAT_EQ(player->TimeSlider->maxValue, 2.5f) << "the slider spans the downloaded clip";
    // The download takes real time, so the number of frames already played is unknown. The check
    // is therefore relative: 30 frames add 0.5 s.
    const float started = source->Time();
    Frames(30);
    EXPECT_FLOAT_EQ(source->Time(), started + 0.5f) << "the downloaded clip plays on";
    EXPECT_FLOAT_EQ(player->TimeSlider->Value(), source->Time()) << "the slider follows it";
    EXPECT_EQ(player->SoundNameLable->text, "Web");
    EXPECT_FALSE(SignShown());
    EXPECT_FALSE(State()["isWatingForDowenload"].get<bool>());
    // One request in all: the track is not fetched a second time. The assertion also guards the
    // index on the next line.
    ASSERT_EQ(server.Hosts().size(), 1u);
    EXPECT_EQ(server.Hosts()[0], "www.sounds.localhost:" + std::to_string(server.Port()));
}

TEST_F(WebPlayerTest, WithAddHttpToWebPathOffTheEntryIsUsedUnchanged) {
    server.Set("/x.wav", {200, ReadFile(root / "t/c.wav")});
    Start([](AudioPlayer& p) {
        p.TestSound = false;
        p.AddHttpToWebPath = false;
    });
    const std::string entry = Entry("/x.wav");
    Play({entry}, {"Web"}, false);
    EXPECT_FALSE(pt::Log::Contains("We add http:// to path"));
    EXPECT_EQ(Strings(State()["PlayListPathes"])[0], entry);
    EXPECT_EQ(State()["www"]["url"], entry);
}

TEST_F(WebPlayerTest, AFailedDownloadIsLoggedAndHidesTheLoadingSign) {
    Start([](AudioPlayer& p) { p.TestSound = false; });
    Play({Entry("/gone.mp3")}, {"Gone"}, true);
    // The wait ends on the first frame that shows the sign, and the error must be in the log by
    // then. A single further frame is enough to hide the sign again.
    ASSERT_TRUE(FramesUntil([&] { return SignShown(); }));
    EXPECT_TRUE(
        pt::Log::Contains("Web Sound File not found: The requested URL returned error: 404"))
        << "log:" << [] {
               // Runs only when the check fails, since the streamed message is not evaluated
               // otherwise.
               std::string all;
               for (auto& l : pt::Log::Lines()) all += "\n  " + l;
               return all;
           }();
    EXPECT_EQ(player->SoundNameLable->text, "Gone");
    Frames(1);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FALSE(SignShown()) << "waiting for a clip that will never be ready";
    EXPECT_FALSE(State()["isWatingForDowenload"].get<bool>());
    EXPECT_TRUE(pt::Log::Contains("[audio] the download brought no sound to play: http://" +
                                  Entry("/gone.mp3") + ": The requested URL returned error: 404"));
}

// A download that arrives but is no sound, or nothing, or one past the
// bounds of a clip: the player's own line says it had no error, the next line
// says what it was, and the loading sign goes.
TEST_F(WebPlayerTest, ADownloadThatIsNoSoundSaysWhatItWasAndHidesTheLoadingSign) {
    pt::AudioData stereo = ptable::testing::Tone(0.5);
    stereo.channels = 3;
    // Samples of all channels lie in one row, so the count must be a multiple of 3 or the last
    // sample frame would be incomplete. The integer division rounds down: 100 samples would become
    // 99.
    stereo.samples.resize(stereo.samples.size() / 3 * 3);
    const fs::path three = root / "three.wav";
    std::string error;
    ASSERT_TRUE(pt::WriteAudioFile(three.string(), pt::AudioFileFormat::Wav16, stereo, error));
    struct Case {
        const char* path;
        std::string body;
        const char* why;
    } cases[] = {
        {"/page.mp3", "<html>moved</html>", ": Format not recognised."},
        {"/empty.mp3", "", ": no data to decode"},
        {"/three.wav", ReadFile(three), ": the sound has 3 channels; a clip may have at most 2"},
    };
    for (const auto& c : cases) {
        server.Set(c.path, {200, c.body});
        // The wait below looks for a line that the previous case has written too, so an old log
        // would end it at once.
        pt::Log::Clear();
        Start([](AudioPlayer& p) { p.TestSound = false; });
        Play({Entry(c.path)}, {"Web"}, true);
        ASSERT_TRUE(FramesUntil([&] { return HasLineStartingWith("[audio] the download"); }))
            << c.path;
        EXPECT_TRUE(pt::Log::Contains("Web Sound Has no Error: ")) << c.path;
        EXPECT_TRUE(pt::Log::Contains("[audio] the download brought no sound to play: http://" +
                                      Entry(c.path) + c.why))
            << c.path << "\n"
            << pt::Log::Lines().back();
        EXPECT_FALSE(SignShown()) << c.path;
        EXPECT_FALSE(State()["isWatingForDowenload"].get<bool>()) << c.path;
    }
}

TEST_F(WebPlayerTest, TheTestPlaylistShowsItsNamesAndEndsOnItsWebMp3) {
    // Real clips of the build's resource folder, the web entry from our server.
    pt::Resources::SetRoot(PTABLE_RESOURCES);
    fs::path mp3 = root / "web.mp3";
    WriteClip(mp3, 0.5, pt::AudioFileFormat::Mp3);
    server.Set("/JustTestSound/WebSound.mp3", {200, ReadFile(mp3)});
    const std::string address = Entry("/JustTestSound/WebSound.mp3");
    // Play is not called: with TestSound on, the start hook fills the list and starts the first
    // track. The toggle is switched off beforehand so that finding it on later proves the start
    // hook set it.
    Start([&](AudioPlayer& p) {
        p.TestSound = true;  // the table scene turns it off
        p.testWebSoundAddress = address;
        p.IsAutoPlay->SetIsOn(false);
    });
    auto paths = Strings(State()["PlayListPathes"]);
    ASSERT_EQ(paths.size(), 12u);
    EXPECT_EQ(paths[0], "sounds/JustTestSound/Wor001");
    EXPECT_EQ(paths[10], "sounds/JustTestSound/0");
    EXPECT_EQ(paths[11], address);
    EXPECT_TRUE(player->IsAutoPlay->IsOn()) << "the test playlist turns auto-play on";

    const char* names[] = {"Ha2", "waw", "ya2", "WebSound"};
    // No frame is stepped in this loop, so auto-play cannot move on by itself and each nextSound
    // is exactly one track.
    for (int track = 0; track < 11; ++track) {
        if (track > 0) player->nextSound();
        EXPECT_TRUE(source->IsPlaying()) << "track " << track << ": " << ClipName();
        // There are four names for twelve tracks. From track 4 on the label keeps the last one, so
        // the index stops at 3.
        EXPECT_EQ(player->SoundNameLable->text, names[std::min(track, 3)]) << "track " << track;
    }
    EXPECT_EQ(CountLines("Cant Set Sound Name"), 7u) << "tracks 4 to 10";
    player->nextSound();
    ASSERT_TRUE(FramesUntil([&] { return source->IsPlaying(); }));
    // MP3 stores sound in blocks of fixed size with padding, so the decoded length may differ a
    // little from the 0.5 s written.
    EXPECT_NEAR(source->Clip()->Length(), 0.5, 0.06) << "the MP3 from the server";
    EXPECT_EQ(player->SoundNameLable->text, "WebSound");
    EXPECT_EQ(CountLines("Cant Set Sound Name"), 8u);
}

// A frame task waiting for a download must not put its clip on the source
// once the track has changed or the playlist was cleared.
TEST_F(WebPlayerTest, ADownloadThatFinishesAfterTheTrackChangedIsDropped) {
    server.Set("/late.wav", {200, ReadFile(root / "t/b.wav")});
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"next track", [&] { player->nextSound(); }},
        {"new playlist",
         [&] {
             // The new playlist starts at index 0 like the old one, so the track number alone
             // cannot tell that the waiting download is out of date.
             player->ClearPlayList();
             Play({kA, kC}, {"A2", "C2"}, false);
         }},
    };
    for (const auto& c : cases) {
        Start([](AudioPlayer& p) { p.TestSound = false; });
        Play({Entry("/late.wav"), kA}, {"Late", "A"}, false);
        // The download completes between two frames: the task has not resumed yet.
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Only sleeps and never steps: a step would let the waiting task take the finished clip
        // before the track changes.
        while (!Downloaded() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_TRUE(Downloaded()) << c.name;
        c.change();
        const std::string label = player->SoundNameLable->text;
        ASSERT_EQ(ClipName(), kA) << c.name;
        // Half a second, well inside the 2.5 s of the clip now playing, so it must still be
        // running afterwards.
        Frames(30);
        EXPECT_EQ(ClipName(), kA) << c.name << ": the late download replaced the clip";
        EXPECT_TRUE(source->IsPlaying()) << c.name;
        EXPECT_FALSE(SignShown()) << c.name;
        EXPECT_FALSE(State()["isWatingForDowenload"].get<bool>()) << c.name;
        EXPECT_EQ(player->SoundNameLable->text, label) << c.name;
        EXPECT_FALSE(HasLineStartingWith("Web Sound Has no Error")) << c.name;
        EXPECT_TRUE(HasLineStartingWith("Dropped a download of an earlier track: ")) << c.name;
        pt::Log::Clear();
    }
}

TEST_F(WebPlayerTest, ADownloadStillRunningWhenTheTrackChangesIsAbortedAndDropped) {
    server.Set("/held.wav", {200, ReadFile(root / "t/b.wav"), "", true});
    Start([](AudioPlayer& p) { p.TestSound = false; });
    Play({Entry("/held.wav"), kA}, {"Held", "A"}, false);
    // Makes sure the request has reached the server, so the track changes during a running
    // download and not before it began.
    ASSERT_TRUE(server.WaitForRequest("/held.wav", std::chrono::seconds(10)));
    player->nextSound();
    ASSERT_TRUE(FramesUntil([&] { return HasLineStartingWith("Dropped a download"); }));
    // Released only after the drop is in the log, which shows that the player did not wait for the
    // answer. The frames after it would reveal a late clip.
    server.Release();
    Frames(10);
    EXPECT_EQ(ClipName(), kA);
    EXPECT_FALSE(SignShown());
    EXPECT_EQ(State()["www"]["error"], "the download was aborted");
}

}  // namespace
