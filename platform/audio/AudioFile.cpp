#include "platform/audio/AudioFile.h"

#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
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

// ------------------------------------------------------------------ bytes

// Where a sound's bytes come from: memory, or a file read a part at a time so
// that a long one is never held whole.
class ByteSource {
  public:
    virtual ~ByteSource() = default;
    virtual uint64_t Size() const = 0;
    // Up to `n` bytes at `at` into `to`: how many came (fewer only at the end
    // or on a read error).
    virtual size_t Read(uint64_t at, char* to, size_t n) const = 0;
    // Exactly `n` bytes at `at`, or false.
    bool ReadString(uint64_t at, size_t n, std::string& out) const {
        out.resize(n);
        return Read(at, out.data(), n) == n;
    }
};

class MemorySource : public ByteSource {
  public:
    explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
    uint64_t Size() const override { return bytes_.size(); }
    size_t Read(uint64_t at, char* to, size_t n) const override {
        if (at >= bytes_.size()) return 0;
        n = std::min<size_t>(n, bytes_.size() - static_cast<size_t>(at));
        std::memcpy(to, bytes_.data() + at, n);
        return n;
    }

  private:
    std::string_view bytes_;
};

class FileSource : public ByteSource {
  public:
    FileSource(int fd, uint64_t size) : fd_(fd), size_(size) {}
    ~FileSource() override { ::close(fd_); }
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;
    uint64_t Size() const override { return size_; }
    size_t Read(uint64_t at, char* to, size_t n) const override {
        size_t done = 0;
        while (done < n && at + done < size_) {
            const ssize_t got = ::pread(fd_, to + done, n - done, static_cast<off_t>(at + done));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;  // a file cut short meanwhile, or a read error
            done += static_cast<size_t>(got);
        }
        return done;
    }

  private:
    int fd_;
    uint64_t size_;
};

