// Sound files through libsndfile: decoding a file or bytes in memory, and
// writing samples (recordings of the mixer, clips made by tests and tools).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/AudioClip.h"

namespace pt {

// What a decoded sound may be: narration clips are speech of well under a
// minute, mono or stereo, so at most 120 s x 48 kHz x 2 channels (46 MB of
// float samples) ever comes out of a few hundred kilobytes of download or
// file, whatever those bytes claim to be. Anything past these fails to decode.
constexpr int kMaxClipChannels = 2;
constexpr int kMinClipSampleRate = 8000;
constexpr int kMaxClipSampleRate = 48000;
constexpr double kMaxClipSeconds = 120;
long long MaxClipFrames(int sampleRate);

// Decodes WAV, OGG Vorbis, MP3 (and whatever else libsndfile reads). False,
// with `error` set, when the data is not a sound it can read, or one past the
// bounds above.
bool DecodeAudioFile(const std::string& path, AudioData& out, std::string& error);
bool DecodeAudioBytes(std::string_view bytes, AudioData& out, std::string& error);
// Reads only the header of a sound in memory: its length in seconds (for
// MP3 an estimate). False when the bytes are not a sound.
bool ProbeAudioBytes(std::string_view bytes, double& seconds, std::string& error);

// A sound opened for decoding a part at a time, so a long one can start
// playing before the rest is read. The same checks guard it as
// DecodeAudioBytes; it owns the bytes, and may move to another thread between
// calls (one thread at a time).
class AudioStreamDecoder {
  public:
    // Null, with `error` set, when the bytes are not a sound it can read.
    // `where` names the sound in errors (may be empty).
    static std::unique_ptr<AudioStreamDecoder> Open(std::shared_ptr<const std::string> bytes,
                                                    const std::string& where, std::string& error);
    // The same over bytes the caller keeps alive for as long as the decoder.
    static std::unique_ptr<AudioStreamDecoder> OpenView(std::string_view bytes,
                                                        const std::string& where,
                                                        std::string& error);
    // A file, read a part at a time as decoding needs it; only a regular
    // file is opened (a folder or FIFO fails with what it is).
    static std::unique_ptr<AudioStreamDecoder> OpenFile(const std::string& path,
                                                        std::string& error);
    ~AudioStreamDecoder();
    AudioStreamDecoder(const AudioStreamDecoder&) = delete;
    AudioStreamDecoder& operator=(const AudioStreamDecoder&) = delete;

    int Channels() const;
    int SampleRate() const;
    // The frames the header promises when its count is exact for the format
    // (not an MP3 estimate), as far as the bytes can back them; 0 otherwise.
    long long ExactFrames() const;
    // The frames the header gives, exact or estimated, within the bounds; 0
    // when it gives none.
    long long EstimatedFrames() const;
    // Up to `frames` frames into `out`: how many came, 0 at the end, or -1
    // with `error` set when the stream cannot be decoded further or runs
    // past the bounds.
    long long Read(float* out, long long frames, std::string& error);
    // Everything from here to the end, as DecodeAudioBytes does.
    bool ReadRest(AudioData& out, std::string& error);

    struct Impl;  // opaque

  private:
    explicit AudioStreamDecoder(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

enum class AudioFileFormat { Wav16, OggVorbis, Mp3 };

// Streams samples into a file; used for recording the mixer.
class AudioFileWriter {
  public:
    AudioFileWriter();
    ~AudioFileWriter();
    AudioFileWriter(const AudioFileWriter&) = delete;
    AudioFileWriter& operator=(const AudioFileWriter&) = delete;

    bool Open(const std::string& path, AudioFileFormat format, int channels, int sampleRate,
              std::string& error);
    bool IsOpen() const;
    // `frames` frames of interleaved samples; false (and the file closed) on a write error.
    bool Write(const float* samples, long long frames, std::string& error);
    // False when the file could not be finished (headers, flush).
    bool Close();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The whole of `data` into one file.
bool WriteAudioFile(const std::string& path, AudioFileFormat format, const AudioData& data,
                    std::string& error);

}  // namespace pt
