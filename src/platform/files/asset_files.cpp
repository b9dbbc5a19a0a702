/*
 * Picks the assets folder and reads whole files from disk under a size limit. readTextFile opens
 * the path first, then judges the open file by its kind and size, and only then reads. A failure
 * returns early with `error` filled in and `text` still empty, because the text is moved into the
 * result at the very end.
 */
#include "platform/files/asset_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {

std::filesystem::path assetsFolderFrom(const char* variable, const std::filesystem::path& builtIn) {
    if (variable && *variable) return variable;
    return builtIn;
}

std::filesystem::path assetsFolder(const char* variableName, const std::filesystem::path& builtIn) {
    return assetsFolderFrom(variableName ? std::getenv(variableName) : nullptr, builtIn);
}

TextFile readTextFile(const std::filesystem::path& path, std::size_t maxBytes) {
    TextFile f;
    // Not blocking: opening a named pipe must not wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Kept in a variable because building the message may change errno.
        const int code = errno;
        f.error = code == ENOENT ? "there is no such file" : std::string("it cannot be opened: ") + std::strerror(code);
        return f;
    }
    // Closes the descriptor on every return below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    // Asks about the open descriptor rather than the path, so the file checked is the one that
    // gets read.
    if (::fstat(fd, &st) != 0) {
        f.error = std::string("it cannot be examined: ") + std::strerror(errno);
        return f;
    }
    if (S_ISDIR(st.st_mode)) {
        f.error = "it is a folder, not a file";
        return f;
    }
    if (!S_ISREG(st.st_mode)) {
        f.error = S_ISFIFO(st.st_mode) ? "it is a named pipe, not a regular file"
                                       : "it is a device or socket, not a regular file";
        return f;
    }
    const std::string tooLarge = "it is larger than the limit of " + std::to_string(maxBytes) + " bytes";
    // Comes before the buffer is made, so a huge file costs no memory.
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        f.error = tooLarge;
        return f;
    }
    std::string text(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t used = 0;
    char spare[4096];
    // Read to the end, not just the size seen: a file that grows meanwhile
    // is still held to the limit.
    for (;;) {
        // Fills the buffer sized by fstat first, then falls back to the spare one. A 10-byte file
        // read in one go needs a second read into `spare`, which returns 0 and ends the loop.
        char* into = used < text.size() ? text.data() + used : spare;
        const std::size_t room = used < text.size() ? text.size() - used : sizeof spare;
        const ssize_t n = ::read(fd, into, room);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            f.error = std::string("it could not be read to the end: ") + std::strerror(errno);
            return f;
        }
        if (n == 0) break;
        if (into == spare) {
            // Only bytes past the size first seen need this test; that size has already passed the
            // limit.
            if (used + static_cast<std::size_t>(n) > maxBytes) {
                f.error = tooLarge;
                return f;
            }
            text.append(spare, static_cast<std::size_t>(n));
        }
        used += static_cast<std::size_t>(n);
    }
    // A file that shrank meanwhile leaves unread zero bytes at the end, which are cut off here.
    text.resize(used);
    f.text = std::move(text);
    return f;
}

}  // namespace platform
