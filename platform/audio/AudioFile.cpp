#include "platform/audio/AudioFile.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <new>
#include <optional>
#include <stdexcept>

namespace pt {

namespace {

// Samples per sf_readf_float call, whatever the channel count.
constexpr sf_count_t kReadChunkSamples = 32768;
// A compressed stream (Vorbis, MP3, ADPCM) holds more samples than bytes:
// this many per byte is well above what speech and music streams carry, so a
// header's length is believed up to here and no further.
constexpr size_t kCompressedSamplesPerByte = 32;

// ------------------------------------------------------------------ WAV guard

// libsndfile 1.2's WAV parsers trust the chunk sizes they read: a LIST chunk
// whose sizes do not add up sends sf_open into a loop that never returns. So a
// WAV is walked here first, and libsndfile only ever sees a plain RIFF/WAVE
// of our own making: its 'fmt ' chunk and its samples, both checked to be
// there. Metadata chunks (LIST, cue, smpl, bext ...) are left out: nothing
// here reads them and they are where the parser is weakest.
struct SoundBytes {
    std::string head;       // our WAV header; empty when the bytes go as they are
    std::string_view body;  // the sound's own bytes after it
    size_t Size() const { return head.size() + body.size(); }
};

uint32_t ReadU32(std::string_view b, size_t at, bool bigEndian) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        const auto byte = static_cast<unsigned char>(b[at + (bigEndian ? i : 3 - i)]);
        v = (v << 8) | byte;
    }
    return v;
}

uint64_t ReadU64(std::string_view b, size_t at) {  // RF64 is little-endian only
    return static_cast<uint64_t>(ReadU32(b, at + 4, false)) << 32 | ReadU32(b, at, false);
}

void PutU32(std::string& out, uint32_t v, bool bigEndian) {
    for (int i = 0; i < 4; ++i) {
        const int shift = bigEndian ? 24 - 8 * i : 8 * i;
        out += static_cast<char>((v >> shift) & 0xFF);
    }
}

// A chunk id for an error text: printable as it is, other bytes in hex.
std::string ChunkName(std::string_view id) {
    static const char* digits = "0123456789abcdef";
    std::string out = "'";
    for (char c : id) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F && b != '\'' && b != '\\') {
            out += c;
        } else {
            out += "\\x";
            out += digits[b >> 4];
            out += digits[b & 15];
        }
    }
    return out + "'";
}

// ID3v2 tags in front of a sound, which libsndfile steps over before it looks
// at what follows: a tag's ten bytes of header and the size they give.
size_t SkipId3Tags(std::string_view bytes) {
    size_t at = 0;
    while (bytes.size() - at >= 10 && bytes.compare(at, 3, "ID3") == 0) {
        size_t length = 0;
        for (size_t i = 6; i < 10; ++i)
            length = (length << 7) | (static_cast<unsigned char>(bytes[at + i]) & 0x7F);
        if (length + 10 >= bytes.size() - at) break;
        at += length + 10;
    }
    return at;
}

