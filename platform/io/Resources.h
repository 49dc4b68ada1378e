// The resource folder: fonts, images and narration clips that ship with the
// app. Paths are relative to it, "/"-separated, usually without extension.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>

namespace pt {

class Resources {
  public:
    static void SetRoot(std::string dir);
    static const std::string& Root();
    // Root + "/" + relative path (absolute paths are returned unchanged).
    static std::string Resolve(const std::string& relative);
    // The first existing file among `relative` + each extension (".ogg", ".wav", ...);
    // a browser page fetches it from its server when none is there yet, and waits for it.
    static std::optional<std::string> FindWithExtension(const std::string& relative,
                                                        std::initializer_list<const char*> exts);
    // The same among the files already on this device: nothing is fetched.
    static std::optional<std::string> FindOnDevice(const std::string& relative,
                                                   std::initializer_list<const char*> exts);
};

}  // namespace pt
