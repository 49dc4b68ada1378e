// The narration of an element in the real table scene: AtomChanger builds
// the playlist, the player receives and starts it. Playlists are read back
// from the player's state in the scene dump, as an outside check would.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/atom/AtomChanger.h"
#include "app/atom/ElementTables.h"
#include "app/narration/AudioPlayer.h"
#include "app/shell/StartPtableApp.h"
#include "content/scenes/Scenes.h"
#include "platform/audio/AudioFile.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioResources.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/io/Resources.h"
#include "tests/app/narration/NarrationTestSupport.h"

namespace {

using namespace ptable::testing;
using Paths = std::vector<std::string>;

// Each test loads the real table scene, opens elements through AtomChanger and checks what reaches
// the player: the playlist and track names in the dump, the clip on the audio source and the log
// lines. Start has to run first, because it builds the engine and fills the raw pointers into the
// scene that the other helpers use. Narrate then opens one element and hands back its playlist.
// The log is shared by the whole process, so it is cleared before each action whose lines matter.
constexpr int kArabic = 0, kEnglish = 1, kFrench = 2;
// Atom indices count from 0 while the clip files count from 1, so index 46 asks for Lname47 and
// sounds/1/47.
constexpr int kHydrogen = 0, kSilver = 46, kMercury = 79, kFermium = 99;

Paths Prefixed(const std::string& prefix, const Paths& clips) {
    Paths out;
    for (const auto& c : clips) out.push_back(prefix + c);
    return out;
}

// The weight 107.9 accounts for four of the 27 clips, between Wor004 and Wor005: 100, 07, the
// Wor011 for the point, then 9. The last seven clips are the electron shells, 2 + 8 + 18 + 18 + 1
// + 0 + 0 = 47.
const Paths kSilverClips = {"Words/Wor001", "longName/Lname47", "Words/Wor002", "shortName/Sname47",
                            "Words/Wor003", "Types/Typ008",     "Words/Wor004", "Numbers/100",
                            "Numbers/07",   "Words/Wor011",     "Numbers/9",    "Words/Wor005",
                            "Words/Wor006", "Numbers/60",       "Words/Wor007", "Numbers/47",
                            "Words/Wor008", "Numbers/47",       "Words/Wor009", "Words/Wor010",
                            "Numbers/2",    "Numbers/8",        "Numbers/18",   "Numbers/18",
                            "Numbers/1",    "Numbers/0",        "Numbers/0"};

// The clips between two marker clips of a playlist ("" when a marker is missing).
Paths Between(const Paths& list, const std::string& after, const std::string& before) {
    // The search for the second marker starts behind the first, so an earlier copy of it is not
    // picked up. Adjacent markers give an empty list, while a missing marker gives one empty
    // string; that equals no expected list here, so the comparison fails instead of passing as
    // "nothing spoken".
    auto a = std::find(list.begin(), list.end(), after);
    if (a == list.end()) return {""};
    auto b = std::find(a + 1, list.end(), before);
    if (b == list.end()) return {""};
    return Paths(a + 1, b);
}

// The engine can be rebuilt within one test, so it is held by pointer, while the audio system
// lives as long as the fixture. The raw pointers belong to the scene and are stale once the engine
// is reset; call Start again before using them.
class NarrationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        pt::Log::SetEcho(false);
        // Clip names such as sounds/1/47 are looked up under this root, so it must be set before a
        // scene loads or a clip is asked for.
        pt::Resources::SetRoot(PTABLE_RESOURCES);
    }
    void TearDown() override { engine.reset(); }

    // The table scene in `language`, after its first frame (the start hooks).
    void Start(const std::string& language) {
        // The old engine goes first, so that the one audio system is never registered with two
        // live engines when a test calls Start repeatedly.
        engine.reset();
        pt::Log::Clear();
        engine = std::make_unique<pt::Engine>();
        engine->AddSystem(&audio);
        ptable::RegisterScenes(*engine);
        // The language is set before the scene loads and takes its first step, because the start
        // hooks derive currentLangID from it.
        engine->device.systemLanguage = language;
        engine->LoadScene(ptable::kTableSceneName);
        engine->Step();
        scene = engine->ActiveScene();
        atom = scene->FindComponent<AtomChanger>();
        app = scene->FindComponent<StartPtableApp>();
        player = scene->FindComponent<AudioPlayer>();
        source = scene->Get("Controllers").GetComponent<pt::AudioSource>();
        // A fatal assertion needs a function returning void, which is why Start fills members
        // instead of returning the scene.
        ASSERT_TRUE(atom && app && player && source) << "the table scene lacks a part";
        ASSERT_EQ(atom->MAudioPlayer, player) << "the scene wires the player into AtomChanger";
    }
    // Opens the element and returns the playlist the player now holds.
    Paths Narrate(int atomIndex) {
        // Clearing here means that log checks after Narrate see only the lines of this opening,
        // not those of the start or of an earlier element.
        pt::Log::Clear();
        atom->CahnegAtom(atomIndex);
        // No frame is stepped in between: opening the element must fill the playlist within the
        // call itself.
        return Strings(PlayerDump(*engine)["PlayListPathes"]);
    }
    Paths Names() const { return Strings(PlayerDump(*engine)["PlayListNames"]); }
    std::string PlayingClip() const {
        // A stopped source keeps no claim to its clip here: both a clip and running playback are
        // needed, otherwise the placeholder text shows up in the failure message.
        auto clip = source->Clip();
        return clip && source->IsPlaying() ? clip->Name() : "(nothing playing)";
    }

    // Members are destroyed in reverse order, so the engine, declared after the audio system, goes
    // before the system it points to. Keep this order.
    pt::AudioSystem audio;
    std::unique_ptr<pt::Engine> engine;
    pt::Scene* scene = nullptr;
    AtomChanger* atom = nullptr;
    StartPtableApp* app = nullptr;
    AudioPlayer* player = nullptr;
    pt::AudioSource* source = nullptr;
};

