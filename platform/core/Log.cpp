#include "platform/core/Log.h"

#include <cstdio>
#include <mutex>

namespace pt {

namespace {
struct LogState {
    std::mutex mutex;  // the advert stand-in's worker threads may log too
    std::vector<std::string> lines;
    FILE* file = nullptr;
    bool echo = true;
};
// Never destroyed: threads that end with the program's statics (the audio
// decoder's worker logs the clips it drops as it stops) may still write.
LogState& State() {
    static LogState& s = *new LogState;
    return s;
}
// Memory stays bounded on long runs: the oldest half goes once the cap is hit.
constexpr size_t kMaxKeptLines = 200000;
}  // namespace

void Log::Write(std::string_view line) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.lines.size() >= kMaxKeptLines)
        s.lines.erase(s.lines.begin(), s.lines.begin() + kMaxKeptLines / 2);
    s.lines.emplace_back(line);
    if (!s.echo) return;
    FILE* out = s.file ? s.file : stderr;
    std::fwrite(line.data(), 1, line.size(), out);
    std::fputc('\n', out);
    std::fflush(out);
}

void Log::Failure(std::string_view where, std::string_view what) {
    std::string line = "[engine] failure in ";
    line += where;
    line += ": ";
    line += what;
    Write(line);
}

bool Log::SetFile(const std::string& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    if (path.empty()) return true;
    s.file = std::fopen(path.c_str(), "a");
    return s.file != nullptr;
}

void Log::SetEcho(bool toStream) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.echo = toStream;
}

std::vector<std::string> Log::Lines() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.lines;
}

bool Log::Contains(std::string_view exactLine) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    for (const auto& l : s.lines)
        if (l == exactLine) return true;
    return false;
}

size_t Log::Count() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.lines.size();
}

void Log::Clear() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.lines.clear();
}

}  // namespace pt
