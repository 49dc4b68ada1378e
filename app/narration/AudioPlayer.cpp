/*
 * Plays a list of sounds one after another through an audio source that Start creates.
 * StartPlaingNewSong loads the entry at CurrenSoundID: a web address is downloaded and awaited
 * under isWatingForDowenload, while a local resource may still be loading under clipArriving_.
 * Update polls both flags, starts or gives up the sound, moves the slider and detects the end of a
 * track, which leads on to nextSound when auto-play is on. Stopping, changing track and clearing
 * the list share loadTicket_, playOnArrival_ and playingPosition, so the order of their steps
 * matters. The lists and the source exist only after Start.
 */
#include "app/narration/AudioPlayer.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "app/narration/WebPath.h"
#include "platform/audio/AudioResources.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"

namespace {

constexpr const char* kTotalSongs = "Total Songes in play List is: ";
constexpr const char* kStopSound = "Called..........StopSound and playingPosition: ";
constexpr const char* kPauseSound = "Called..........PauseSound @: ";
constexpr const char* kContinue = "Called..........continuePlaing from: ";
constexpr const char* kNoSlider = "Can't accses to the TimeSlider";
constexpr const char* kNoSoundName = "Cant Set Sound Name";
constexpr const char* kCantStart = "Can't StartPlaingNewSong.... :(";
constexpr const char* kWebPath = "Web Sound File Path: ";
constexpr const char* kAddedHttp = "We add http:// to path";
constexpr const char* kWebNoError = "Web Sound Has no Error: ";
constexpr const char* kWebNotFound = "Web Sound File not found: ";
constexpr const char* kLocalFile = "Local Sound File:";
constexpr const char* kDownloadReady = "isWatingForDowenload And ready and not play";
constexpr const char* kTrackFinished = "Curretn Track Finished";
constexpr const char* kStaleDownload = "Dropped a download of an earlier track: ";
constexpr const char* kDownloadFailed = "[audio] the download brought no sound to play: ";
constexpr const char* kSkippedStep = "[audio] AddToPlayList passed over ";

void SetShown(pt::Button* button, const char* member, bool shown) {
    pt::Ref(button, member).GetObject().SetActive(shown);
}

// A step of AddToPlayList that failed and was passed over.
void LogSkippedStep(const std::string& step, const std::exception& e) {
    pt::Log::Write(std::string(kSkippedStep) + step + ": " + e.what());
}

// Appends every entry to the list `list()` returns; entries whose append
// fails are skipped, and logged as one line.
template <typename List>
void AppendEach(const std::vector<std::string>& entries, List list, const char* name) {
    // Only the first failure's reason is kept. Twelve entries handed over before Start fail one by
    // one, yet give a single line that says "12 entries".
    std::size_t skipped = 0;
    std::string reason;
    for (const auto& entry : entries) {
        try {
            // The list is fetched inside the try, once per entry, because Pathes() and Names()
            // themselves throw while the lists do not exist.
            list().push_back(entry);
        } catch (const std::exception& e) {
            if (skipped++ == 0) reason = e.what();
        }
    }
    if (skipped > 0)
        pt::Log::Write(std::string(kSkippedStep) + std::to_string(skipped) + " entries of " + name +
                       ": " + reason);
}

}  // namespace

// ------------------------------------------------------------------ hooks

void AudioPlayer::Start() {
    // The source and both lists come first: the listeners and JustTest below reach them through
    // Stop, PLay and AddToPlayList.
    auidoSource = GetObject().AddComponent<pt::AudioSource>();
    PlayListPathes.emplace();
    PlayListNames.emplace();
    isWatingForDowenload = false;
    CurrenSoundID = 0;
    playingPosition = 0;
    HideLoadingSign();
    AddListener();
    if (TestSound) JustTest();
    TryToHideGui();
}

