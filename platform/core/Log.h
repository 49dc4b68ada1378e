// The debug log: one line per call, the exact text given. Lines go to stderr
// or to the file set with SetFile, and stay readable in memory for tests and
// the automation's expect-log.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pt {

class Log {
  public:
    static void Write(std::string_view line);
    // Engine-side report of a failure caught outside the app's own guards.
    static void Failure(std::string_view where, std::string_view what);
    // Redirects lines to a file (appending); an empty path goes back to stderr.
    static bool SetFile(const std::string& path);
    static void SetEcho(bool toStream);  // tests turn the stream off
    static std::vector<std::string> Lines();
    static bool Contains(std::string_view exactLine);
    static size_t Count();
    static void Clear();
};

}  // namespace pt
