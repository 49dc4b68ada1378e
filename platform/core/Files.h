// Writing files so that a full or read-only disk can never leave half a file
// behind: the bytes go into a new file beside the target, every write, the
// flush to disk and the close are checked, and only then is it renamed into
// place. On any failure the new file is removed and the target is as before.
#pragma once

#include <string>
#include <string_view>

namespace pt {

// `bytes` as the whole of `path`. False, with `error` naming the path and
// the cause, when it could not be written.
bool WriteFileWhole(const std::string& path, std::string_view bytes, std::string& error);

// A copy of the file `from` at `to`, written the same way; `from` is left alone.
bool CopyFileWhole(const std::string& from, const std::string& to, std::string& error);

// True when `path` is `folder` or lies inside it, compared segment by segment
// after both are made lexically normal (so "/mnt/sd" does not hold
// "/mnt/sdcard", and "a/../b" is not inside "a").
bool IsInsideFolder(const std::string& path, const std::string& folder);

}  // namespace pt
