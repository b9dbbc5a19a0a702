/*
 * Appends each batch to the file as one block of bytes, first moving a file that would grow too
 * large out of the way. append looks at the file, calls rotate when needed and then write; the
 * first step to fail sets lastError_ and ends the call.
 */
#include "platform/sdk/sent_batch_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/store/file_moves.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

enum class Found { Nothing, RegularFile, SomethingElse };

// Uses lstat, so a link counts as SomethingElse even when it points to a regular file. The size is
// set only for a regular file.
Found lookAt(const fs::path& path, std::uintmax_t* size = nullptr) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return Found::Nothing;
    if (!S_ISREG(info.st_mode)) return Found::SomethingElse;
    if (size) *size = static_cast<std::uintmax_t>(info.st_size);
    return Found::RegularFile;
}

// Reads errno, so it has to come before any call that may change it.
std::string systemError(const std::string& what) { return what + ": " + std::strerror(errno); }

}  // namespace

fs::path JsonLinesFile::rotatedPath(int n) const { return path_.string() + "." + std::to_string(n); }

bool JsonLinesFile::append(const std::vector<std::string>& lines) {
    if (lines.empty()) return true;
    std::string bytes;
    for (const std::string& line : lines) bytes += line + '\n';
    std::uintmax_t size = 0;
    const Found found = lookAt(path_, &size);
    if (found == Found::SomethingElse) {
        lastError_ = path_.string() + " is not a regular file; it was left alone";
        return false;
    }
    // With a limit of 1000, a file of 900 bytes is rotated before a batch of 200, but not before
    // one of 100. An empty file is never rotated, so a batch larger than the limit still goes
    // whole into one file.
    if (found == Found::RegularFile && size > 0 && size + bytes.size() > maxBytes_ && !rotate()) return false;
    return write(bytes);
}

// Moves the full file aside as ".1", each older one a number up; the oldest
// past the kept count goes. Only regular files of these names are touched.
bool JsonLinesFile::rotate() {
    // Counts down so that each name is free before the next file moves into it. With two kept
    // files, ".2" is removed, ".1" becomes ".2" and the current file becomes ".1".
    for (int n = keptFiles_; n >= 1; --n) {
        const fs::path older = rotatedPath(n);
        const fs::path newer = n == 1 ? path_ : rotatedPath(n - 1);
        for (const fs::path& p : {older, newer}) {
            if (lookAt(p) == Found::SomethingElse) {
                lastError_ = p.string() + " is not a regular file; it was left alone";
                return false;
            }
        }
        // A gap in the numbers is left as it is, and the older file keeps its place.
        if (lookAt(newer) == Found::Nothing) continue;
        if (lookAt(older) == Found::RegularFile && ::unlink(older.c_str()) != 0) {
            lastError_ = systemError("cannot remove " + older.string());
            return false;
        }
        if (::rename(newer.c_str(), older.c_str()) != 0) {
            lastError_ = systemError("cannot move " + newer.string() + " to " + older.string());
            return false;
        }
    }
    // With no kept files the loop above does nothing, and the full file is simply removed.
    if (keptFiles_ < 1 && ::unlink(path_.c_str()) != 0) {
        lastError_ = systemError("cannot remove " + path_.string());
        return false;
    }
    syncFolder(path_.parent_path());
    return true;
}

bool JsonLinesFile::write(const std::string& bytes) {
    // Asked before the open, since O_CREAT would make the answer always yes.
    const bool existed = lookAt(path_) != Found::Nothing;
    // No link is followed and no pipe waited on; what was opened is checked again.
    const int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        lastError_ = systemError("cannot open " + path_.string());
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        lastError_ = path_.string() + " is not a regular file; it was left alone";
        return false;
    }
    // The length to cut back to: if 120 of 300 bytes reach a file of 500, it is truncated to 500
    // again.
    const off_t start = info.st_size;
    std::size_t done = 0;
    bool ok = true;
    // A write may take only part of the bytes, so each turn continues from what is done; an
    // interrupted one is tried again.
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            ok = false;
        }
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    if (!ok) {
        // The message is built before the truncation and close, which can overwrite errno.
        lastError_ = systemError("cannot write " + path_.string());
        // A batch half written would leave a broken line for the next one to follow.
        if (::ftruncate(fd, start) == 0) ::fsync(fd);
    }
    ::close(fd);
    // Syncing a file does not by itself make its new name in the folder durable.
    if (ok && !existed) syncFolder(path_.parent_path());
    return ok;
}

}  // namespace platform
