#include "platform/audio/AudioFile.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

namespace pt {

namespace {

constexpr sf_count_t kReadChunkFrames = 16384;

// libsndfile's virtual I/O over bytes already in memory (downloads).
struct MemoryFile {
    const char* data;
    sf_count_t size;
    sf_count_t pos = 0;
};

sf_count_t MemLength(void* user) {
    return static_cast<MemoryFile*>(user)->size;
}
sf_count_t MemSeek(sf_count_t offset, int whence, void* user) {
    auto* m = static_cast<MemoryFile*>(user);
    sf_count_t base = whence == SEEK_CUR ? m->pos : whence == SEEK_END ? m->size : 0;
    m->pos = std::clamp<sf_count_t>(base + offset, 0, m->size);
    return m->pos;
}
sf_count_t MemRead(void* ptr, sf_count_t count, void* user) {
    auto* m = static_cast<MemoryFile*>(user);
    sf_count_t n = std::clamp<sf_count_t>(count, 0, m->size - m->pos);
    if (n > 0) std::memcpy(ptr, m->data + m->pos, static_cast<size_t>(n));
    m->pos += n;
    return n;
}
sf_count_t MemWrite(const void*, sf_count_t, void*) {
    return 0;
}
sf_count_t MemTell(void* user) {
    return static_cast<MemoryFile*>(user)->pos;
}

// Reads to the end rather than trusting info.frames: for MP3 it is an estimate.
bool ReadAll(SNDFILE* file, const SF_INFO& info, AudioData& out, std::string& error) {
    if (info.channels <= 0 || info.samplerate <= 0) {
        error = "the sound has no channels or no sample rate";
        return false;
    }
    out.channels = info.channels;
    out.sampleRate = info.samplerate;
    out.samples.clear();
    if (info.frames > 0) out.samples.reserve(static_cast<size_t>(info.frames * info.channels));
    std::vector<float> chunk(static_cast<size_t>(kReadChunkFrames * info.channels));
    for (;;) {
        sf_count_t got = sf_readf_float(file, chunk.data(), kReadChunkFrames);
        if (got <= 0) break;
        out.samples.insert(out.samples.end(), chunk.begin(),
                           chunk.begin() + static_cast<std::ptrdiff_t>(got * info.channels));
    }
    if (sf_error(file) != SF_ERR_NO_ERROR) {
        error = sf_strerror(file);
        return false;
    }
    return true;
}

int SndfileFormat(AudioFileFormat format) {
    switch (format) {
        case AudioFileFormat::Wav16:
            return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        case AudioFileFormat::OggVorbis:
            return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
        case AudioFileFormat::Mp3:
            return SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    }
    return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
}

}  // namespace

bool DecodeAudioFile(const std::string& path, AudioData& out, std::string& error) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        error = std::string(sf_strerror(nullptr)) + " (" + path + ")";
        return false;
    }
    bool ok = ReadAll(file, info, out, error);
    if (int rc = sf_close(file); rc != 0 && ok) {
        error = sf_error_number(rc);
        ok = false;
    }
    return ok;
}

bool DecodeAudioBytes(std::string_view bytes, AudioData& out, std::string& error) {
    if (bytes.empty()) {
        error = "no data to decode";
        return false;
    }
    MemoryFile mem{bytes.data(), static_cast<sf_count_t>(bytes.size())};
    SF_VIRTUAL_IO io{MemLength, MemSeek, MemRead, MemWrite, MemTell};
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &mem);
    if (!file) {
        error = sf_strerror(nullptr);
        return false;
    }
    bool ok = ReadAll(file, info, out, error);
    if (int rc = sf_close(file); rc != 0 && ok) {
        error = sf_error_number(rc);
        ok = false;
    }
    return ok;
}

bool ProbeAudioBytes(std::string_view bytes, double& seconds, std::string& error) {
    if (bytes.empty()) {
        error = "no data to decode";
        return false;
    }
    MemoryFile mem{bytes.data(), static_cast<sf_count_t>(bytes.size())};
    SF_VIRTUAL_IO io{MemLength, MemSeek, MemRead, MemWrite, MemTell};
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &mem);
    if (!file) {
        error = sf_strerror(nullptr);
        return false;
    }
    seconds = info.samplerate > 0 && info.frames > 0
                  ? static_cast<double>(info.frames) / info.samplerate
                  : 0.0;
    if (int rc = sf_close(file); rc != 0) {
        error = sf_error_number(rc);
        return false;
    }
    return true;
}

struct AudioFileWriter::Impl {
    SNDFILE* file = nullptr;
    int channels = 0;
};

AudioFileWriter::AudioFileWriter() : impl_(std::make_unique<Impl>()) {}

AudioFileWriter::~AudioFileWriter() {
    Close();
}

bool AudioFileWriter::Open(const std::string& path, AudioFileFormat format, int channels,
                           int sampleRate, std::string& error) {
    Close();
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = sampleRate;
    info.format = SndfileFormat(format);
    if (!sf_format_check(&info)) {
        error = "libsndfile cannot write this format with " + std::to_string(channels) +
                " channels at " + std::to_string(sampleRate) + " Hz";
        return false;
    }
    impl_->file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!impl_->file) {
        error = std::string(sf_strerror(nullptr)) + " (" + path + ")";
        return false;
    }
    // Recordings and test clips are full-scale floats: clip instead of wrapping.
    sf_command(impl_->file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    impl_->channels = channels;
    return true;
}

bool AudioFileWriter::IsOpen() const {
    return impl_->file != nullptr;
}

bool AudioFileWriter::Write(const float* samples, long long frames, std::string& error) {
    if (!impl_->file) {
        error = "the file is not open";
        return false;
    }
    sf_count_t wrote = sf_writef_float(impl_->file, samples, frames);
    if (wrote != frames) {
        error = sf_strerror(impl_->file);
        Close();
        return false;
    }
    return true;
}

bool AudioFileWriter::Close() {
    if (!impl_->file) return true;
    int rc = sf_close(impl_->file);
    impl_->file = nullptr;
    return rc == 0;
}

bool WriteAudioFile(const std::string& path, AudioFileFormat format, const AudioData& data,
                    std::string& error) {
    AudioFileWriter writer;
    if (!writer.Open(path, format, data.channels, data.sampleRate, error)) return false;
    if (!writer.Write(data.samples.data(), data.Frames(), error)) return false;
    if (!writer.Close()) {
        error = "could not finish writing " + path;
        return false;
    }
    return true;
}

}  // namespace pt