void AudioPlayer::Update() {
    // Done before the rest, as it may start the source or take its clip away, and the checks below
    // should see the result in the same frame.
    if (clipArriving_) TakeArrivedClip();
    pt::AudioSource& source = pt::Use(*this, &AudioPlayer::auidoSource);
    if (isWatingForDowenload) {
        pt::AudioClipPtr clip = source.Clip();
        if (clip && clip->LoadState() == pt::AudioLoadState::Failed) {
            // Nothing will come: say which download and why, and stop waiting.
            pt::Log::Write(kDownloadFailed + clip->Name() + ": " + clip->Error());
            HideLoadingSign();
            // Either outcome clears the flag, so a download is reported or started once.
            isWatingForDowenload = false;
        } else if (clip && clip->IsReadyToPlay() && !source.IsPlaying()) {
            pt::Log::Write(kDownloadReady);
            PLay();
            HideLoadingSign();
            isWatingForDowenload = false;
        }
    }
    if (source.IsPlaying()) {
        UpdateSliderValue();
        // Single precision on purpose: a track counts as finished a tenth
        // early, and for some lengths the sum lands just above a tenth.
        const float threshold = FloorToTens(pt::Ref(source.Clip().get(), "clip").Length()) + -0.1f;
        // Both sides are cut to tenths. A clip of 5.04 seconds gives 5.0 and a threshold of 4.9,
        // so a position of 4.93, cut to 4.9, counts as finished. The margin lets the end be
        // noticed while the source is still playing, since this check is skipped once it stops.
        if (FloorToTens(source.Time()) >= threshold) OnCurrentSoundFinish();
    }
}

// ------------------------------------------------------------------ playlist

std::vector<std::string>& AudioPlayer::Pathes() {
    if (!PlayListPathes)
        throw std::logic_error("the playlist does not exist before the start hook");
    // A reference to the player's own list, so callers change it in place; StartPlaingNewSong
    // stores a completed web address this way.
    return *PlayListPathes;
}

std::vector<std::string>& AudioPlayer::Names() {
    if (!PlayListNames) throw std::logic_error("the playlist does not exist before the start hook");
    return *PlayListNames;
}

void AudioPlayer::AddToPlayList(const std::vector<std::string>& PathesStrArr,
                                const std::vector<std::string>& NamesStrArr, bool IsAutoPaling) {
    // Each step but the toggle goes on past its failure, as a playlist handed
    // over before the start hook is simply lost; the failure is logged, once
    // per step, so the loss shows.
    try {
        ClearPlayList();
    } catch (const std::exception& e) {
        LogSkippedStep("ClearPlayList", e);
    }
    pt::Use(*this, &AudioPlayer::IsAutoPlay).SetIsOn(IsAutoPaling);
    AppendEach(
        PathesStrArr, [this]() -> auto& { return Pathes(); }, "PlayListPathes");
    AppendEach(
        NamesStrArr, [this]() -> auto& { return Names(); }, "PlayListNames");
    try {
        pt::Log::Write(kTotalSongs + std::to_string(Pathes().size()));
    } catch (const std::exception& e) {
        LogSkippedStep("the playlist's length", e);
    }
}

void AudioPlayer::StartPlayList() {
    // Begins at CurrenSoundID, which is 0 after AddToPlayList has cleared the old list.
    StartTask(StartPlaingNewSong());
}

void AudioPlayer::ClearPlayList() {
    // Stop needs the audio source, so before Start the call ends here, with neither list touched.
    Stop();
    Pathes().clear();
    Names().clear();
    CurrenSoundID = 0;
    isWatingForDowenload = false;
    playingPosition = 0;
    HideLoadingSign();
    DropWaitingDownloads();
}

void AudioPlayer::DropWaitingDownloads() {
    // Makes waiting tasks stale. A task that took ticket 5 finds 6 here when it resumes, and
    // leaves without touching the source.
    ++loadTicket_;
    clipArriving_ = false;
    playOnArrival_ = false;
    // Nobody will take its clip any more; free the worker instead of waiting out the time-out.
    if (www && !www->IsDone()) www->Abort();
}

void AudioPlayer::JustTest() {
    CurrenSoundID = 0;
    // Paths and names are matched by index and need not be equally many. With twelve paths and
    // four names, the tracks from index 4 on have no name, and setSoundLabe leaves the label as it
    // was.
    AddToPlayList(
        {"sounds/JustTestSound/Wor001", "sounds/JustTestSound/Lname1",
         "sounds/JustTestSound/Wor002", "sounds/JustTestSound/Sname1",
         "sounds/JustTestSound/Wor003", "sounds/JustTestSound/Typ001",
         "sounds/JustTestSound/Wor004", "sounds/JustTestSound/1", "sounds/JustTestSound/0",
         "sounds/JustTestSound/1", "sounds/JustTestSound/0", testWebSoundAddress},
        {"Ha2", "waw", "ya2", "WebSound"}, true);
    StartTask(StartPlaingNewSong());
}

