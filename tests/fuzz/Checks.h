// The properties the fuzz targets hold each input to, shared by the libFuzzer
// programs (tests/fuzz/*.cpp) and the seed replay test that runs on every
// build (tests/platform/fuzzseeds). Each check takes the raw input bytes and
// returns an empty string when all holds, or what it expected and what it got.
// A check may let an exception escape only where the checked function is
// allowed to throw; anything else escaping is a finding.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/arabic/FixMyArabic.h"
#include "app/narration/NumberClips.h"
#include "app/narration/WebPath.h"
#include "platform/arabic/ArabicShaper.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioFile.h"
#include "platform/automation/Dump.h"
#include "platform/automation/Script.h"
#include "platform/core/Device.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"

namespace ptable::fuzz {

// ---------------------------------------------------------------------------
// UTF-8, written from the well-formed byte sequences table of the Unicode
// standard, independently of the shaper's own decoder.

struct Utf8Unit {
    char32_t codePoint;  // U+FFFD for an ill-formed subsequence
    bool wellFormed;
};

// Decodes one character at `i` and advances `i`. An ill-formed subsequence
// is consumed as far as it is a valid prefix and no further, so a byte that
// cannot continue it (an ASCII line feed, a new lead byte) starts the next unit.
inline Utf8Unit NextUtf8(std::string_view s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return {b0, true};
    }
    int length = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        if (b0 == 0xE0) lo = 0xA0;  // no overlong forms
        if (b0 == 0xED) hi = 0x9F;  // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        if (b0 == 0xF0) lo = 0x90;  // no overlong forms
        if (b0 == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
    } else {
        ++i;
        return {0xFFFD, false};
    }
    char32_t cp = b0 & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
    size_t k = i + 1;
    for (int n = 1; n < length; ++n, ++k) {
        const unsigned char min = n == 1 ? lo : 0x80, max = n == 1 ? hi : 0xBF;
        if (k >= s.size() || byte(k) < min || byte(k) > max) {
            i = k;
            return {0xFFFD, false};
        }
        cp = (cp << 6) | (byte(k) & 0x3F);
    }
    i = k;
    return {cp, true};
}

inline std::vector<char32_t> DecodeUtf8(std::string_view s, bool* allWellFormed = nullptr) {
    std::vector<char32_t> out;
    bool ok = true;
    for (size_t i = 0; i < s.size();) {
        Utf8Unit u = NextUtf8(s, i);
        ok = ok && u.wellFormed;
        out.push_back(u.codePoint);
    }
    if (allWellFormed) *allWellFormed = ok;
    return out;
}

// The byte offset of the first ill-formed sequence, or npos when `s` is valid.
inline size_t FirstInvalidUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const size_t at = i;
        if (!NextUtf8(s, i).wellFormed) return at;
    }
    return std::string_view::npos;
}

inline std::string Hex(std::string_view s, size_t limit = 64) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < s.size() && i < limit; ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (i) out += ' ';
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    if (s.size() > limit) out += " ... (" + std::to_string(s.size()) + " bytes)";
    return out;
}

inline std::string CodePointName(char32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
    return buf;
}

// ---------------------------------------------------------------------------
// The Arabic shaper. The first byte picks the options (bit 0 keeps the vowel
// marks, bit 1 writes Arabic-Indic digits); the rest is the text.

inline pt::ShapeOptions ShapeOptionsFromByte(unsigned char b) {
    pt::ShapeOptions o;
    o.keepVowelMarks = (b & 1) != 0;
    o.arabicIndicDigits = (b & 2) != 0;
    return o;
}

inline std::string CheckShapeArabic(std::string_view input) {
    if (input.empty()) return "";
    const pt::ShapeOptions options = ShapeOptionsFromByte(static_cast<unsigned char>(input[0]));
    const std::string_view text = input.substr(1);
    const std::string shaped = pt::ShapeArabic(text, options);
    const std::string what = std::string(" (keepVowelMarks ") +
                             (options.keepVowelMarks ? "on" : "off") + ", arabicIndicDigits " +
                             (options.arabicIndicDigits ? "on" : "off") + ", input " + Hex(text) +
                             ", output " + Hex(shaped) + ")";

    if (size_t bad = FirstInvalidUtf8(shaped); bad != std::string_view::npos)
        return "expected valid UTF-8 output, got an ill-formed sequence at byte " +
               std::to_string(bad) + what;

    const auto lineFeeds = [](std::string_view s) { return std::count(s.begin(), s.end(), '\n'); };
    if (lineFeeds(text) != lineFeeds(shaped))
        return "expected " + std::to_string(lineFeeds(text)) + " line feeds, got " +
               std::to_string(lineFeeds(shaped)) + what;

    for (char32_t c : DecodeUtf8(shaped)) {
        // The harakat, tanween, shadda, sukun and the dagger alef are vowel
        // marks by any reading; the input cannot smuggle them past removal.
        const bool vowel = (c >= 0x064B && c <= 0x0652) || c == 0x0670;
        if (!options.keepVowelMarks && vowel)
            return "expected no vowel marks with keepVowelMarks off, got " + CodePointName(c) +
                   what;
        if (options.arabicIndicDigits && c >= U'0' && c <= U'9')
            return "expected no ASCII digits with arabicIndicDigits on, got '" +
                   std::string(1, static_cast<char>(c)) + "'" + what;
    }
    return "";
}

