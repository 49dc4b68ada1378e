/*
 * Stands in for the device a program runs on: file paths, small settings, local time and opened
 * addresses. File operations and local addresses go through MapPath, which places absolute device
 * paths under deviceRoot. Settings bypass it and live directly in dataFolder. Lookups report
 * failure through their result, while MoveFile throws. OpenURL records its calls even when nothing
 * is opened.
 */
#include "platform/core/Device.h"

#include <cctype>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>

#include "platform/core/Fields.h"
#include "platform/core/Files.h"

namespace fs = std::filesystem;

namespace pt {

// The return after the switch covers a value outside the enumerators.
const char* Device::PlatformName(RuntimePlatform p) {
    switch (p) {
        case RuntimePlatform::Android:
            return "android";
        case RuntimePlatform::IPhone:
            return "ios";
        case RuntimePlatform::Desktop:
            return "desktop";
    }
    return "desktop";
}

// Several names lead to Desktop, so "linux" comes back from PlatformName as "desktop". An unknown
// name leaves out untouched.
bool Device::ParsePlatform(const std::string& name, RuntimePlatform& out) {
    if (name == "android")
        out = RuntimePlatform::Android;
    else if (name == "ios")
        out = RuntimePlatform::IPhone;
    else if (name == "desktop" || name == "linux" || name == "other")
        out = RuntimePlatform::Desktop;
    else
        return false;
    return true;
}

// With the root "/tmp/dev", "/mnt/a" becomes "/tmp/dev/mnt/a". Relative paths, and all paths when
// no root is set, come back unchanged.
std::string Device::MapPath(const std::string& devicePath) const {
    if (devicePath.empty() || devicePath[0] != '/' || deviceRoot.empty()) return devicePath;
    // Already inside the data folder or the device root: a real local path.
    // Compared by segments, with links resolved as far as the path exists,
    // so "/mnt/sd" does not hold "/mnt/sdcard" nor "data/../etc" lie in "data".
    std::error_code ec;
    const std::string real = fs::weakly_canonical(devicePath, ec).string();
    auto under = [&](const std::string& root) {
        if (root.empty()) return false;
        std::error_code rootEc;
        const std::string realRoot = fs::weakly_canonical(root, rootEc).string();
        // A path that cannot be resolved counts as outside, so it is mapped under the root instead
        // of being used as it stands.
        return !ec && !rootEc && IsInsideFolder(real, realRoot);
    };
    if (under(deviceRoot) || under(dataFolder)) return devicePath;
    // Dot-dot segments are dropped so a device path cannot climb out of the root.
    fs::path mapped = fs::path(deviceRoot);
    // relative_path removes the leading slash; appending an absolute path with /= would replace
    // the root. Dot-dot is dropped, not resolved: "/a/../b" maps to "a/b" under the root.
    for (const auto& part : fs::path(devicePath).relative_path()) {
        if (part == ".." || part == ".") continue;
        mapped /= part;
    }
    std::string out = mapped.string();
    // Needed for "/" itself, which has no segments to carry the trailing slash over.
    if (devicePath.back() == '/' && out.back() != '/') out += '/';
    return out;
}

bool Device::DirectoryExists(const std::string& p) const {
    std::error_code ec;
    return fs::is_directory(MapPath(p), ec);
}

bool Device::CreateDirectory(const std::string& p) const {
    std::error_code ec;
    fs::create_directories(MapPath(p), ec);
    // Judged by the folder being there, since create_directories returns false for one that
    // already exists.
    return !ec && fs::is_directory(MapPath(p), ec);
}

bool Device::FileExists(const std::string& p) const {
    std::error_code ec;
    return fs::is_regular_file(MapPath(p), ec);
}

namespace {

constexpr std::uintmax_t kLargestSetting = 4096;

// Refusing separators and the dot names keeps a setting directly inside dataFolder.
bool PlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string::npos;
}

}  // namespace

// An empty file gives an empty string, which differs from no value at all. A file of exactly 4096
// bytes is still read.
std::optional<std::string> Device::ReadSetting(const std::string& name) const {
    if (dataFolder.empty() || !PlainName(name)) return std::nullopt;
    fs::path path = fs::path(dataFolder) / name;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) > kLargestSetting || ec)
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) return std::nullopt;
    return text;
}

