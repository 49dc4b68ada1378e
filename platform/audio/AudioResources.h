// Audio clips from the resource folder and from web downloads.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/audio/AudioClip.h"

namespace pt {

class WebRequest;

// A resource at the asked path that cannot be loaded as a sound.
class AudioLoadError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The clip at a resource path without extension ("sounds/0/Words/Wor001"),
// trying ".ogg", ".wav" and ".mp3"; ready to play at once (a long clip
// decodes its rest in the background, see AudioClip::FromFile). Null when nothing is at
// that path; throws AudioLoadError when something else is (a picture, a text,
// a damaged sound file). A clip that is not on the device yet but that the
// host can fetch (a browser page's server) comes back Loading at once, and
// turns Loaded, or Failed, once its file has arrived and been decoded: the
// frames never wait for the network.
AudioClipPtr LoadAudioClip(const std::string& resourcePath);

// The clip of a finished download, named by its address. Its bytes are
// decoded on a worker thread and the clip is not ready until then; a failed
// or unfinished download gives a clip that never becomes ready.
AudioClipPtr AudioClipFromDownload(const WebRequest& request);

}  // namespace pt