// Leaves `out` as the bytes themselves for anything but a WAV; for a WAV,
// our header and its samples, or false with `error` when its chunks do not
// fit in the bytes. The data chunk alone may run past the end: a download
// cut short, or a writer that streamed and never went back to fill in the
// size; what is there is decoded.
bool PrepareSoundBytes(std::string_view bytes, SoundBytes& out, std::string& error) {
    out = SoundBytes{{}, bytes};
    const size_t start = SkipId3Tags(bytes);
    const std::string_view file = bytes.substr(start);
    if (file.size() < 12 || file.compare(8, 4, "WAVE") != 0) return true;
    const std::string_view magic = file.substr(0, 4);
    const bool bigEndian = magic == "RIFX";
    const bool rf64 = magic == "RF64";
    if (magic != "RIFF" && !bigEndian && !rf64) return true;

    std::optional<std::string_view> fmt;
    std::optional<std::string_view> data;
    uint64_t ds64DataSize = std::numeric_limits<uint64_t>::max();
    for (size_t at = 12; file.size() - at >= 8;) {
        const std::string_view id = file.substr(at, 4);
        const uint64_t size = ReadU32(file, at + 4, bigEndian);
        const size_t body = at + 8;
        const size_t left = file.size() - body;
        if (id == "data") {
            // In RF64 the real size of a big data chunk is in the ds64 chunk.
            uint64_t length = rf64 && size == 0xFFFFFFFF ? ds64DataSize : size;
            data = file.substr(body, static_cast<size_t>(std::min<uint64_t>(length, left)));
            break;
        }
        if (size > left) {
            error = "the WAV chunk " + ChunkName(id) + " at byte " + std::to_string(start + at) +
                    " claims " + std::to_string(size) + " bytes, but only " + std::to_string(left) +
                    " follow";
            return false;
        }
        if (id == "fmt " && !fmt) fmt = file.substr(body, static_cast<size_t>(size));
        if (id == "ds64" && rf64 && size >= 16) ds64DataSize = ReadU64(file, body + 8);
        at = body + static_cast<size_t>(size) + static_cast<size_t>(size & 1);
        if (at > file.size()) break;  // the pad byte of the last chunk is missing
    }
    if (!data) {
        error = "the WAV has no data chunk";
        return false;
    }
    if (!fmt) {
        error = "the WAV has no 'fmt ' chunk before its data";
        return false;
    }

    // libsndfile does not step over a pad byte after 'fmt ', so an odd one
    // is made even with a zero that its parser skips as unused.
    const size_t fmtSize = fmt->size() + (fmt->size() & 1);
    const uint64_t riffSize = 4 + 8 + fmtSize + 8 + uint64_t{data->size()};
    if (riffSize > 0xFFFFFFFF) {
        error = "the WAV's samples are too large to decode (" + std::to_string(data->size()) +
                " bytes)";
        return false;
    }
    std::string& head = out.head;
    head = bigEndian ? "RIFX" : "RIFF";
    PutU32(head, static_cast<uint32_t>(riffSize), bigEndian);
    head += "WAVEfmt ";
    PutU32(head, static_cast<uint32_t>(fmtSize), bigEndian);
    head += *fmt;
    if (fmtSize != fmt->size()) head += '\0';
    head += "data";
    PutU32(head, static_cast<uint32_t>(data->size()), bigEndian);
    out.body = *data;
    return true;
}

// ------------------------------------------------------------------ libsndfile

// libsndfile's virtual I/O over a sound in memory, in its two parts.
struct MemoryFile {
    const SoundBytes* sound;
    sf_count_t pos = 0;
    sf_count_t Size() const { return static_cast<sf_count_t>(sound->Size()); }
};

sf_count_t MemLength(void* user) {
    return static_cast<MemoryFile*>(user)->Size();
}
sf_count_t MemSeek(sf_count_t offset, int whence, void* user) {
    auto* m = static_cast<MemoryFile*>(user);
    sf_count_t base = whence == SEEK_CUR ? m->pos : whence == SEEK_END ? m->Size() : 0;
    m->pos = std::clamp<sf_count_t>(base + offset, 0, m->Size());
    return m->pos;
}
sf_count_t MemRead(void* ptr, sf_count_t count, void* user) {
    auto* m = static_cast<MemoryFile*>(user);
    const sf_count_t n = std::clamp<sf_count_t>(count, 0, m->Size() - m->pos);
    auto* to = static_cast<char*>(ptr);
    const auto headSize = static_cast<sf_count_t>(m->sound->head.size());
    for (sf_count_t done = 0; done < n;) {
        const sf_count_t at = m->pos + done;
        const bool inHead = at < headSize;
        const char* from =
            inHead ? m->sound->head.data() + at : m->sound->body.data() + (at - headSize);
        const sf_count_t part = std::min(n - done, inHead ? headSize - at : m->Size() - at);
        std::memcpy(to + done, from, static_cast<size_t>(part));
        done += part;
    }
    m->pos += n;
    return n;
}
sf_count_t MemWrite(const void*, sf_count_t, void*) {
    return 0;
}
sf_count_t MemTell(void* user) {
    return static_cast<MemoryFile*>(user)->pos;
}

struct SndfileCloser {
    void operator()(SNDFILE* f) const { sf_close(f); }
};
using SndfilePtr = std::unique_ptr<SNDFILE, SndfileCloser>;

// Opens a sound in memory; null, with `error` set, when libsndfile cannot.
SndfilePtr OpenSound(MemoryFile& mem, SF_INFO& info, std::string& error) {
    SF_VIRTUAL_IO io{MemLength, MemSeek, MemRead, MemWrite, MemTell};
    info = SF_INFO{};
    SndfilePtr file(sf_open_virtual(&io, SFM_READ, &info, &mem));
    if (!file) error = sf_strerror(nullptr);
    return file;
}