// ------------------------------------------------------------------ transport

void AudioPlayer::PLay() {
    pt::AudioSource& source = pt::Use(*this, &AudioPlayer::auidoSource);
    // The slider's handler calls PLay on each value change, also on those Update causes during
    // playback; this return makes such calls harmless.
    if (source.IsPlaying()) return;
    source.Play();
    // If the local clip is still loading, the wish to play is remembered and TakeArrivedClip calls
    // PLay again. The buttons already show the playing state meanwhile.
    playOnArrival_ = clipArriving_;
    SetShown(PlayBTN, "PlayBTN", false);
    SetShown(PauseBTN, "PauseBTN", true);
}

void AudioPlayer::Pause() {
    pt::AudioSource& source = pt::Use(*this, &AudioPlayer::auidoSource);
    // A clip still arriving counts as playing: it must not start after a pause.
    if (!source.IsPlaying() && !playOnArrival_) return;
    pt::Log::Write(kPauseSound + pt::ShortestFloatText(playingPosition));
    // Taken before StopingCase stops the source, so that continuePlaing can seek back to it.
    playingPosition = source.Time();
    StopingCase();
}

void AudioPlayer::Stop() {
    pt::Log::Write(kStopSound + pt::ShortestFloatText(playingPosition));
    playingPosition = 0;
    // Must precede UpdateSliderValue, which copies the source's time to the slider and to
    // playingPosition.
    pt::Use(*this, &AudioPlayer::auidoSource).SetTime(0);
    UpdateSliderValue();
    HideLoadingSign();
    // Last on purpose: moving the slider back to 0 can raise its handler, which calls PLay on a
    // stopped source. Stopping afterwards undoes that.
    StopingCase();
}

// The part Pause and Stop share. It leaves playingPosition alone, which is what separates a pause
// from a stop.
void AudioPlayer::StopingCase() {
    pt::Use(*this, &AudioPlayer::auidoSource).Stop();
    // Withdraws a pending start, so a clip that finishes loading later stays silent.
    playOnArrival_ = false;
    SetShown(PlayBTN, "PlayBTN", true);
    SetShown(PauseBTN, "PauseBTN", false);
}

void AudioPlayer::continuePlaing() {
    pt::Use(*this, &AudioPlayer::auidoSource).SetTime(playingPosition);
    PLay();
    pt::Log::Write(kContinue + pt::ShortestFloatText(playingPosition));
}

void AudioPlayer::Repaly() {
    Stop();
    PLay();
}

void AudioPlayer::nextSound() {
    // The size becomes an int before 1 is taken off, so an empty list gives -1 instead of a huge
    // unsigned number. With three entries the index moves on from 0 and 1 but not from 2.
    if (CurrenSoundID < static_cast<int>(Pathes().size()) - 1) {
        // Resets position, slider and buttons before the index names another track; the new task
        // then loads that one.
        Stop();
        ++CurrenSoundID;
        StartTask(StartPlaingNewSong());
    }
}

void AudioPlayer::PrevSound() {
    if (CurrenSoundID > 0) {
        Stop();
        --CurrenSoundID;
        StartTask(StartPlaingNewSong());
    }
}

// Can be reached on several frames near the end of one track, as long as the source keeps playing.
void AudioPlayer::OnCurrentSoundFinish() {
    pt::Log::Write(kTrackFinished);
    if (pt::Use(*this, &AudioPlayer::IsAutoPlay).IsOn()) nextSound();
}

// ------------------------------------------------------------------ slider

void AudioPlayer::setUpSlider() {
    try {
        pt::AudioClipPtr clip = pt::Use(*this, &AudioPlayer::auidoSource).Clip();
        // The range is set before the position below is written, so the slider already measures
        // the new track. Without a clip the old range stays and a line is logged.
        pt::Use(*this, &AudioPlayer::TimeSlider).maxValue = pt::Ref(clip.get(), "clip").Length();
    } catch (const std::exception&) {
        pt::Log::Write(kNoSlider);
    }
    UpdateSliderValue();
}

void AudioPlayer::UpdateSliderValue() {
    const float position = pt::Use(*this, &AudioPlayer::auidoSource).Time();
    // Raises the value-changed handler too; while playing it seeks to where the source already is.
    pt::Use(*this, &AudioPlayer::TimeSlider).SetValue(position);
    // Written after SetValue, whose handler sets it from the slider; the time read from the source
    // has the last word.
    playingPosition = position;
}