// Opens a regular file for reading; anything else (a folder, a FIFO, a
// device, a link that loops) is refused with what it is, before a read could
// block or run for ever.
std::unique_ptr<FileSource> OpenFileSource(const std::string& path, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open the file (" + path + "): " + std::strerror(errno);
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = "cannot read the file (" + path + "): " + std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    if (!S_ISREG(st.st_mode)) {
        const char* kind = S_ISDIR(st.st_mode)                          ? "a folder"
                           : S_ISFIFO(st.st_mode)                       ? "a FIFO"
                           : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "a device"
                           : S_ISSOCK(st.st_mode)                       ? "a socket"
                                                                        : "not a regular file";
        error = std::string("the path is ") + kind + ", not a sound file (" + path + ")";
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<FileSource>(fd, static_cast<uint64_t>(st.st_size));
}

// ------------------------------------------------------------------ WAV guard

// libsndfile 1.2's WAV parsers trust the chunk sizes they read: a LIST chunk
// whose sizes do not add up sends sf_open into a loop that never returns. So a
// WAV is walked here first, and libsndfile only ever sees a plain RIFF/WAVE
// of our own making: its 'fmt ' chunk and its samples, both checked to be
// there. Metadata chunks (LIST, cue, smpl, bext ...) are left out: nothing
// here reads them and they are where the parser is weakest.
struct SoundBytes {
    const ByteSource* source = nullptr;
    std::string head;     // our WAV header; empty when the bytes go as they are
    uint64_t bodyAt = 0;  // the sound's own bytes after it, in the source
    uint64_t bodyLength = 0;
    uint64_t Size() const { return head.size() + bodyLength; }
};

// A real 'fmt ' chunk is 16 to 40 bytes; one far larger is not a WAV's.
constexpr uint64_t kMaxFmtBytes = 4096;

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
uint64_t SkipId3Tags(const ByteSource& src) {
    uint64_t at = 0;
    std::string tag;
    while (src.Size() - at >= 10 && src.ReadString(at, 10, tag) && tag.compare(0, 3, "ID3") == 0) {
        uint64_t length = 0;
        for (size_t i = 6; i < 10; ++i)
            length = (length << 7) | (static_cast<unsigned char>(tag[i]) & 0x7F);
        if (length + 10 >= src.Size() - at) break;
        at += length + 10;
    }
    return at;
}

// Leaves `out` as the bytes themselves for anything but a WAV; for a WAV,
// our header and its samples, or false with `error` when its chunks do not
// fit in the bytes. The data chunk alone may run past the end: a download
// cut short, or a writer that streamed and never went back to fill in the
// size; what is there is decoded.
bool PrepareSoundBytes(const ByteSource& src, SoundBytes& out, std::string& error) {
    out = SoundBytes{&src, {}, 0, src.Size()};
    const uint64_t start = SkipId3Tags(src);
    const uint64_t fileSize = src.Size() - start;
    std::string riff;
    if (fileSize < 12 || !src.ReadString(start, 12, riff) || riff.compare(8, 4, "WAVE") != 0)
        return true;
    const std::string_view magic = std::string_view(riff).substr(0, 4);
    const bool bigEndian = magic == "RIFX";
    const bool rf64 = magic == "RF64";
    if (magic != "RIFF" && !bigEndian && !rf64) return true;

    std::optional<std::string> fmt;
    std::optional<uint64_t> dataAt, dataLength;
    uint64_t ds64DataSize = std::numeric_limits<uint64_t>::max();
    std::string header;
    for (uint64_t at = 12; fileSize - at >= 8;) {
        if (!src.ReadString(start + at, 8, header)) {
            error = "cannot read the WAV chunk at byte " + std::to_string(start + at);
            return false;
        }
        const std::string_view id = std::string_view(header).substr(0, 4);
        const uint64_t size = ReadU32(header, 4, bigEndian);
        const uint64_t body = at + 8;
        const uint64_t left = fileSize - body;
        if (id == "data") {
            // In RF64 the real size of a big data chunk is in the ds64 chunk.
            const uint64_t length = rf64 && size == 0xFFFFFFFF ? ds64DataSize : size;
            dataAt = start + body;
            dataLength = std::min<uint64_t>(length, left);
            break;
        }
        if (size > left) {
            error = "the WAV chunk " + ChunkName(id) + " at byte " + std::to_string(start + at) +
                    " claims " + std::to_string(size) + " bytes, but only " + std::to_string(left) +
                    " follow";
            return false;
        }
        if (id == "fmt " && !fmt) {
            if (size > kMaxFmtBytes) {
                error = "the WAV's 'fmt ' chunk is " + std::to_string(size) +
                        " bytes, far more than a format takes";
                return false;
            }
            fmt.emplace();
            if (!src.ReadString(start + body, static_cast<size_t>(size), *fmt)) {
                error = "cannot read the WAV's 'fmt ' chunk";
                return false;
            }
        }
        std::string ds64;
        if (id == "ds64" && rf64 && size >= 16 && src.ReadString(start + body, 16, ds64))
            ds64DataSize = ReadU64(ds64, 8);
        at = body + size + (size & 1);
        if (at > fileSize) break;  // the pad byte of the last chunk is missing
    }
    if (!dataAt) {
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
    const uint64_t riffSize = 4 + 8 + fmtSize + 8 + *dataLength;
    if (riffSize > 0xFFFFFFFF) {
        error =
            "the WAV's samples are too large to decode (" + std::to_string(*dataLength) + " bytes)";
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
    PutU32(head, static_cast<uint32_t>(*dataLength), bigEndian);
    out.bodyAt = *dataAt;
    out.bodyLength = *dataLength;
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
    sf_count_t done = 0;
    while (done < n) {
        const sf_count_t at = m->pos + done;
        if (at < headSize) {
            const sf_count_t part = std::min(n - done, headSize - at);
            std::memcpy(to + done, m->sound->head.data() + at, static_cast<size_t>(part));
            done += part;
            continue;
        }
        const size_t want = static_cast<size_t>(n - done);
        const size_t got = m->sound->source->Read(
            m->sound->bodyAt + static_cast<uint64_t>(at - headSize), to + done, want);
        done += static_cast<sf_count_t>(got);
        if (got < want) break;
    }
    m->pos += done;
    return done;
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

// What a sound may be to become a clip: narration is speech, mono or stereo,
// well under a minute. A sound past these is refused before it is decoded,
// or as soon as its decoding passes them when its header cannot say.
std::string OutOfBounds(const SF_INFO& info, long long knownFrames, long long estimatedFrames) {
    if (info.channels <= 0 || info.samplerate <= 0)
        return "the sound has no channels or no sample rate";
    if (info.channels > kMaxClipChannels)
        return "the sound has " + std::to_string(info.channels) +
               " channels; a clip may have at most " + std::to_string(kMaxClipChannels);
    if (info.samplerate < kMinClipSampleRate || info.samplerate > kMaxClipSampleRate)
        return "the sound's sample rate is " + std::to_string(info.samplerate) +
               " Hz; a clip's is " + std::to_string(kMinClipSampleRate) + " to " +
               std::to_string(kMaxClipSampleRate) + " Hz";
    const long long most = MaxClipFrames(info.samplerate);
    // An estimate (an MP3's, from its bit rate) is only held against a
    // sound half as long again; decoding finds out the rest.
    const long long frames = knownFrames > 0 ? knownFrames : estimatedFrames / 3 * 2;
    if (frames > most) {
        char seconds[32];
        std::snprintf(
            seconds, sizeof seconds, "%.1f",
            static_cast<double>(knownFrames > 0 ? knownFrames : estimatedFrames) / info.samplerate);
        return std::string("the sound lasts ") + (knownFrames > 0 ? "" : "about ") + seconds +
               " s; a clip may last at most " + std::to_string(static_cast<int>(kMaxClipSeconds)) +
               " s";
    }
    return "";
}

std::string TooLong() {
    return "the sound lasts longer than the " + std::to_string(static_cast<int>(kMaxClipSeconds)) +
           " s a clip may last";
}

}  // namespace

long long MaxClipFrames(int sampleRate) {
    return static_cast<long long>(kMaxClipSeconds * sampleRate);
}

// ------------------------------------------------------------------ streaming

struct AudioStreamDecoder::Impl {
    std::shared_ptr<const std::string> owner;  // the bytes, when the decoder holds them
    std::unique_ptr<ByteSource> source;
    std::string where;
    SoundBytes sound;
    MemoryFile mem{&sound};
    SF_INFO info{};
    SndfilePtr file;
    long long read = 0;       // frames handed out so far
    long long maxFrames = 0;  // the most a clip may hold at this rate
    bool pastBound = false;   // the sound went on past maxFrames
    std::string Where(std::string why) const {
        return where.empty() ? why : why + " (" + where + ")";
    }
    // Frames the header gives, as far as the bytes can back them; 0 when it
    // gives none.
    long long HeaderFrames() const {
        if (info.frames <= 0 || info.frames == SF_COUNT_MAX) return 0;
        const size_t holds = SamplesBytesCanHold(info.format, static_cast<size_t>(sound.Size())) /
                             static_cast<size_t>(info.channels);
        return static_cast<long long>(
            std::min<uint64_t>(static_cast<uint64_t>(info.frames), holds));
    }
    bool HeaderIsExact() const {
        // An Ogg stream's count comes from its last page, a PCM one's from the
        // size of its samples; an MP3's is a guess from its bit rate.
        const int sub = info.format & SF_FORMAT_SUBMASK;
        return (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_OGG || sub == SF_FORMAT_PCM_S8 ||
               sub == SF_FORMAT_PCM_U8 || sub == SF_FORMAT_PCM_16 || sub == SF_FORMAT_PCM_24 ||
               sub == SF_FORMAT_PCM_32 || sub == SF_FORMAT_FLOAT || sub == SF_FORMAT_DOUBLE ||
               sub == SF_FORMAT_ULAW || sub == SF_FORMAT_ALAW;
    }
};

AudioStreamDecoder::AudioStreamDecoder(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
AudioStreamDecoder::~AudioStreamDecoder() = default;

namespace {

std::unique_ptr<AudioStreamDecoder::Impl> OpenImpl(std::unique_ptr<ByteSource> source,
                                                   const std::string& where, std::string& error) {
    const auto fail = [&](std::string why) {
        error = where.empty() ? std::move(why) : why + " (" + where + ")";
        return nullptr;
    };
    if (!source || source->Size() == 0) return fail("no data to decode");
    try {
        auto impl = std::make_unique<AudioStreamDecoder::Impl>();
        impl->where = where;
        impl->source = std::move(source);
        std::string why;
        if (!PrepareSoundBytes(*impl->source, impl->sound, why)) return fail(why);
        impl->file = OpenSound(impl->mem, impl->info, why);
        if (!impl->file) return fail(why);
        const long long header = impl->info.channels > 0 ? impl->HeaderFrames() : 0;
        why = OutOfBounds(impl->info, impl->HeaderIsExact() ? header : 0,
                          impl->HeaderIsExact() ? 0 : header);
        if (!why.empty()) return fail(why);
        impl->maxFrames = MaxClipFrames(impl->info.samplerate);
        return impl;
    } catch (const std::bad_alloc&) {
        return fail("not enough memory to open the sound");
    }
}

}  // namespace

std::unique_ptr<AudioStreamDecoder> AudioStreamDecoder::OpenView(std::string_view bytes,
                                                                 const std::string& where,
                                                                 std::string& error) {
    auto impl = OpenImpl(std::make_unique<MemorySource>(bytes), where, error);
    if (!impl) return nullptr;
    return std::unique_ptr<AudioStreamDecoder>(new AudioStreamDecoder(std::move(impl)));
}

std::unique_ptr<AudioStreamDecoder> AudioStreamDecoder::Open(
    std::shared_ptr<const std::string> bytes, const std::string& where, std::string& error) {
    auto decoder = OpenView(bytes ? std::string_view(*bytes) : std::string_view(), where, error);
    if (decoder) decoder->impl_->owner = std::move(bytes);
    return decoder;
}

std::unique_ptr<AudioStreamDecoder> AudioStreamDecoder::OpenFile(const std::string& path,
                                                                 std::string& error) {
    std::unique_ptr<FileSource> file = OpenFileSource(path, error);
    if (!file) return nullptr;
    auto impl = OpenImpl(std::move(file), path, error);
    if (!impl) return nullptr;
    return std::unique_ptr<AudioStreamDecoder>(new AudioStreamDecoder(std::move(impl)));
}

int AudioStreamDecoder::Channels() const {
    return impl_->info.channels;
}

int AudioStreamDecoder::SampleRate() const {
    return impl_->info.samplerate;
}

long long AudioStreamDecoder::ExactFrames() const {
    return impl_->HeaderIsExact() ? impl_->HeaderFrames() : 0;
}

long long AudioStreamDecoder::EstimatedFrames() const {
    return std::min(impl_->HeaderFrames(), impl_->maxFrames);
}

long long AudioStreamDecoder::Read(float* out, long long frames, std::string& error) {
    if (impl_->pastBound) {
        error = impl_->Where(TooLong());
        impl_->file.reset();
        impl_->pastBound = false;
        return -1;
    }
    if (!impl_->file) return 0;
    if (frames <= 0) return 0;
    // One frame past the bound is asked for, to tell a sound that ends right
    // at it from one that goes on; what is within it still comes out, and
    // the next call fails.
    const long long room = impl_->maxFrames - impl_->read;
    sf_count_t got = sf_readf_float(impl_->file.get(), out, std::min(frames, room + 1));
    if (got > room) {
        impl_->pastBound = true;
        if (room == 0) return Read(out, frames, error);
        got = room;
    }
    if (got > 0) {
        impl_->read += got;
        return got;
    }
    if (sf_error(impl_->file.get()) != SF_ERR_NO_ERROR) {
        error = impl_->Where(sf_strerror(impl_->file.get()));
        impl_->file.reset();
        return -1;
    }
    return 0;
}

// Reads to the end rather than trusting the header's length: for MP3 it is an
// estimate, for an Ogg stream libsndfile cannot measure it is unknown, and any
// header can claim more than the bytes hold. The header only sizes the first
// allocation, as far as the bytes and the bounds allow.
bool AudioStreamDecoder::ReadRest(AudioData& out, std::string& error) {
    if (!impl_->file) {
        error = impl_->Where("the sound is closed");
        return false;
    }
    try {
        const int channels = impl_->info.channels;
        out.channels = channels;
        out.sampleRate = impl_->info.samplerate;
        out.samples.clear();
        const long long expected = std::min(impl_->HeaderFrames(), impl_->maxFrames);
        out.samples.reserve(static_cast<size_t>(std::max(0ll, expected - impl_->read) * channels));
        const long long chunkFrames = std::max<long long>(1, kReadChunkSamples / channels);
        std::vector<float> chunk(static_cast<size_t>(chunkFrames * channels));
        for (;;) {
            const long long got = Read(chunk.data(), chunkFrames, error);
            if (got < 0) {
                out.samples = {};
                return false;
            }
            if (got == 0) break;
            out.samples.insert(out.samples.end(), chunk.begin(),
                               chunk.begin() + static_cast<std::ptrdiff_t>(got * channels));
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

// ------------------------------------------------------------------ whole sounds

bool DecodeAudioFile(const std::string& path, AudioData& out, std::string& error) {
    const auto decoder = AudioStreamDecoder::OpenFile(path, error);
    return decoder && decoder->ReadRest(out, error);
}

bool DecodeAudioBytes(std::string_view bytes, AudioData& out, std::string& error) {
    const auto decoder = AudioStreamDecoder::OpenView(bytes, "", error);
    return decoder && decoder->ReadRest(out, error);
}

bool ProbeAudioBytes(std::string_view bytes, double& seconds, std::string& error) {
    const auto decoder = AudioStreamDecoder::OpenView(bytes, "", error);
    if (!decoder) return false;
    // An unknown length is 0, not libsndfile's SF_COUNT_MAX.
    seconds = static_cast<double>(decoder->EstimatedFrames()) / decoder->SampleRate();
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
