#include "platform/audio/AudioResources.h"

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <system_error>

#include "platform/io/HostFiles.h"
#include "platform/io/Resources.h"
#include "platform/io/WebRequest.h"

namespace pt {

namespace fs = std::filesystem;

namespace {

constexpr std::initializer_list<const char*> kClipExtensions = {".ogg", ".wav", ".mp3"};

// Any file named like the resource, whatever its extension (or none).
bool OtherFileAt(const std::string& resourcePath) {
    if (resourcePath.find("..") != std::string::npos) return false;
    fs::path base(Resources::Resolve(resourcePath));
    std::error_code ec;
    if (fs::is_regular_file(base, ec)) return true;
    fs::path dir = base.parent_path();
    if (!fs::is_directory(dir, ec)) return false;
    const std::string stem = base.filename().string();
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (entry.is_regular_file(ec) && entry.path().stem().string() == stem) return true;
    }
    return false;
}

// Something at one of the clip's own names that is no file to read (a
// folder, a FIFO, a link that loops or leads nowhere): its path, or nothing.
std::optional<std::string> UnreadableClipAt(const std::string& resourcePath) {
    if (resourcePath.find("..") != std::string::npos) return std::nullopt;
    for (const char* ext : kClipExtensions) {
        const std::string p = Resources::Resolve(resourcePath + ext);
        std::error_code ec;
        if (fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec) return p;
    }
    return std::nullopt;
}

// A clip the host fetches while the frames go on (a browser page's server
// holds it): Loading until its file has arrived and been decoded. Null when
// the host has none to fetch.
AudioClipPtr ClipFetchedLater(const std::string& resourcePath) {
    if (resourcePath.find("..") != std::string::npos) return nullptr;
    for (const char* ext : kClipExtensions) {
        const std::string path = Resources::Resolve(resourcePath + ext);
        auto clip = std::make_shared<AudioClip>(resourcePath);
        std::weak_ptr<AudioClip> waiting = clip;
        const bool fetching = FetchMissingResourceLater(path, [waiting, path](bool fetched) {
            const AudioClipPtr c = waiting.lock();
            if (!c) return;  // nothing plays it any more
            if (fetched)
                AudioClip::DecodeArrivedFile(c, path);
            else
                c->Fail("the file could not be fetched");
        });
        if (fetching) return clip;
    }
    return nullptr;
}

}  // namespace

AudioClipPtr LoadAudioClip(const std::string& resourcePath) {
    auto file = Resources::FindOnDevice(resourcePath, kClipExtensions);
    if (!file) {
        if (AudioClipPtr later = ClipFetchedLater(resourcePath)) return later;
        // Opening it says what it is and names it.
        file = UnreadableClipAt(resourcePath);
        if (!file) {
            if (OtherFileAt(resourcePath))
                throw AudioLoadError("the resource '" + resourcePath + "' is not an audio clip");
            return nullptr;
        }
    }
    std::string error;
    AudioClipPtr clip = AudioClip::FromFile(*file, resourcePath, error);
    if (!clip)
        throw AudioLoadError("the resource '" + resourcePath +
                             "' is not a readable sound: " + error);
    return clip;
}

AudioClipPtr AudioClipFromDownload(const WebRequest& request) {
    if (!request.IsDone()) return AudioClip::Broken(request.Url(), "the download has not finished");
    std::string error = request.Error();
    if (!error.empty()) return AudioClip::Broken(request.Url(), error);
    return AudioClip::DecodeInBackground(request.Url(), request.Bytes());
}

}  // namespace pt
