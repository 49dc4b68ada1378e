#include "platform/audio/AudioResources.h"

#include <filesystem>
#include <system_error>

#include "platform/io/Resources.h"
#include "platform/io/WebRequest.h"

namespace pt {

namespace fs = std::filesystem;

namespace {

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

}  // namespace

AudioClipPtr LoadAudioClip(const std::string& resourcePath) {
    auto file = Resources::FindWithExtension(resourcePath, {".ogg", ".wav", ".mp3"});
    if (!file) {
        if (OtherFileAt(resourcePath))
            throw AudioLoadError("the resource '" + resourcePath + "' is not an audio clip");
        return nullptr;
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