// Writes "name.new" beside the target and renames it over the old file, so a failed write leaves
// the previous value in place.
bool Device::WriteSetting(const std::string& name, const std::string& value) const {
    if (dataFolder.empty() || !PlainName(name)) return false;
    std::error_code ec;
    fs::create_directories(dataFolder, ec);
    fs::path path = fs::path(dataFolder) / name;
    fs::path temporary = path;
    temporary += ".new";
    {
        // The inner scope closes the file before the rename. A failed open also shows up in the
        // stream test, since writing to such a stream does nothing.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << value;
        out.flush();
        if (!out) {
            fs::remove(temporary, ec);
            return false;
        }
    }
    fs::rename(temporary, path, ec);
    if (!ec) return true;
    fs::remove(temporary, ec);
    return false;
}

void Device::MoveFile(const std::string& from, const std::string& to) const {
    std::string src = MapPath(from), dst = MapPath(to);
    std::error_code ec;
    if (!fs::is_regular_file(src, ec)) throw std::runtime_error("no file to move: " + src);
    // A POSIX rename replaces an existing file silently, so the destination is tested first.
    if (fs::exists(dst, ec)) throw std::runtime_error("destination exists: " + dst);
    fs::rename(src, dst, ec);
    if (ec == std::errc::cross_device_link) {
        // Another file system: a whole copy renamed into place, or nothing
        // there at all, and the original stays until the copy is complete.
        std::string error;
        if (!CopyFileWhole(src, dst, error))
            throw std::runtime_error("cannot move " + src + " to " + dst + ": " + error);
        ec.clear();
        fs::remove(src, ec);
        // Both files exist at this point; the message says so, because the copy is not taken back.
        if (ec)
            throw std::runtime_error("copied " + src + " to " + dst +
                                     " but cannot remove it: " + ec.message());
        return;
    }
    if (ec) throw std::runtime_error("cannot move " + src + " to " + dst + ": " + ec.message());
}

// Replaces the known tokens and copies everything else. Tokens are case-sensitive: "MM" is the
// month, "mm" the minute. At seven past nine, "HH:mm" gives "09:07".
std::string FormatLocalTime(long long epochSeconds, const std::string& pattern) {
    std::time_t t = static_cast<std::time_t>(epochSeconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    struct Field {
        const char* token;
        int value;
        int width;
    };
    // tm counts years from 1900 and months from 0, hence the two offsets.
    const Field fields[] = {{"yyyy", tm.tm_year + 1900, 4}, {"MM", tm.tm_mon + 1, 2},
                            {"dd", tm.tm_mday, 2},          {"HH", tm.tm_hour, 2},
                            {"mm", tm.tm_min, 2},           {"ss", tm.tm_sec, 2}};
    std::string out;
    for (size_t i = 0; i < pattern.size();) {
        bool matched = false;
        for (const auto& f : fields) {
            size_t n = std::char_traits<char>::length(f.token);
            // compare shortens its range at the end of the pattern, so a partial token there fails
            // to match and is copied as text.
            if (pattern.compare(i, n, f.token) == 0) {
                std::string v = std::to_string(f.value);
                out += std::string(v.size() < static_cast<size_t>(f.width) ? f.width - v.size() : 0,
                                   '0') +
                       v;
                i += n;
                matched = true;
                break;
            }
        }
        if (!matched) out += pattern[i++];
    }
    return out;
}

std::string Device::LocalTimeText(const std::string& pattern) const {
    // A clockSeconds function, when set, replaces the system clock, which makes the text
    // repeatable.
    long long now = clockSeconds ? clockSeconds() : static_cast<long long>(std::time(nullptr));
    return FormatLocalTime(now, pattern);
}

std::string Device::AddressForOS(const std::string& address) const {
    if (address.empty() || address[0] != '/') return address;
    // Unreserved characters and the path's slashes stay; the rest is escaped
    // so a blank or a '#' in a folder name cannot end the address early.
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "file://";
    // The unsigned type matters: a byte of 0x80 or more would be negative as a signed char and
    // give a bad index into kHex. A blank, 0x20, becomes "%20".
    for (unsigned char c : MapPath(address)) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// Both lists grow together, one with the address as given and one as converted, whether or not the
// opener is called.
void Device::OpenURL(const std::string& address) {
    openedAddresses.push_back(address);
    addressesHandedToOS.push_back(AddressForOS(address));
    if (!headless && urlOpener) urlOpener(addressesHandedToOS.back());
}

void Device::Describe(nlohmann::json& out) const {
    pt::WriteFields(*this, out);
    // Set after WriteFields, so the readable name wins over anything written under the same key.
    out["platform"] = PlatformName(platform);
    auto calls = nlohmann::json::array();
    for (const auto& c : bridgeCalls)
        calls.push_back({{"target", c.target}, {"method", c.method}, {"args", c.args}});
    out["androidBridge"] = calls;
}

}  // namespace pt