// ---------------------------------------------------------------------------
// FixMyArabic's letter test against a reference that decodes the text first
// and looks each character up in the 34 code points of the rule.

inline bool IsArabicReference(std::string_view text) {
    static constexpr char32_t kLetters[] = {
        0x0623, 0x0627, 0x0625, 0x0622, 0x0640, 0x0628, 0x062A, 0x062B, 0x062C,
        0x062D, 0x062E, 0x062F, 0x0630, 0x0631, 0x0632, 0x0633, 0x0634, 0x0635,
        0x0636, 0x0637, 0x0638, 0x0639, 0x063A, 0x0641, 0x0642, 0x0643, 0x0644,
        0x0645, 0x0646, 0x0647, 0x0648, 0x064A, 0x0649, 0x0621,
    };
    for (char32_t c : DecodeUtf8(text))
        if (std::find(std::begin(kLetters), std::end(kLetters), c) != std::end(kLetters))
            return true;
    return false;
}

inline std::string CheckIsArabicText(std::string_view input) {
    const bool got = FixMyArabic::IsArabicText(input);
    const bool expected = IsArabicReference(input);
    if (got == expected) return "";
    return std::string("expected IsArabicText ") + (expected ? "true" : "false") + ", got " +
           (got ? "true" : "false") + " for " + Hex(input);
}

// ---------------------------------------------------------------------------
// The automation script parser: whatever it accepts must be something the
// runner can execute without looking further, since the runner indexes the
// numbers by position and trusts the name.

inline std::string CheckParseScriptWithin(std::string_view input, const pt::ScriptLimits& limits) {
    struct Shape {
        const char* name;
        int numbers;
        bool text;
    };
    static constexpr Shape kShapes[] = {
        {"frames", 1, false},    {"wait", 1, false},      {"click", 0, true},  {"tap", 2, false},
        {"drag", 4, false},      {"pinch", 3, false},     {"twist", 3, false}, {"dump", 0, true},
        {"screenshot", 0, true}, {"expect-log", 0, true}, {"quit", 0, false},  {"key", 0, true},
        {"type", 0, true},
    };
    const std::string source(input);
    std::vector<pt::ScriptCommand> commands;
    const auto error = pt::ParseScript(source, commands, limits);
    const long lines = std::count(source.begin(), source.end(), '\n') + 1;
    if (error && (error->line < 1 || error->line > lines || error->reason.empty()))
        return "expected an error on a line from 1 to " + std::to_string(lines) +
               " with a reason, got line " + std::to_string(error->line) + " '" + error->reason +
               "' for " + Hex(input);
    if (error) {
        // A reason is shown on a terminal: nothing in it may act on one.
        for (char c : error->reason) {
            const auto b = static_cast<unsigned char>(c);
            if (b < 0x20 || b == 0x7F)
                return "expected a printable reason, got " + Hex(error->reason) + " for " +
                       Hex(input);
        }
        if (FirstInvalidUtf8(error->reason) != std::string_view::npos)
            return "expected a reason in UTF-8, got " + Hex(error->reason) + " for " + Hex(input);
        for (char32_t cp : DecodeUtf8(error->reason))
            if (cp >= 0x80 && cp <= 0x9F)
                return "expected no C1 control in the reason, got " + Hex(error->reason) + " for " +
                       Hex(input);
    }
    // Every line past the cap is refused, so no command comes from one.
    {
        size_t start = 0;
        int lineNo = 0;
        while (start <= source.size()) {
            size_t end = source.find('\n', start);
            if (end == std::string::npos) end = source.size();
            ++lineNo;
            if (end - start > limits.maxLineBytes && !(error && error->line <= lineNo))
                return "expected line " + std::to_string(lineNo) + " of " +
                       std::to_string(end - start) + " bytes to be refused" + " for " + Hex(input);
            if (end == source.size()) break;
            start = end + 1;
        }
    }
    int previous = 0;
    for (const auto& c : commands) {
        const std::string at = " (line " + std::to_string(c.line) + " of " + Hex(input) + ")";
        const Shape* shape = nullptr;
        for (const auto& s : kShapes)
            if (c.name == s.name) shape = &s;
        if (!shape) return "expected a known command name, got '" + c.name + "'" + at;
        if (c.line <= previous || c.line > lines)
            return "expected line numbers rising from 1 to " + std::to_string(lines) + ", got " +
                   std::to_string(c.line) + " after " + std::to_string(previous) + at;
        previous = c.line;
        if (static_cast<int>(c.numbers.size()) != shape->numbers)
            return "expected " + std::to_string(shape->numbers) + " number(s) for " + c.name +
                   ", got " + std::to_string(c.numbers.size()) + at;
        if (shape->text == c.text.empty())
            return std::string("expected ") + (shape->text ? "a" : "no") + " text for " + c.name +
                   ", got '" + c.text + "'" + at;
        for (double v : c.numbers)
            if (!std::isfinite(v)) return "expected finite numbers for " + c.name + at;
        if ((c.name == "frames" && !(c.numbers[0] >= 0 && c.numbers[0] <= 1e8)) ||
            (c.name == "wait" && !(c.numbers[0] >= 0 && c.numbers[0] <= 1e6)) ||
            (c.name == "pinch" && !(c.numbers[2] > 0)))
            return "expected " + c.name + " within its limits, got " +
                   std::to_string(c.numbers.back()) + at;
    }
    return "";
}