TEST_F(NarrationTest, SilverInArabicIsTheWorkedExample) {
    Start("ar");
    ASSERT_EQ(app->currentLangID, kArabic);
    // Compares the whole playlist, so a clip that is added, dropped or moved anywhere in the
    // sequence fails here.
    EXPECT_EQ(Narrate(kSilver), Prefixed("sounds/0/", kSilverClips));
    const std::string name(ptable::kElementsNames[kSilver][kArabic]);
    // The two lists differ in length on purpose: 27 paths share a single track name.
    EXPECT_EQ(Names(), Paths{name}) << "the element's Arabic name alone";
    EXPECT_EQ(PlayingClip(), "sounds/0/Words/Wor001") << "the first clip starts at once";
    EXPECT_EQ(player->SoundNameLable->text, name);
    EXPECT_TRUE(player->IsAutoPlay->IsOn());
    // These lines are checked for presence only, not for order. The path line carries the index
    // 46, not the clip number 47. The two True/False lines come from different numbers: 107.9 has
    // a point, the 60 has none.
    for (const char* line :
         {"Sound Path: sounds/0/46", "str.Contains('.')",
          "SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS: True", "We Addsounds/0/Numbers/07",
          "We Addsounds/0/Numbers/9", "str NOT Contains('.')",
          "SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS: False", "We Addsounds/0/Numbers/60",
          "Total Songes in play List is: 27"})
        EXPECT_TRUE(pt::Log::Contains(line)) << "missing log line: " << line;
    EXPECT_TRUE(pt::Log::Contains("With name:" + name));
}

// The marker clips are given without their language folder, and spoken must match everything
// between them exactly.
struct NumberCase {
    const char* element;
    int atomIndex;
    const char* after;
    const char* before;
    Paths spoken;
};

