// The page's side (web/page.js): downloads, the share sheet, the notice for
// a clip that is neither cached nor reachable. Resources other than the
// narration clips arrive packed with the program; clips are fetched the
// first time they are needed, from the list packed beside the rest.
#include "platform/io/HostFiles.h"

#include <emscripten.h>
#include <emscripten/threading.h>

#include <cstdio>
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "platform/core/Log.h"
#include "platform/io/Resources.h"

namespace pt {

namespace {

constexpr const char* kFetchedList = "clips.txt";

// clang-format off
EM_JS(void, OfferToPage, (const char* path), {
    if (Module.ptableOfferFile) Module.ptableOfferFile(UTF8ToString(path));
});
// clang-format on

// The HTTP status, or 0 when nothing answered (offline and not cached). The
// request blocks, so the frame loop need not unwind for it; such a request
// on a page cannot ask for bytes, so each byte comes as one character.
// clang-format off
EM_JS(int, FetchIntoFile, (const char* url, const char* path), {
    var address = UTF8ToString(url);
    var target = UTF8ToString(path);
    try {
        var request = new XMLHttpRequest();
        request.open("GET", address, false);
        request.overrideMimeType("text/plain; charset=x-user-defined");
        request.send(null);
        if (request.status < 200 || request.status > 299) return request.status;
        var text = request.responseText;
        var bytes = new Uint8Array(text.length);
        for (var i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i) & 0xff;
        FS.mkdirTree(target.substring(0, target.lastIndexOf("/")));
        FS.writeFile(target, bytes);
        return 200;
    } catch (e) {
        if (Module.ptableNotice) Module.ptableNotice("clip-offline");
        return 0;
    }
});
// clang-format on

// As FetchIntoFile, without waiting: the page hands the status to
// ptable_fetched with the ticket once the file is written (or cannot be).
// clang-format off
EM_JS(void, FetchIntoFileLater, (const char* url, const char* path, int ticket), {
    var address = UTF8ToString(url);
    var target = UTF8ToString(path);
    fetch(address).then(function(response) {
        if (!response.ok) return response.status;
        return response.arrayBuffer().then(function(buffer) {
            FS.mkdirTree(target.substring(0, target.lastIndexOf("/")));
            FS.writeFile(target, new Uint8Array(buffer));
            return 200;
        });
    }).catch(function(e) {
        if (Module.ptableNotice) Module.ptableNotice("clip-offline");
        return 0;
    }).then(function(status) { Module._ptable_fetched(ticket, status); });
});
// clang-format on

// Fetches under way without waiting, by ticket.
struct Arrival {
    std::string relative;
    std::function<void(bool)> arrived;
};
std::map<int, Arrival>& Arrivals() {
    static std::map<int, Arrival> arrivals;
    return arrivals;
}

// Paths relative to the resource folder that the server holds, one a line,
// between a newline before the first and one after the last. The table's
// first clip is looked up before its first frame, so the list is read in one
// go and searched as it is, with nothing built from it.
const std::string& ServerFiles() {
    static const std::string files = [] {
        std::string out = "\n";
        if (std::FILE* in = std::fopen(Resources::Resolve(kFetchedList).c_str(), "rb")) {
            char chunk[16384];
            for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, in)) > 0;)
                out.append(chunk, got);
            std::fclose(in);
        }
        if (out.back() != '\n') out += '\n';
        return out;
    }();
    return files;
}

bool ServerHolds(const std::string& relative) {
    return !relative.empty() && relative.find('\n') == std::string::npos &&
           ServerFiles().find("\n" + relative + "\n") != std::string::npos;
}

// The path below the resource folder of a file the server holds, or nothing.
std::optional<std::string> ServerPath(const std::string& path) {
    const std::string& root = Resources::Root();
    if (path.compare(0, root.size() + 1, root + "/") != 0) return std::nullopt;
    std::string relative = path.substr(root.size() + 1);
    if (!ServerHolds(relative)) return std::nullopt;
    return relative;
}

void LogFetchFailure(const std::string& relative, int status) {
    Log::Write("[resources] cannot fetch " + relative +
               (status ? " (the server answered " + std::to_string(status) + ")"
                       : " (offline and not cached)"));
}

}  // namespace

void OfferFileToUser(const std::string& path) {
    OfferToPage(path.c_str());
}

bool FetchMissingResource(const std::string& path) {
    const std::optional<std::string> relative = ServerPath(path);
    if (!relative) return false;
    // The page's files live on the main thread.
    if (!emscripten_is_main_runtime_thread()) return false;
    int status = FetchIntoFile(("resources/" + *relative).c_str(), path.c_str());
    if (status == 200) return true;
    LogFetchFailure(*relative, status);
    return false;
}

bool FetchMissingResourceLater(const std::string& path, std::function<void(bool)> arrived) {
    const std::optional<std::string> relative = ServerPath(path);
    // The page's answer comes back on the main thread, to whoever asked there.
    if (!relative || !emscripten_is_main_runtime_thread()) return false;
    static int lastTicket = 0;
    const int ticket = ++lastTicket;
    Arrivals()[ticket] = Arrival{*relative, std::move(arrived)};
    FetchIntoFileLater(("resources/" + *relative).c_str(), path.c_str(), ticket);
    return true;
}

}  // namespace pt

// Called by the page when a fetch of FetchMissingResourceLater has ended,
// between frames: nothing here may wait.
extern "C" EMSCRIPTEN_KEEPALIVE void ptable_fetched(int ticket, int status) {
    auto& arrivals = pt::Arrivals();
    auto found = arrivals.find(ticket);
    if (found == arrivals.end()) return;
    pt::Arrival arrival = std::move(found->second);
    arrivals.erase(found);
    if (status != 200) pt::LogFetchFailure(arrival.relative, status);
    try {
        arrival.arrived(status == 200);
    } catch (const std::exception& e) {
        pt::Log::Write(std::string("[resources] a fetched file could not be taken: ") + e.what());
    }
}