void AudioPlayer::GetValueFronSlider() {
    const float value = pt::Use(*this, &AudioPlayer::TimeSlider).Value();
    pt::Use(*this, &AudioPlayer::auidoSource).SetTime(value);
    playingPosition = value;
}

// Seeks first and plays second, so a paused track resumes from the chosen place.
void AudioPlayer::OnRelease_Slider() {
    GetValueFronSlider();
    PLay();
}

// ------------------------------------------------------------------ controls

void AudioPlayer::AddListener() {
    // The handlers capture this, so the buttons and the slider must not raise events once the
    // player is destroyed.
    pt::Use(*this, &AudioPlayer::PrevBTN).onClick.Add("AudioPlayer.PrevSound", [this] {
        PrevSound();
    });
    pt::Use(*this, &AudioPlayer::PlayBTN).onClick.Add("AudioPlayer.PLay", [this] { PLay(); });
    pt::Use(*this, &AudioPlayer::PauseBTN).onClick.Add("AudioPlayer.Pause", [this] { Pause(); });
    pt::Use(*this, &AudioPlayer::StopBTN).onClick.Add("AudioPlayer.Stop", [this] { Stop(); });
    pt::Use(*this, &AudioPlayer::ReapetBTN).onClick.Add("AudioPlayer.Repaly", [this] {
        Stop();
        PLay();
    });
    pt::Use(*this, &AudioPlayer::NextBTN).onClick.Add("AudioPlayer.nextSound", [this] {
        nextSound();
    });
    // The value passed along is ignored: the slider's own value is read.
    pt::Use(*this, &AudioPlayer::TimeSlider)
        .onValueChanged.Add("AudioPlayer.OnRelease_Slider", [this](float) {
            GetValueFronSlider();
            PLay();
        });
}

void AudioPlayer::TryToHideGui() {
    pt::Use(*this, &AudioPlayer::ContorllerCopntainer).SetActive(ShowGuiBoutton);
    // The title panel is optional and may be unset, unlike the container above.
    if (TitlePanel) TitlePanel->SetActive(ShowGuiBoutton);
}

void AudioPlayer::ShowLoadingSign() {
    pt::Use(*this, &AudioPlayer::LoadingSign).GetObject().SetActive(true);
}

void AudioPlayer::HideLoadingSign() {
    pt::Use(*this, &AudioPlayer::LoadingSign).GetObject().SetActive(false);
}

void AudioPlayer::setSoundLabe() {
    try {
        // at() throws for a track without a name, which ends in the log line below.
        pt::Use(*this, &AudioPlayer::SoundNameLable).text =
            Names().at(static_cast<size_t>(CurrenSoundID));
    } catch (const std::exception&) {
        pt::Log::Write(kNoSoundName);
    }
}

// ------------------------------------------------------------------ loading

bool AudioPlayer::IfStringIsURL(const std::string& str) {
    return ptable::IfStringIsURL(str);
}

std::string AudioPlayer::addHttpIfNotFound(const std::string& str) {
    return ptable::addHttpIfNotFound(str);
}

float AudioPlayer::FloorToTens(float value) {
    // Rounds down to tenths: 4.97 becomes 49.7, then 49, then 4.9.
    return std::floor(value * 10.0f) / 10.0f;
}