// Numbers from 100 to 299 are split into the hundred and a two-digit rest, and the rest is spoken
// even when it is 00. So 200.6 becomes 200, 00, Wor011, 6, while hydrogen's 1 stays a single clip.
TEST_F(NarrationTest, ArabicNumbersFollowTheHundredsRule) {
    Start("ar");
    const NumberCase cases[] = {
        {"mercury's weight 200.6",
         kMercury,
         "Words/Wor004",
         "Words/Wor005",
         {"Numbers/200", "Numbers/00", "Words/Wor011", "Numbers/6"}},
        {"fermium's weight 257",
         kFermium,
         "Words/Wor004",
         "Words/Wor005",
         {"Numbers/200", "Numbers/57"}},
        {"fermium's protons 100",
         kFermium,
         "Words/Wor007",
         "Words/Wor008",
         {"Numbers/100", "Numbers/00"}},
        {"hydrogen's weight 1", kHydrogen, "Words/Wor004", "Words/Wor005", {"Numbers/1"}},
    };
    // One scene serves all the cases, because each opening replaces the previous playlist.
    for (const auto& c : cases) {
        Paths list = Narrate(c.atomIndex);
        EXPECT_EQ(
            Between(list, std::string("sounds/0/") + c.after, std::string("sounds/0/") + c.before),
            Prefixed("sounds/0/", c.spoken))
            << c.element;
    }
    Paths hydrogen = Narrate(kHydrogen);
    // Three clips fewer than silver's 27, since the weight takes one clip instead of four. The
    // check is fatal because the next one steps back seven places from the end of the list.
    ASSERT_EQ(hydrogen.size(), 24u) << "hydrogen: every number one clip, no decimal part";
    EXPECT_EQ(Paths(hydrogen.end() - 7, hydrogen.end()),
              Prefixed("sounds/0/", {"Numbers/1", "Numbers/0", "Numbers/0", "Numbers/0",
                                     "Numbers/0", "Numbers/0", "Numbers/0"}))
        << "empty shells are spoken too";
}

// One system language and Robot_Sound setting with the narration expected for silver. Only the
// start of the playlist is spelled out; count covers the rest.
struct LanguageCase {
    const char* system;
    int lang;
    bool robot;
    Paths first;  // the first clips of the playlist
    size_t count;
    std::string name;  // the only track name
};

TEST_F(NarrationTest, TheLanguageAndRobotSoundPickTheNarration) {
    // The single clip needs two things together: a language other than Arabic and Robot_Sound on.
    // Arabic is tried with the setting on to show that it is ignored there.
    const LanguageCase cases[] = {
        // Arabic is always the multi-clip narration.
        {"ar",
         kArabic,
         true,
         {"sounds/0/Words/Wor001", "sounds/0/longName/Lname47"},
         27,
         std::string(ptable::kElementsNames[kSilver][kArabic])},
        // French with Robot_Sound on plays the English clip; the path is the track name.
        {"fr", kFrench, true, {"sounds/1/47"}, 1, "sounds/1/47"},
        {"en", kEnglish, true, {"sounds/1/47"}, 1, "sounds/1/47"},
        // Off: the multi-clip narration from the language's own folder.
        {"en",
         kEnglish,
         false,
         {"sounds/1/Words/Wor001", "sounds/1/longName/Lname47"},
         27,
         std::string(ptable::kElementsNames[kSilver][kEnglish])},
        {"fr",
         kFrench,
         false,
         {"sounds/2/Words/Wor001", "sounds/2/longName/Lname47"},
         27,
         std::string(ptable::kElementsNames[kSilver][kFrench])},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(c.system) + (c.robot ? " robot on" : " robot off");
        // Each case gets a fresh scene, as the system language is read at the start and the
        // previous case has changed Robot_Sound.
        Start(c.system);
        ASSERT_EQ(app->currentLangID, c.lang) << what;
        // Has to be set before the element is opened, because the choice between one clip and many
        // is made while the playlist is built.
        atom->Robot_Sound = c.robot;
        Paths list = Narrate(kSilver);
        // Fatal, since the next check copies that many clips from the front of the list.
        ASSERT_GE(list.size(), c.first.size()) << what;
        EXPECT_EQ(Paths(list.begin(), list.begin() + static_cast<long>(c.first.size())), c.first)
            << what;
        EXPECT_EQ(list.size(), c.count) << what;
        EXPECT_EQ(Names(), Paths{c.name}) << what;
        EXPECT_EQ(player->SoundNameLable->text, c.name) << what;
        EXPECT_EQ(PlayingClip(), list[0]) << what;
        if (c.count == 1) {
            EXPECT_TRUE(pt::Log::Contains("English Sound")) << what;
            EXPECT_TRUE(pt::Log::Contains("SoundFilePath:sounds/1/47")) << what;
        } else {
            EXPECT_TRUE(pt::Log::Contains("With name:" + c.name)) << what;
        }
    }
}