// How many samples `byteCount` bytes of this encoding can hold.
size_t SamplesBytesCanHold(int format, size_t byteCount) {
    switch (format & SF_FORMAT_SUBMASK) {
        case SF_FORMAT_PCM_S8:
        case SF_FORMAT_PCM_U8:
        case SF_FORMAT_ULAW:
        case SF_FORMAT_ALAW:
        case SF_FORMAT_DPCM_8:
            return byteCount;
        case SF_FORMAT_PCM_16:
        case SF_FORMAT_DPCM_16:
            return byteCount / 2;
        case SF_FORMAT_PCM_24:
            return byteCount / 3;
        case SF_FORMAT_PCM_32:
        case SF_FORMAT_FLOAT:
            return byteCount / 4;
        case SF_FORMAT_DOUBLE:
            return byteCount / 8;
        default:
            return byteCount > std::numeric_limits<size_t>::max() / kCompressedSamplesPerByte
                       ? std::numeric_limits<size_t>::max()
                       : byteCount * kCompressedSamplesPerByte;
    }
}

// Reads to the end rather than trusting info.frames: for MP3 it is an
// estimate, for an Ogg stream libsndfile cannot measure it is SF_COUNT_MAX,
// and any header can claim more than the bytes hold. The header only sizes
// the first allocation, and only as far as `byteCount` bytes can back it.
bool ReadAll(SNDFILE* file, const SF_INFO& info, size_t byteCount, AudioData& out,
             std::string& error) {
    if (info.channels <= 0 || info.samplerate <= 0) {
        error = "the sound has no channels or no sample rate";
        return false;
    }
    out.channels = info.channels;
    out.sampleRate = info.samplerate;
    out.samples.clear();
    const auto channels = static_cast<sf_count_t>(info.channels);
    if (info.frames > 0 && info.frames < SF_COUNT_MAX / channels) {
        const auto claimed = static_cast<uint64_t>(info.frames * channels);
        out.samples.reserve(static_cast<size_t>(
            std::min<uint64_t>(claimed, SamplesBytesCanHold(info.format, byteCount))));
    }
    const sf_count_t chunkFrames = std::max<sf_count_t>(1, kReadChunkSamples / channels);
    std::vector<float> chunk(static_cast<size_t>(chunkFrames * channels));
    for (;;) {
        const sf_count_t got = sf_readf_float(file, chunk.data(), chunkFrames);
        if (got <= 0) break;
        out.samples.insert(out.samples.end(), chunk.begin(),
                           chunk.begin() + static_cast<std::ptrdiff_t>(got * channels));
    }
    if (sf_error(file) != SF_ERR_NO_ERROR) {
        error = sf_strerror(file);
        return false;
    }
    return true;
}

// The decode of a sound already in memory; `where` names it in errors.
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

bool ReadFileBytes(const std::string& path, std::string& bytes, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open the file (" + path + ")";
        return false;
    }
    try {
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::bad_alloc&) {
        error = "not enough memory to read the file (" + path + ")";
        return false;
    }
    if (in.bad()) {
        error = "cannot read the file (" + path + ")";
        return false;
    }
    return true;
}

}  // namespace

// A file is read whole and decoded from memory, so it passes the same WAV
// check as a download; clips are small beside their decoded samples.
bool DecodeAudioFile(const std::string& path, AudioData& out, std::string& error) {
    std::string bytes;
    if (!ReadFileBytes(path, bytes, error)) return false;
    const auto decoder = AudioStreamDecoder::OpenView(bytes, path, error);
    return decoder && decoder->ReadRest(out, error);
}

bool DecodeAudioBytes(std::string_view bytes, AudioData& out, std::string& error) {
    const auto decoder = AudioStreamDecoder::OpenView(bytes, "", error);
    return decoder && decoder->ReadRest(out, error);
}

bool ProbeAudioBytes(std::string_view bytes, double& seconds, std::string& error) {
    if (bytes.empty()) {
        error = "no data to decode";
        return false;
    }
    SoundBytes sound;
    if (!PrepareSoundBytes(bytes, sound, error)) return false;
    MemoryFile mem{&sound};
    SF_INFO info;
    SndfilePtr file = OpenSound(mem, info, error);
    if (!file) return false;
    seconds = 0;  // SF_COUNT_MAX is libsndfile's "unknown", not a length
    if (info.samplerate > 0 && info.channels > 0 && info.frames > 0 &&
        info.frames != SF_COUNT_MAX) {
        const size_t holds =
            SamplesBytesCanHold(info.format, sound.Size()) / static_cast<size_t>(info.channels);
        seconds =
            static_cast<double>(std::min<uint64_t>(static_cast<uint64_t>(info.frames), holds)) /
            info.samplerate;
    }
    if (int rc = sf_close(file.release()); rc != 0) {
        error = sf_error_number(rc);
        return false;
    }
    return true;
}

// ------------------------------------------------------------------ streaming

struct AudioStreamDecoder::Impl {
    std::shared_ptr<const std::string> owner;  // the bytes, when the decoder holds them
    std::string where;
    SoundBytes sound;  // views into the bytes
    MemoryFile mem{&sound};
    SF_INFO info{};
    SndfilePtr file;
    std::string Where(std::string why) const {
        return where.empty() ? why : why + " (" + where + ")";
    }
};

