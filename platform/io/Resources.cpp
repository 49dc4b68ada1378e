/*
 * Turns a resource name into a path under one process-wide root folder and finds which of several
 * extensions exists there. FindWithExtension asks FindOnDevice first and turns to
 * FetchMissingResource only when that finds nothing. Both build paths with Resolve, so SetRoot
 * affects later lookups but not paths already resolved.
 */
#include "platform/io/Resources.h"

#include <filesystem>
#include <system_error>

#include "platform/io/HostFiles.h"

namespace pt {

namespace {
std::string& RootStorage() {
    static std::string root = "resources";
    return root;
}
}  // namespace

void Resources::SetRoot(std::string dir) {
    RootStorage() = std::move(dir);
}
const std::string& Resources::Root() {
    return RootStorage();
}

std::string Resources::Resolve(const std::string& relative) {
    if (!relative.empty() && relative[0] == '/') return relative;
    return RootStorage() + "/" + relative;
}

std::optional<std::string> Resources::FindOnDevice(const std::string& relative,
                                                   std::initializer_list<const char*> exts) {
    // Resource paths never climb out of the resource folder.
    if (relative.find("..") != std::string::npos) return std::nullopt;
    // With an error_code, is_regular_file does not throw; a path that cannot be examined counts as
    // absent.
    std::error_code ec;
    for (const char* ext : exts) {
        std::string p = Resolve(relative + ext);
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::FindWithExtension(const std::string& relative,
                                                        std::initializer_list<const char*> exts) {
    if (auto found = FindOnDevice(relative, exts)) return found;
    // FindOnDevice also gives nullopt for a climbing path, so without this second test such a path
    // would go on to the fetch.
    if (relative.find("..") != std::string::npos) return std::nullopt;
    // A browser page fetches what is not on the device yet.
    for (const char* ext : exts) {
        std::string p = Resolve(relative + ext);
        if (FetchMissingResource(p)) return p;
    }
    return std::nullopt;
}

}  // namespace pt