inline std::string CheckParseScript(std::string_view input) {
    return CheckParseScriptWithin(input, {});
}

// ---------------------------------------------------------------------------
// The narration's number splitter. The input is "PREFIX\0NUMBER", or just
// NUMBER with the Arabic prefix when it holds no NUL byte.

inline std::string CheckNumberClips(std::string_view input) {
    std::string prefix = "sounds/0/";
    std::string number(input);
    if (size_t nul = input.find('\0'); nul != std::string_view::npos) {
        prefix = std::string(input.substr(0, nul));
        number = std::string(input.substr(nul + 1));
    }
    const std::string what = " (prefix " + Hex(prefix) + ", number " + Hex(number) + ")";
    std::vector<std::string> clips;
    try {
        clips = ptable::NumberClips(number, prefix);
    } catch (const std::invalid_argument&) {
        pt::Log::Clear();
        return "";  // the documented answer to a part that is not digits
    }
    pt::Log::Clear();  // the splitter logs; a long run must not pile lines up
    if (clips.empty()) return "expected at least one clip, got none" + what;
    int decimalPoints = 0;
    for (const auto& clip : clips) {
        if (clip.compare(0, prefix.size(), prefix) != 0)
            return "expected every clip to begin with the prefix, got " + Hex(clip) + what;
        const std::string_view rest = std::string_view(clip).substr(prefix.size());
        if (rest == "Words/Wor011") {
            ++decimalPoints;
            continue;
        }
        const std::string_view numbers = "Numbers/";
        const std::string_view digits = rest.substr(std::min(rest.size(), numbers.size()));
        if (rest.substr(0, numbers.size()) != numbers || digits.empty() ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return "expected Numbers/<digits> or Words/Wor011 after the prefix, got " + Hex(rest) +
                   what;
    }
    const int expectedPoints = number.find('.') != std::string::npos ? 1 : 0;
    if (decimalPoints != expectedPoints)
        return "expected " + std::to_string(expectedPoints) + " decimal point clip(s), got " +
               std::to_string(decimalPoints) + what;
    return "";
}

// ---------------------------------------------------------------------------
// The player's web-path helpers on any playlist entry: an entry the player
// downloads always goes out with a scheme, one it already had is kept as it
// is, and adding the scheme twice changes nothing.

inline std::string CheckUrlHelpers(std::string_view input) {
    const std::string what = " (entry " + Hex(input) + ")";
    const auto holds = [](std::string_view s, std::string_view mark) {
        return s.find(mark) != std::string_view::npos;
    };
    const bool hadScheme = holds(input, "http://") || holds(input, "https://");
    const bool isUrl = ptable::IfStringIsURL(input);
    if (hadScheme && !isUrl) return "expected an entry with a scheme to be a URL" + what;
    if (!isUrl) {
        for (std::string_view mark : {"www.", ".com", ".net"})
            if (holds(input, mark))
                return "expected an entry holding " + std::string(mark) + " to be a URL" + what;
    }
    const std::string fixed = ptable::addHttpIfNotFound(input);
    if (hadScheme && fixed != input) return "expected an entry with a scheme unchanged" + what;
    if (!hadScheme && fixed != "http://" + std::string(input))
        return "expected http:// put in front, got " + Hex(fixed) + what;
    if (!ptable::IfStringIsURL(fixed)) return "expected the fixed entry to be a URL" + what;
    if (ptable::addHttpIfNotFound(fixed) != fixed)
        return "expected adding the scheme twice to change nothing" + what;
    return "";
}

// ---------------------------------------------------------------------------
// The audio decoder on downloaded bytes, in the steps of the download path:
// the header probe (on the main thread there), the decode (on the worker
// there) and the clip made from its result.

inline std::string CheckDecodeAudioBytes(std::string_view input) {
    const std::string what = " (input " + Hex(input, 32) + ")";
    double seconds = -1;
    std::string probeError;
    if (pt::ProbeAudioBytes(input, seconds, probeError)) {
        if (!(std::isfinite(seconds) && seconds >= 0))
            return "expected a probed length of 0 s or more, got " + std::to_string(seconds) + what;
    } else if (probeError.empty()) {
        return "expected an error text from a probe that failed" + what;
    }

    pt::AudioData data;
    std::string error;
    const bool ok = pt::DecodeAudioBytes(input, data, error);
    if (!ok) return error.empty() ? "expected an error text for bytes it cannot decode" + what : "";
    if (data.channels <= 0 || data.sampleRate <= 0)
        return "expected channels and a sample rate above 0, got " + std::to_string(data.channels) +
               " and " + std::to_string(data.sampleRate) + what;
    if (data.samples.size() % static_cast<size_t>(data.channels) != 0)
        return "expected whole frames, got " + std::to_string(data.samples.size()) +
               " samples for " + std::to_string(data.channels) + " channels" + what;
    const long long frames = data.Frames();
    const int rate = data.sampleRate, channels = data.channels;
    auto clip = pt::AudioClip::FromData("fuzz", std::move(data));
    if (frames == 0) {
        if (clip->LoadState() != pt::AudioLoadState::Failed)
            return std::string("expected an empty sound to make a failed clip, got ") +
                   pt::AudioLoadStateName(clip->LoadState()) + what;
        return "";
    }
    if (!clip->IsReadyToPlay() || clip->Frames() != frames || clip->Channels() != channels ||
        clip->SampleRate() != rate)
        return "expected a loaded clip of " + std::to_string(frames) + " frames, got " +
               pt::AudioLoadStateName(clip->LoadState()) + " with " +
               std::to_string(clip->Frames()) + what;
    const double length = static_cast<double>(frames) / rate;
    if (std::abs(clip->Length() - length) > 1e-3 + length * 1e-6)
        return "expected a length of " + std::to_string(length) + " s, got " +
               std::to_string(clip->Length()) + what;
    return "";
}

// ---------------------------------------------------------------------------
// The script reader with small limits, so the fuzzer reaches them: the input
// is the file. What is read is the whole input, and only while it fits; the
// parse of it then holds to CheckParseScript.

inline constexpr pt::ScriptLimits kFuzzScriptLimits{256, 32};

inline std::string CheckReadScript(std::string_view input) {
    const int fd = ::memfd_create("script", MFD_CLOEXEC);
    if (fd < 0) return "";  // no memfd here: nothing to check
    for (size_t done = 0; done < input.size();) {
        const ssize_t n = ::write(fd, input.data() + done, input.size() - done);
        if (n <= 0) {
            ::close(fd);
            return "";
        }
        done += static_cast<size_t>(n);
    }
    ::lseek(fd, 0, SEEK_SET);
    std::string source, error;
    const bool read =
        pt::ReadScriptFile("/proc/self/fd/" + std::to_string(fd), source, error, kFuzzScriptLimits);
    ::close(fd);
    const bool fits = input.size() <= kFuzzScriptLimits.maxBytes;
    if (read != fits)
        return std::string("expected a script of ") + std::to_string(input.size()) + " bytes " +
               (fits ? "read" : "refused") + ", got " + (read ? "read" : "refused: " + error);
    if (!read) {
        if (error.find("larger than the 256 bytes") == std::string::npos)
            return "expected the size cap as the reason, got '" + error + "'";
        return "";
    }
    if (source != input) return "expected the whole input read, got " + Hex(source);
    return CheckParseScriptWithin(source, kFuzzScriptLimits);
}

// ---------------------------------------------------------------------------
// The scene dump's text: whatever a name or a text holds, the dump is valid
// UTF-8 JSON that reads back to the same text (invalid bytes as U+FFFD), and
// holds no raw control character a viewer would act on.

inline std::string CheckDumpText(std::string_view input) {
    const std::string text(input);
    nlohmann::json dump = {{"name", text}, {"objects", {{{"path", text}, {text, 1}}}}};
    const std::string out = pt::DumpText(dump);
    const std::string what = " (input " + Hex(input) + ")";
    if (FirstInvalidUtf8(out) != std::string_view::npos)
        return "expected the dump in valid UTF-8, got " + Hex(out) + what;
    for (char c : out) {
        if (static_cast<unsigned char>(c) < 0x20 && c != '\n')
            return "expected no raw control characters, got " + Hex(out) + what;
    }
    const nlohmann::json back = nlohmann::json::parse(out, nullptr, false);
    if (back.is_discarded()) return "expected the dump to parse, got " + Hex(out) + what;
    const std::string name = back.value("name", std::string("(missing)"));
    bool valid = false;
    const std::vector<char32_t> expected = DecodeUtf8(input, &valid);
    if (valid && name != text) return "expected the text back, got " + Hex(name) + what;
    if (!valid) {
        // The replacement of each ill-formed sequence; the rest as it was.
        const std::vector<char32_t> got = DecodeUtf8(name);
        for (char32_t cp : got)
            if (cp != 0xFFFD && std::find(expected.begin(), expected.end(), cp) == expected.end())
                return "expected only the input's characters and U+FFFD, got " + Hex(name) + what;
    }
    if (back["objects"][0]["path"] != back["name"])
        return "expected every copy of the text written alike" + what;
    return "";
}

// ---------------------------------------------------------------------------
// Device paths: "DATA\0ROOT\0PATH", leading parts optional. Whatever the
// path, the result lies inside the device root (segment by segment, nothing
// climbing out), or is the path kept as it is because it lies inside the
// root or the data folder with links resolved; a relative path or an unset
// root leaves the path as it is.

inline std::string CheckMapPath(std::string_view input) {
    std::vector<std::string> parts;
    for (size_t at = 0;;) {
        const size_t nul = input.find('\0', at);
        parts.emplace_back(input.substr(at, nul == std::string_view::npos ? nul : nul - at));
        if (nul == std::string_view::npos) break;
        at = nul + 1;
    }
    if (parts.size() > 3) return "";  // a NUL inside a path
    while (parts.size() < 3) parts.insert(parts.begin(), "");
    pt::Device device;
    device.dataFolder = parts[0];
    device.deviceRoot = parts[1];
    const std::string& path = parts[2];
    const std::string what =
        " (data " + Hex(parts[0]) + ", root " + Hex(parts[1]) + ", path " + Hex(path) + ")";
    const std::string mapped = device.MapPath(path);
    if (path.empty() || path[0] != '/' || device.deviceRoot.empty()) {
        if (mapped != path) return "expected the path unchanged, got " + Hex(mapped) + what;
        return "";
    }
    // Under the root, with nothing climbing out below it: mapped, or a path
    // that was there already.
    namespace fs = std::filesystem;
    if (pt::IsInsideFolder(mapped, device.deviceRoot)) return "";
    if (mapped != path)
        return "expected a mapped path inside the device root, got " + Hex(mapped) + what;
    // Kept as it is: it must lie in the root or the data folder, links resolved.
    std::error_code ec;
    const std::string real = fs::weakly_canonical(path, ec).string();
    if (ec) return "expected a path the system cannot resolve to be mapped" + what;
    const auto inside = [&](const std::string& folder) {
        if (folder.empty()) return false;
        std::error_code fec;
        const std::string f = fs::weakly_canonical(folder, fec).string();
        return !fec && pt::IsInsideFolder(real, f);
    };
    if (!inside(device.deviceRoot) && !inside(device.dataFolder))
        return "expected a path kept as it is to lie in the root or the data folder" + what;
    return "";
}

// ---------------------------------------------------------------------------

// For the fuzz programs: a failed check stops the run with its message, so
// libFuzzer saves the input as a crash.
inline void Require(const std::string& failure) {
    if (failure.empty()) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", failure.c_str());
    std::abort();
}

}  // namespace ptable::fuzz
