// Device services: what the app asks of the phone it runs on. Everything that
// reaches outside the process is recorded here as well, so the scene dump
// shows it and headless runs stay side-effect free.
#pragma once

#include <functional>
#include <optional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/Fields.h"

namespace pt {

enum class RuntimePlatform { Android, IPhone, Desktop };

struct BridgeCall {
    std::string target;  // e.g. "android.content.Intent"
    std::string method;  // "new", "setData", "sendBroadcast", ...
    std::vector<std::string> args;
};

class Device {
  public:
    RuntimePlatform platform = RuntimePlatform::Desktop;
    // Two-letter code ("ar", "en", "fr"...), empty when the system gives none.
    std::string systemLanguage;
    std::string dataFolder;  // persistent, per user
    std::string deviceRoot;  // where absolute device paths live on a desktop
    bool headless = false;

    static const char* PlatformName(RuntimePlatform p);
    static bool ParsePlatform(const std::string& name, RuntimePlatform& out);

    // Absolute device paths ("/mnt/sdcard/DCIM/Camera/") map under deviceRoot;
    // relative paths are left as they are.
    std::string MapPath(const std::string& devicePath) const;
    bool DirectoryExists(const std::string& devicePath) const;
    bool CreateDirectory(const std::string& devicePath) const;  // parents included
    bool FileExists(const std::string& devicePath) const;
    // Moves a file; throws std::runtime_error when the move fails, like a file API would.
    void MoveFile(const std::string& from, const std::string& to) const;

    // The app's own settings, one small text file each in the data folder.
    // Reading gives nothing for a missing, unreadable or oversized file (a
    // setting is a word or two); writing goes through a temporary file that
    // replaces the old one, so a cut-off write never leaves half a setting.
    // Names are plain file names: a name with a path separator or ".." is refused.
    std::optional<std::string> ReadSetting(const std::string& name) const;
    bool WriteSetting(const std::string& name, const std::string& value) const;

    // Local date and time of now in a pattern of yyyy, MM, dd, HH, mm, ss.
    std::string LocalTimeText(const std::string& pattern) const;
    std::function<long long()> clockSeconds;  // seconds since the epoch; tests may fix it

    // Hands an address to the OS (never through a shell). Headless only records it.
    // An absolute device path becomes a file address of the real file it maps to,
    // so the OS opens what the file operations wrote.
    void OpenURL(const std::string& address);
    std::function<bool(const std::string&)> urlOpener;  // set by the window backend
    std::vector<std::string> openedAddresses;           // as the app asked
    std::vector<std::string> addressesHandedToOS;  // as the OS receives them, in the same order
    // What OpenURL gives the OS for `address`: web and other addresses unchanged,
    // an absolute device path as "file://" and its mapped path, percent-encoded.
    std::string AddressForOS(const std::string& address) const;

    // Keeps the screen awake (-1, never sleep) or lets the system decide (-2).
    int sleepTimeout = -2;

    // Recording stand-in for the Android bridge: calls are kept, nothing runs.
    void CallAndroid(BridgeCall call) { bridgeCalls.push_back(std::move(call)); }
    std::vector<BridgeCall> bridgeCalls;

    void Describe(nlohmann::json& out) const;

  public:
    // The members the scene dump shows and unset references are named by.
    static constexpr auto Fields() {
        return std::tuple{PT_FIELD(Device, systemLanguage),      PT_FIELD(Device, dataFolder),
                          PT_FIELD(Device, deviceRoot),          PT_FIELD(Device, openedAddresses),
                          PT_FIELD(Device, addressesHandedToOS), PT_FIELD(Device, sleepTimeout)};
    }
};

// Pattern formatting used by LocalTimeText; plain so tests reach it.
std::string FormatLocalTime(long long epochSeconds, const std::string& pattern);

}  // namespace pt
