/*
 * Replaces a file by writing a scratch file in the same folder and renaming it over the target.
 * The order carries the guarantee: check the target, open the folder, create the scratch file,
 * write, sync, close, check the target again, rename. Until the rename the target is untouched, so
 * a failure before it only has the scratch file to remove.
 */
#include "platform/files/safe_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace platform {
namespace {

std::string kindOf(mode_t mode) {
    if (S_ISLNK(mode)) return "it is a symbolic link";
    if (S_ISDIR(mode)) return "it is a folder";
    if (S_ISFIFO(mode)) return "it is a named pipe";
    if (S_ISSOCK(mode)) return "it is a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device";
    return "it is not a regular file";
}

std::string systemError(const char* what, int code) {
    if (code == EFBIG) return std::string(what) + ": the file would pass the size limit for files";
    if (code == ENOSPC) return std::string(what) + ": the disk is full";
    if (code == EDQUOT) return std::string(what) + ": the disk quota is used up";
    return std::string(what) + ": " + std::strerror(code);
}

// Owns one descriptor and closes it on destruction; -1 means it holds none. It cannot be copied,
// since two owners would close the same number twice.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    void reset(int fd) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    // Closes now so that a late write error (some file systems report one
    // only at close) is seen.
    int close() {
        const int r = ::close(fd_);
        // Cleared whatever close returned, so the destructor does not close a number that may by
        // then belong to another file.
        fd_ = -1;
        return r;
    }

private:
    int fd_;
};

bool writeAll(int fd, std::string_view bytes, std::string& error) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = systemError("cannot write the file", errno);
            return false;
        }
        if (n == 0) {
            error = "cannot write the file: nothing more could be written";
            return false;
        }
        // A write may take only part of the bytes. If 4096 of 10000 are taken, the next round
        // starts at the remaining 5904.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::string scratchName(const std::string& name) {
    static std::mt19937_64 draw{std::random_device{}()};
    char suffix[20];
    // The mask keeps 32 bits, which print as eight hex digits, well within the 20 characters.
    std::snprintf(suffix, sizeof suffix, "%08llx", static_cast<unsigned long long>(draw() & 0xFFFFFFFFu));
    return "." + name + "." + suffix + ".part";
}

}  // namespace

std::string whyNotWritable(const std::filesystem::path& path) {
    struct stat st {};
    // lstat looks at a link itself rather than at what it points to, which is how kindOf can name
    // a symbolic link. A missing file gives the empty answer, meaning that it may be written.
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? "" : systemError("it cannot be examined", errno);
    return S_ISREG(st.st_mode) ? "" : kindOf(st.st_mode);
}

bool writeFileReplacing(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
    const std::string shown = path.string();
    const auto refuse = [&](const std::string& why) {
        error = "cannot write " + shown + ": " + why;
        return false;
    };
    const std::string name = path.filename().string();
    if (name.empty() || name == "." || name == "..") return refuse("it names a folder, not a file");
    if (const std::string why = whyNotWritable(path); !why.empty()) return refuse(why + ", not a regular file");

    // A bare file name has no parent path, so the current folder stands in.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    // Held open to the end: creating, renaming and removing all go through this descriptor, so
    // they act in the same folder even if its path changes meanwhile.
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) return refuse(systemError("its folder cannot be opened", errno));

    std::string scratch;
    FileDescriptor file;
    for (int attempt = 0; attempt < 16 && file.get() < 0; ++attempt) {
        scratch = scratchName(name);
        file.reset(::openat(dir.get(), scratch.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
        // EEXIST means the drawn name is taken and the loop draws another, up to 16 times in all.
        // Another error would not go away with a new name, so it ends the attempt.
        if (file.get() < 0 && errno != EEXIST) return refuse(systemError("cannot create a file in its folder", errno));
    }
    if (file.get() < 0) return refuse("cannot find a free scratch name in its folder");

    std::string why;
    bool ok = writeAll(file.get(), bytes, why);
    // Synced before the rename, so that after a crash the name does not lead to contents that had
    // not reached the disk.
    if (ok && ::fsync(file.get()) != 0) ok = false, why = systemError("cannot sync the file", errno);
    // The close stands first in the condition so that it runs even after a failed write; testing
    // `ok` after it keeps the earlier reason.
    if (file.close() != 0 && ok) ok = false, why = systemError("cannot close the file", errno);
    // Looked at once more just before the rename, in case something was put
    // in the file's place meanwhile.
    if (ok) {
        if (const std::string now = whyNotWritable(path); !now.empty()) ok = false, why = now + ", not a regular file";
    }
    // Both names are in one folder, hence on one file system, where a rename replaces the target
    // in a single step.
    if (ok && ::renameat(dir.get(), scratch.c_str(), dir.get(), name.c_str()) != 0)
        ok = false, why = systemError("cannot rename the finished file into place", errno);
    if (!ok) {
        ::unlinkat(dir.get(), scratch.c_str(), 0);
        return refuse(why);
    }
    ::fsync(dir.get());
    return true;
}

}  // namespace platform
