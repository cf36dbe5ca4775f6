#pragma once
// Whole-file reads and crash-safe whole-file writes.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Replaces `path` with `bytes` so that a crash or power cut leaves either the old file or the new one, never
// a half-written mix: the bytes go to a fresh temporary file in the same folder, are flushed to the disk
// (fsync), then renamed over `path`. The folder must exist. On failure the old file is untouched, the
// temporary file is removed, false is returned and `error` (when given) says why.
bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error = nullptr);

// The whole content of a regular file; nullopt when it is missing, not a regular file or unreadable.
std::optional<std::string> ReadFile(const std::string& path);

// True when `path` names an existing regular file.
bool FileExists(const std::string& path);

// Deletes the temporary files WriteFileAtomic leaves beside `path` when the process dies between writing one
// and renaming it (regular files named `path` + ".tmp-" + six characters). Call before the first write,
// while no write of that file is under way. Returns the paths removed.
std::vector<std::string> RemoveStaleTemporaries(const std::string& path);

}  // namespace engine