// Narrate is not called after the language change, so the English playlist can only come from the
// button's own handler. The test leaves Robot_Sound alone, so the single clip also shows that the
// scene starts with it on.
TEST_F(NarrationTest, ALanguageChangeRenarratesTheCurrentElement) {
    Start("ar");
    Narrate(kSilver);
    app->LangButton->onClick.Invoke();  // Arabic -> English
    ASSERT_EQ(app->currentLangID, kEnglish);
    EXPECT_EQ(Strings(PlayerDump(*engine)["PlayListPathes"]), Paths{"sounds/1/47"});
    EXPECT_EQ(PlayingClip(), "sounds/1/47");
}

// Pausing and clearing only log a line when the player is missing, and the narration is still put
// together; the exception comes at the handover. The exact log shows that order and that nothing
// is written after it. No element has been opened, so the path names the scene's starting one,
// clip 2.
TEST_F(NarrationTest, AMissingPlayerIsReportedAndFailsTheRebuild) {
    Start("en");
    atom->MAudioPlayer = nullptr;
    pt::Log::Clear();
    EXPECT_THROW(atom->RebiuldPlayList(), pt::MissingObject);
    EXPECT_EQ(pt::Log::Lines(),
              (Paths{"Can't: MAudioPlayer.Pause()", "Can't: MAudioPlayer.ClearPlayList()",
                     "English Sound", "SoundFilePath:sounds/1/2"}));
}

// In contrast to a null player, a player that exists but has not started makes the rebuild log its
// complaints and return normally.
TEST_F(NarrationTest, APlayerThatHasNotStartedLosesTheNarration) {
    Start("ar");
    // A second player on a hidden object never runs its start hook.
    pt::Object* hidden = scene->CreateObject("NotStarted");
    hidden->SetActive(false);
    auto* late = hidden->AddComponent<AudioPlayer>();
    // The widgets are borrowed from the working player, so these three references are not what
    // makes the second one fail.
    late->IsAutoPlay = player->IsAutoPlay;
    late->NextBTN = player->NextBTN;
    late->PrevBTN = player->PrevBTN;
    atom->MAudioPlayer = late;
    pt::Log::Clear();
    atom->RebiuldPlayList();
    for (const char* line : {"Can't: MAudioPlayer.Pause()", "Can't: MAudioPlayer.ClearPlayList()",
                             "Can't StartPlaingNewSong.... :("})
        EXPECT_TRUE(pt::Log::Contains(line)) << "missing log line: " << line;
    // The total is logged when a playlist is accepted, as the silver test shows, so its absence
    // means that the clips were dropped.
    EXPECT_FALSE(HasLineStartingWith("Total Songes in play List is: ")) << "no playlist was kept";
}