pt::Task AudioPlayer::StartPlaingNewSong() {
    // A new load makes any task still waiting for a download stale.
    DropWaitingDownloads();
    // Copied after DropWaitingDownloads has raised it; an earlier copy would be stale at once.
    const std::uint64_t ticket = loadTicket_;
    try {
        const int last = static_cast<int>(Pathes().size()) - 1;
        // The ends of the list disable their button. With a single entry, index 0 is both first
        // and last, so both are disabled.
        pt::Use(*this, &AudioPlayer::NextBTN).interactable = CurrenSoundID != last;
        pt::Use(*this, &AudioPlayer::PrevBTN).interactable = CurrenSoundID != 0;
    } catch (const std::exception&) {
        pt::Log::Write(kCantStart);
        co_return;
    }
    // An empty list ends here, before anything is indexed.
    if (CurrenSoundID < 0 || CurrenSoundID >= static_cast<int>(Pathes().size())) co_return;
    // A copy, since the list can be cleared while the task waits for a download and the address is
    // still logged afterwards.
    std::string entry = Pathes()[static_cast<size_t>(CurrenSoundID)];

    if (IfStringIsURL(entry)) {
        pt::Log::Write(kWebPath + entry);
        if (AddHttpToWebPath) {
            entry = addHttpIfNotFound(entry);
            // Stored back, so a later visit to this track and the dump both see the completed
            // address.
            Pathes()[static_cast<size_t>(CurrenSoundID)] = entry;
            pt::Log::Write(kAddedHttp);
        }
        www = pt::WebRequest::Get(entry);
        // A named awaiter: GCC 12 destroys a temporary with a non-trivial
        // destructor inside a co_await operand twice (here a captured pointer).
        pt::WaitUntil downloaded([request = www] { return request->IsDone(); });
        co_await downloaded;
        // Has to come before any use of www, which may by now belong to another track's request.
        // The wait above holds its own pointer and is not affected by that.
        if (ticket != loadTicket_) {
            // The track changed or the playlist was cleared meanwhile.
            pt::Log::Write(kStaleDownload + entry);
            co_return;
        }
        const std::string error = www->Error();
        pt::Log::Write(error.empty() ? kWebNoError + error : kWebNotFound + error);
        pt::Use(*this, &AudioPlayer::auidoSource).SetClip(pt::AudioClipFromDownload(*www));
        // Playback is left to Update, which looks at the clip's load state each frame and either
        // starts it or reports the failure.
        isWatingForDowenload = true;
        ShowLoadingSign();
        setUpSlider();
        setSoundLabe();
    } else {
        pt::Log::Write(kLocalFile);
        // A resource of another kind throws here, before the source's clip changes.
        CurrentAudioclip = pt::LoadAudioClip(entry);
        pt::Use(*this, &AudioPlayer::auidoSource).SetClip(CurrentAudioclip);
        isWatingForDowenload = false;
        // Set before PLay, which copies this flag into playOnArrival_; set later, a clip still
        // loading would not be started on arrival.
        clipArriving_ =
            CurrentAudioclip && CurrentAudioclip->LoadState() == pt::AudioLoadState::Loading;
        PLay();
        // For a clip still loading this is provisional; TakeArrivedClip sets the slider up again.
        setUpSlider();
        setSoundLabe();
    }
}

void AudioPlayer::TakeArrivedClip() {
    pt::AudioSource& source = pt::Use(*this, &AudioPlayer::auidoSource);
    const pt::AudioClipPtr clip = source.Clip();
    if (!clip || clip != CurrentAudioclip) {
        // The source now holds another clip or none, so this arrival no longer matters and the
        // pending start is dropped with it.
        clipArriving_ = playOnArrival_ = false;
        return;
    }
    if (clip->LoadState() == pt::AudioLoadState::Loading) return;
    // Cleared before PLay below, which would otherwise note the start as still pending.
    clipArriving_ = false;
    if (clip->LoadState() == pt::AudioLoadState::Failed) {
        // Then it is as a clip that was never there: nothing to play or measure.
        pt::Log::Write(kDownloadFailed + clip->Name() + ": " + clip->Error());
        playOnArrival_ = false;
        CurrentAudioclip = nullptr;
        // Leaves the source empty, so setUpSlider below finds no length and logs that.
        source.SetClip(nullptr);
    } else if (playOnArrival_) {
        PLay();
    }
    // Runs whether or not the sound was to start, so a track paused while loading also gets its
    // real length.
    setUpSlider();
}

// ------------------------------------------------------------------ dump

void AudioPlayer::Describe(nlohmann::json& out) const {
    pt::WriteFields(*this, out);
    // These members are added by hand. Null marks what does not exist yet: the lists are null
    // before Start and empty arrays right after it.
    out["CurrentAudioclip"] =
        CurrentAudioclip ? nlohmann::json(CurrentAudioclip->Name()) : nlohmann::json(nullptr);
    out["PlayListPathes"] =
        PlayListPathes ? nlohmann::json(*PlayListPathes) : nlohmann::json(nullptr);
    out["PlayListNames"] = PlayListNames ? nlohmann::json(*PlayListNames) : nlohmann::json(nullptr);
    if (www) {
        nlohmann::json download = nlohmann::json::object();
        download["url"] = www->Url();
        download["isDone"] = www->IsDone();
        download["error"] = www->Error();
        out["www"] = std::move(download);
    } else {
        out["www"] = nullptr;
    }
}
