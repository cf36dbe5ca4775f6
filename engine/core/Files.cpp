#include "engine/core/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace engine {
namespace {

std::string ErrnoText(const char* what, const std::string& path, int err) {
    return std::string(what) + " \"" + path + "\": " + std::strerror(err);
}

void SetError(std::string* error, std::string text) {
    if (error != nullptr) *error = std::move(text);
}

std::string FolderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error) {
    if (path.empty() || path.back() == '/') {
        SetError(error, "cannot write \"" + path + "\": not a file path");
        return false;
    }
    // mkostemp makes a name nobody else holds, in the target's folder so the rename stays on one file system.
    std::string temp = path + ".tmp-XXXXXX";
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        SetError(error, ErrnoText("cannot create a temporary file for", path, errno));
        return false;
    }
    temp.assign(name.data());
    (void)::fchmod(fd, 0644);  // mkostemp's 0600 would hide the file from the user's other tools

    auto fail = [&](const char* what, int err) {
        ::close(fd);
        ::unlink(temp.c_str());
        SetError(error, ErrnoText(what, path, err));
        return false;
    };
    // Writing through the descriptor leaves no user-space buffer to flush; fsync pushes the kernel's to the
    // disk.
    if (!WriteAll(fd, bytes)) return fail("cannot write", errno);
    if (::fsync(fd) != 0) return fail("cannot flush", errno);
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        SetError(error, ErrnoText("cannot close", path, err));
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        SetError(error, ErrnoText("cannot replace", path, err));
        return false;
    }
    // Make the rename itself durable; failing here does not undo a complete, renamed file.
    int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    return true;
}

std::optional<std::string> ReadFile(const std::string& path) {
    // O_NONBLOCK: a FIFO in the file's place must not hang the reader until someone writes to it.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string out;
    if (st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
    char buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        out.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return out;
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::vector<std::string> RemoveStaleTemporaries(const std::string& path) {
    std::vector<std::string> removed;
    auto slash = path.find_last_of('/');
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string prefix = base + ".tmp-";
    std::error_code ec;
    std::filesystem::directory_iterator it(FolderOf(path), ec);
    if (ec) return removed;
    for (const auto& entry : it) {
        std::string name = entry.path().filename().string();
        // Exactly the names WriteFileAtomic makes: the prefix and mkostemp's six characters.
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
        if (!entry.is_regular_file(ec) || entry.is_symlink(ec)) continue;
        if (std::filesystem::remove(entry.path(), ec)) removed.push_back(entry.path().string());
    }
    return removed;
}

}  // namespace engine
