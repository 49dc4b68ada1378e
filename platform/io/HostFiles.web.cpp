// The page's side (web/page.js): downloads, the share sheet, the notice for
// a clip that is neither cached nor reachable. Resources other than the
// narration clips arrive packed with the program; clips are fetched the
// first time they are needed, from the list packed beside the rest.
#include "platform/io/HostFiles.h"

#include <emscripten.h>
#include <emscripten/threading.h>

#include <fstream>
#include <set>
#include <string>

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

// The HTTP status, or 0 when nothing answered (offline and not cached).
// clang-format off
EM_ASYNC_JS(int, FetchIntoFile, (const char* url, const char* path), {
    var address = UTF8ToString(url);
    var target = UTF8ToString(path);
    try {
        var response = await fetch(address);
        if (!response.ok) return response.status;
        var bytes = new Uint8Array(await response.arrayBuffer());
        FS.mkdirTree(target.substring(0, target.lastIndexOf("/")));
        FS.writeFile(target, bytes);
        return 200;
    } catch (e) {
        if (Module.ptableNotice) Module.ptableNotice("clip-offline");
        return 0;
    }
});
// clang-format on

// Paths relative to the resource folder that the server holds.
const std::set<std::string>& ServerFiles() {
    static const std::set<std::string> files = [] {
        std::set<std::string> out;
        std::ifstream in(Resources::Resolve(kFetchedList));
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) out.insert(line);
        return out;
    }();
    return files;
}

}  // namespace

void OfferFileToUser(const std::string& path) {
    OfferToPage(path.c_str());
}

bool FetchMissingResource(const std::string& path) {
    const std::string& root = Resources::Root();
    if (path.compare(0, root.size() + 1, root + "/") != 0) return false;
    std::string relative = path.substr(root.size() + 1);
    if (!ServerFiles().count(relative)) return false;
    // Waiting on the page's fetch suspends the frame loop; only the main
    // thread can do that.
    if (!emscripten_is_main_runtime_thread()) return false;
    int status = FetchIntoFile(("resources/" + relative).c_str(), path.c_str());
    if (status == 200) return true;
    Log::Write("[resources] cannot fetch " + relative +
               (status ? " (the server answered " + std::to_string(status) + ")"
                       : " (offline and not cached)"));
    return false;
}

}  // namespace pt