AudioStreamDecoder::AudioStreamDecoder(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
AudioStreamDecoder::~AudioStreamDecoder() = default;

std::unique_ptr<AudioStreamDecoder> AudioStreamDecoder::OpenView(std::string_view bytes,
                                                                 const std::string& where,
                                                                 std::string& error) {
    const auto fail = [&](std::string why) {
        error = where.empty() ? std::move(why) : why + " (" + where + ")";
        return nullptr;
    };
    if (bytes.empty()) return fail("no data to decode");
    try {
        auto impl = std::make_unique<Impl>();
        impl->where = where;
        std::string why;
        if (!PrepareSoundBytes(bytes, impl->sound, why)) return fail(why);
        impl->file = OpenSound(impl->mem, impl->info, why);
        if (!impl->file) return fail(why);
        if (impl->info.channels <= 0 || impl->info.samplerate <= 0)
            return fail("the sound has no channels or no sample rate");
        return std::unique_ptr<AudioStreamDecoder>(new AudioStreamDecoder(std::move(impl)));
    } catch (const std::bad_alloc&) {
        return fail("not enough memory to open the sound");
    }
}

std::unique_ptr<AudioStreamDecoder> AudioStreamDecoder::Open(
    std::shared_ptr<const std::string> bytes, const std::string& where, std::string& error) {
    auto decoder = OpenView(bytes ? std::string_view(*bytes) : std::string_view(), where, error);
    if (decoder) decoder->impl_->owner = std::move(bytes);
    return decoder;
}

std::unique_ptr<AudioStreamDecoder> AudioStreamDecoder::OpenFile(const std::string& path,
                                                                 std::string& error) {
    auto bytes = std::make_shared<std::string>();
    if (!ReadFileBytes(path, *bytes, error)) return nullptr;
    return Open(std::move(bytes), path, error);
}

int AudioStreamDecoder::Channels() const {
    return impl_->info.channels;
}

int AudioStreamDecoder::SampleRate() const {
    return impl_->info.samplerate;
}

long long AudioStreamDecoder::ExactFrames() const {
    const SF_INFO& info = impl_->info;
    if (info.frames <= 0 || info.frames == SF_COUNT_MAX) return 0;
    // An Ogg stream's count comes from its last page, a PCM one's from the
    // size of its samples; an MP3's is a guess from its bit rate.
    const int sub = info.format & SF_FORMAT_SUBMASK;
    const bool exact = (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_OGG ||
                       sub == SF_FORMAT_PCM_S8 || sub == SF_FORMAT_PCM_U8 ||
                       sub == SF_FORMAT_PCM_16 || sub == SF_FORMAT_PCM_24 ||
                       sub == SF_FORMAT_PCM_32 || sub == SF_FORMAT_FLOAT ||
                       sub == SF_FORMAT_DOUBLE || sub == SF_FORMAT_ULAW || sub == SF_FORMAT_ALAW;
    if (!exact) return 0;
    const size_t holds =
        SamplesBytesCanHold(info.format, impl_->sound.Size()) / static_cast<size_t>(info.channels);
    return static_cast<long long>(std::min<uint64_t>(static_cast<uint64_t>(info.frames), holds));
}

long long AudioStreamDecoder::Read(float* out, long long frames, std::string& error) {
    if (!impl_->file) return 0;
    if (frames <= 0) return 0;
    const sf_count_t got = sf_readf_float(impl_->file.get(), out, frames);
    if (got > 0) return got;
    if (sf_error(impl_->file.get()) != SF_ERR_NO_ERROR) {
        error = impl_->Where(sf_strerror(impl_->file.get()));
        impl_->file.reset();
        return -1;
    }
    return 0;
}

bool AudioStreamDecoder::ReadRest(AudioData& out, std::string& error) {
    if (!impl_->file) {
        error = impl_->Where("the sound is closed");
        return false;
    }
    try {
        std::string why;
        if (!ReadAll(impl_->file.get(), impl_->info, impl_->sound.Size(), out, why)) {
            error = impl_->Where(why);
            return false;
        }
        if (int rc = sf_close(impl_->file.release()); rc != 0) {
            error = impl_->Where(sf_error_number(rc));
            return false;
        }
        return true;
    } catch (const std::bad_alloc&) {
        out.samples = {};
        error = impl_->Where("not enough memory for the decoded sound");
        return false;
    } catch (const std::length_error&) {
        out.samples = {};
        error = impl_->Where("the decoded sound is too long to hold");
        return false;
    }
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