// Every clip any narration asks for, built by the real builder for all 118
// elements in all three languages (single clip and multi-clip), loads.
TEST_F(NarrationTest, EveryNarrationOfEveryElementLoadsItsClips) {
    Start("ar");
    std::vector<std::string> problems;
    size_t checked = 0;
    std::vector<std::string> seen;
    // Looks up each distinct clip once, however many elements share it. A missing clip is
    // therefore reported once, with the first element that asked for it.
    auto check = [&](const Paths& list, const std::string& who) {
        for (const auto& clip : list) {
            if (std::find(seen.begin(), seen.end(), clip) != seen.end()) continue;
            seen.push_back(clip);
            ++checked;
            if (!pt::Resources::FindWithExtension(clip, {".ogg", ".wav", ".mp3"}))
                problems.push_back(clip + " (" + who + ")");
        }
    };
    for (int lang : {kArabic, kEnglish, kFrench}) {
        // Setting the field directly skips the button's handler, so no extra narration is built;
        // the next Narrate picks the language up.
        app->currentLangID = lang;
        for (bool robot : {false, true}) {
            atom->Robot_Sound = robot;
            for (int i = 0; i < 118; ++i) {
                Paths list = Narrate(i);
                // 1 stands for exactly one clip, and 0 for the multi-clip form, whose shortest
                // list is hydrogen's 24. Arabic takes the second branch for both robot settings.
                const size_t want = lang != kArabic && robot ? 1 : 0;
                if (want == 1) {
                    EXPECT_EQ(list.size(), 1u) << "element " << i + 1;
                } else {
                    EXPECT_GE(list.size(), 24u) << "element " << i + 1;
                }
                check(list, "element " + std::to_string(i + 1) + " lang " + std::to_string(lang));
                EXPECT_TRUE(source->IsPlaying()) << "element " << i + 1 << " lang " << lang;
            }
        }
    }
    EXPECT_TRUE(problems.empty()) << problems.size() << " clips missing, first: "
                                  << (problems.empty() ? "" : problems[0]);
    // Guards against an empty success: with short or repeated playlists there would be few
    // distinct clips to look up and no problems to find.
    EXPECT_GT(checked, 600u);
}

// One narration through the mixer into a WAV file: the clips play one after
// another, each cut at the end-of-track test, the last one to its end.
TEST_F(NarrationTest, ANarrationRecordedThroughTheMixerLastsAsLongAsItsClips) {
    Start("ar");
    // The process id keeps test runs going on at the same time from writing to the same file.
    const std::string file =
        ::testing::TempDir() + "narration_hydrogen_ar_" + std::to_string(::getpid()) + ".wav";
    std::string error;
    // Recording starts before the element is opened, because the first clip begins at once and its
    // opening would otherwise be lost.
    ASSERT_TRUE(pt::AudioMixer::Main().StartRecording(file, error)) << error;
    Paths list = Narrate(kHydrogen);
    ASSERT_EQ(list.size(), 24u);
    double total = 0;
    for (const auto& clip : list) total += pt::LoadAudioClip(clip)->Length();

    // Until the last clip has stopped by itself (bounded at two minutes).
    for (int frames = 0; frames < 60 * 120; ++frames) {
        engine->Step();
        // Index 23 is the 24th and last clip. The index alone is not enough, as it is reached when
        // that clip begins, so the source must have stopped too.
        if (!source->IsPlaying() && PlayerDump(*engine)["CurrenSoundID"] == 23) break;
    }
    // Stopped before the fatal check below, so that a narration that never ends does not leave the
    // shared mixer recording.
    const long long recorded = pt::AudioMixer::Main().StopRecording();
    ASSERT_EQ(PlayerDump(*engine)["CurrenSoundID"], 23) << "the narration did not reach its end";
    pt::AudioData wav;
    ASSERT_TRUE(pt::DecodeAudioFile(file, wav, error)) << error;
    // The count returned by the mixer must match what is really in the file once it is decoded.
    EXPECT_EQ(wav.Frames(), recorded);
    const double seconds = static_cast<double>(recorded) / pt::AudioMixer::kOutputRate;
    // Each of the 23 early clips ends 0.1 to 0.2 s before its end; one frame
    // more passes while the next clip loads.
    EXPECT_LE(seconds, total + 2.0 / 60) << "recorded " << seconds << " s of " << total << " s";
    // The 23 early cuts take at most 23 * 0.2 = 4.6 s, plus two frames of slack. For clips of 20 s
    // in total, the recording must last between about 15.37 and 20.03 s.
    EXPECT_GE(seconds, total - 23 * 0.2 - 2.0 / 60) << "recorded " << seconds << " s of " << total;
    std::cout << "[ recorded ] " << file << ": " << seconds << " s, clips " << total << " s\n";
}

}  // namespace
