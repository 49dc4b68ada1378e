// AudioPlayer: plays a playlist of clips one after another, with on-screen
// controls (previous, play, pause, stop, replay, next, a position slider, an
// auto-play toggle, the track name and a loading sign). An entry is the
// resource path of a clip or a web address, downloaded when its turn comes.
// The narration builder of AtomChanger is its client: it stops and clears
// the player, hands it a new playlist with auto-play on and starts it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/io/WebRequest.h"
#include "platform/ui/Widgets.h"

class AudioPlayer : public pt::Component {
    PT_COMPONENT(AudioPlayer)
  public:
    // Start hook: adds the audio source, creates the empty playlist, wires the
    // controls, loads the test playlist when asked, shows or hides the controls.
    void Start() override;
    // Every frame: starts a downloaded clip once it is ready (and a track's
    // clip that was still arriving, see LoadAudioClip), moves the slider with
    // the sound and notices the end of the track.
    void Update() override;
    void Describe(nlohmann::json& out) const override;

    // Replaces the playlist and sets the auto-play toggle; does not start playback.
    void AddToPlayList(const std::vector<std::string>& PathesStrArr,
                       const std::vector<std::string>& NamesStrArr, bool IsAutoPaling);
    // Loads and starts the current track.
    void StartPlayList();
    // Stops and empties the playlist.
    void ClearPlayList();
    // Starts the source from the position it holds, unless it is playing.
    void PLay();
    // Records the position and stops, if playing.
    void Pause();
    // Rewinds to 0 and stops.
    void Stop();
    // Plays from the recorded position.
    void continuePlaing();
    // Restarts the current clip from 0.
    void Repaly();
    // Next track, if there is one (no wrap-around).
    void nextSound();
    // Previous track, if there is one (no wrap-around).
    void PrevSound();
    // Seeks to the slider's position and plays (for the slider's release).
    void OnRelease_Slider();

    pt::Object* ContorllerCopntainer = nullptr;
    pt::Object* TitlePanel = nullptr;  // may stay unset
    pt::Button* PrevBTN = nullptr;
    pt::Button* PlayBTN = nullptr;
    pt::Button* PauseBTN = nullptr;
    pt::Button* StopBTN = nullptr;
    pt::Button* ReapetBTN = nullptr;
    pt::Button* NextBTN = nullptr;
    pt::Slider* TimeSlider = nullptr;
    pt::RawImage* LoadingSign = nullptr;
    pt::Toggle* IsAutoPlay = nullptr;
    pt::Text* SoundNameLable = nullptr;
    bool ShowGuiBoutton = true;
    bool TestSound = true;
    bool AddHttpToWebPath = true;
    // The web entry of the test playlist: an MP3 address without a scheme.
    std::string testWebSoundAddress = "www.sounds.localhost/JustTestSound/WebSound.mp3";

  private:
    void TryToHideGui();
    void JustTest();
    void AddListener();
    void setUpSlider();
    void UpdateSliderValue();
    void GetValueFronSlider();
    void ShowLoadingSign();
    void HideLoadingSign();
    // Loads the current track: at once for a resource, after the download for a web entry.
    pt::Task StartPlaingNewSong();
    bool IfStringIsURL(const std::string& str);
    std::string addHttpIfNotFound(const std::string& str);
    void setSoundLabe();
    float FloorToTens(float value);
    void OnCurrentSoundFinish();
    void StopingCase();

    // The playlist lists exist from the start hook on; before it they throw.
    std::vector<std::string>& Pathes();
    std::vector<std::string>& Names();
    // Makes every frame task still waiting for a download stale.
    void DropWaitingDownloads();
    // Once the current track's clip has arrived: plays it if Play was asked
    // meanwhile, and gives the slider its length.
    void TakeArrivedClip();

    pt::AudioSource* auidoSource = nullptr;
    pt::AudioClipPtr CurrentAudioclip;
    std::optional<std::vector<std::string>> PlayListPathes;
    std::optional<std::vector<std::string>> PlayListNames;
    int CurrenSoundID = 0;
    pt::WebRequestPtr www;
    bool isWatingForDowenload = false;
    float playingPosition = 0;
    // The track's clip was handed over still arriving (a browser page fetches
    // it while the frames go on); Play asked meanwhile is kept for it.
    bool clipArriving_ = false;
    bool playOnArrival_ = false;

    // Bumped by every track load and by ClearPlayList; a download task whose
    // ticket is no longer current drops its clip instead of playing it under
    // the label of another track.
    std::uint64_t loadTicket_ = 0;

  public:
    // The members the scene dump shows and unset references are named by.
    static constexpr auto Fields() {
        return std::tuple{PT_FIELD(AudioPlayer, ContorllerCopntainer),
                          PT_FIELD(AudioPlayer, TitlePanel),
                          PT_FIELD(AudioPlayer, PrevBTN),
                          PT_FIELD(AudioPlayer, PlayBTN),
                          PT_FIELD(AudioPlayer, PauseBTN),
                          PT_FIELD(AudioPlayer, StopBTN),
                          PT_FIELD(AudioPlayer, ReapetBTN),
                          PT_FIELD(AudioPlayer, NextBTN),
                          PT_FIELD(AudioPlayer, TimeSlider),
                          PT_FIELD(AudioPlayer, LoadingSign),
                          PT_FIELD(AudioPlayer, IsAutoPlay),
                          PT_FIELD(AudioPlayer, SoundNameLable),
                          PT_FIELD(AudioPlayer, ShowGuiBoutton),
                          PT_FIELD(AudioPlayer, TestSound),
                          PT_FIELD(AudioPlayer, AddHttpToWebPath),
                          PT_FIELD(AudioPlayer, testWebSoundAddress),
                          PT_FIELD(AudioPlayer, auidoSource),
                          PT_FIELD(AudioPlayer, CurrenSoundID),
                          PT_FIELD(AudioPlayer, isWatingForDowenload),
                          PT_FIELD(AudioPlayer, playingPosition)};
    }
};
