#include "platform/core/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/core/Printable.h"

namespace fs = std::filesystem;

namespace pt {

namespace {

// A name beside `path` that no other writer uses: hidden, and marked as unfinished.
std::string PartialName(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    const fs::path p(path);
    return (p.parent_path() / ("." + p.filename().string() + ".partial-" +
                               std::to_string(::getpid()) + "-" + std::to_string(counter++)))
        .string();
}

std::string Cause(const std::string& path, const char* what, int err) {
    return std::string("cannot ") + what + " " + Quoted(path) + ": " + std::strerror(err);
}

// Opens the partial file, hands it to `fill`, then syncs, closes and renames
// it into place; removes it on any failure.
template <typename Fill>
bool WriteThrough(const std::string& path, std::string& error, Fill fill) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        // A pipe or a device (/dev/stdout) is written as it is: there is no
        // file to replace, and renaming over it would take its place.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) {
            error = Cause(path, "write", errno);
            return false;
        }
        bool ok = fill(fd);
        if (::close(fd) != 0 && ok) {
            error = Cause(path, "write", errno);
            ok = false;
        }
        return ok;
    }
    // Through a link, the file it leads to is the one replaced.
    std::string target = path;
    if (char* real = ::realpath(path.c_str(), nullptr)) {
        target = real;
        std::free(real);
    }
    const std::string partial = PartialName(target);
    const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = Cause(path, "write", errno);
        return false;
    }
    bool ok = fill(fd);
    if (ok && ::fsync(fd) != 0 && errno != EINVAL) {  // EINVAL: a file system that cannot sync
        error = Cause(path, "write", errno);
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        error = Cause(path, "write", errno);
        ok = false;
    }
    if (ok && ::rename(partial.c_str(), target.c_str()) != 0) {
        error = Cause(path, "write", errno);
        ok = false;
    }
    if (!ok) ::unlink(partial.c_str());
    return ok;
}

bool WriteAll(int fd, const char* data, size_t size, const std::string& path, std::string& error) {
    for (size_t done = 0; done < size;) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = Cause(path, "write", n < 0 ? errno : ENOSPC);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool WriteFileWhole(const std::string& path, std::string_view bytes, std::string& error) {
    return WriteThrough(
        path, error, [&](int fd) { return WriteAll(fd, bytes.data(), bytes.size(), path, error); });
}

bool CopyFileWhole(const std::string& from, const std::string& to, std::string& error) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        error = Cause(from, "read", errno);
        return false;
    }
    const bool ok = WriteThrough(to, error, [&](int fd) {
        char buf[65536];
        for (;;) {
            const ssize_t n = ::read(in, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                error = Cause(from, "read", errno);
                return false;
            }
            if (n == 0) return true;
            if (!WriteAll(fd, buf, static_cast<size_t>(n), to, error)) return false;
        }
    });
    ::close(in);
    return ok;
}

bool IsInsideFolder(const std::string& path, const std::string& folder) {
    if (path.empty() || folder.empty()) return false;
    // Empty when one is absolute and the other not; "..." first when the
    // path leaves the folder.
    const fs::path rel =
        fs::path(path).lexically_normal().lexically_relative(fs::path(folder).lexically_normal());
    return !rel.empty() && *rel.begin() != "..";
}

}  // namespace pt
