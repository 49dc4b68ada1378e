// The narration of the current element: AtomChanger's half of the player.

#include "platform/core/Fields.h"
// Arabic (and English or French with Robot_Sound off) is assembled from short
// clips; English and French with Robot_Sound on play one English clip.
#include <exception>

#include "app/atom/AtomChanger.h"
#include "app/atom/ElementTables.h"
#include "app/narration/AudioPlayer.h"
#include "app/narration/NumberClips.h"
#include "app/shell/Languages.h"
#include "app/shell/StartPtableApp.h"
#include "platform/core/Log.h"

namespace {

constexpr const char* kEnglishSound = "English Sound";
constexpr const char* kSoundFilePath = "SoundFilePath:";
constexpr const char* kWithName = "With name:";
constexpr const char* kSoundPath = "Sound Path: ";
constexpr const char* kCantPause = "Can't: MAudioPlayer.Pause()";
constexpr const char* kCantClear = "Can't: MAudioPlayer.ClearPlayList()";
// The languages that the table marks borrow the English single-clip narration.
constexpr const char* kSingleClipFolder = "/1/";
constexpr size_t kSoundRowLength = 12;

}  // namespace

void AtomChanger::RebiuldPlayList() {
    const int L = pt::Use(*this, &AtomChanger::startPtableApp).currentLangID;
    tryAbortOldSound();
    std::vector<std::string> paths;
    std::vector<std::string> names;
    // An index that names no language counts as one of those: its element
    // name does not exist to build the clip list from.
    const ptable::Language* language = ptable::FindLanguage(L);
    if ((!language || language->singleClip) && Robot_Sound) {
        const std::string path =
            soundFolderName + kSingleClipFolder + std::to_string(CurrentAtomID + 1);
        pt::Log::Write(kEnglishSound);
        pt::Log::Write(kSoundFilePath + path);
        paths = {path};
        // The single clip's track name is its path, not the element's name.
        names = {path};
    } else {
        paths = GenerateArabicSoundList();
        const std::string& name = ElementsNames.at(static_cast<size_t>(CurrentAtomID))
                                      .at(static_cast<size_t>(ptable::NameColumn(L)));
        names = {name};
        pt::Log::Write(kWithName + name);
    }
    AudioPlayer& player = pt::Use(*this, &AtomChanger::MAudioPlayer);
    player.AddToPlayList(paths, names, true);
    player.StartPlayList();
}

void AtomChanger::tryAbortOldSound() {
    // Each call on its own: a player that has not started yet fails both,
    // and the rebuild goes on regardless.
    try {
        pt::Use(*this, &AtomChanger::MAudioPlayer).Pause();
    } catch (const std::exception&) {
        pt::Log::Write(kCantPause);
    }
    try {
        pt::Use(*this, &AtomChanger::MAudioPlayer).ClearPlayList();
    } catch (const std::exception&) {
        pt::Log::Write(kCantClear);
    }
}

std::vector<std::string> AtomChanger::GenerateArabicSoundList() {
    const int L = pt::Use(*this, &AtomChanger::startPtableApp).currentLangID;
    pt::Log::Write(kSoundPath + soundFolderName + "/" + std::to_string(L) + "/" +
                   std::to_string(CurrentAtomID));
    const std::string prefix = soundFolderName + "/" + std::to_string(L) + "/";
    const std::string n = std::to_string(CurrentAtomID + 1);
    std::vector<std::string> R(kSoundRowLength);
    Copy1Dim(ArabicTextForSound, R, CurrentAtomID);

    std::vector<std::string> list;
    auto numbers = [&](const std::string& value) {
        for (auto& clip : generateNumber(value, prefix)) list.push_back(std::move(clip));
    };
    list.push_back(prefix + "Words/Wor001");
    list.push_back(prefix + "longName/Lname" + n);
    list.push_back(prefix + "Words/Wor002");
    list.push_back(prefix + "shortName/Sname" + n);
    list.push_back(prefix + "Words/Wor003");
    list.push_back(prefix + "Types/" + R[0]);
    list.push_back(prefix + "Words/Wor004");
    numbers(R[1]);  // atomic weight
    list.push_back(prefix + "Words/Wor005");
    list.push_back(prefix + "Words/Wor006");
    numbers(R[2]);  // neutrons
    list.push_back(prefix + "Words/Wor007");
    numbers(R[3]);  // protons
    list.push_back(prefix + "Words/Wor008");
    numbers(R[4]);  // electrons
    list.push_back(prefix + "Words/Wor009");
    list.push_back(prefix + "Words/Wor010");
    // Shell counts go in as they stand, empty shells included.
    for (size_t shell = 5; shell < kSoundRowLength; ++shell)
        list.push_back(prefix + "Numbers/" + R[shell]);
    return list;
}

std::vector<std::string> AtomChanger::generateNumber(const std::string& str,
                                                     const std::string& PrefixPath) {
    return ptable::NumberClips(str, PrefixPath);
}
