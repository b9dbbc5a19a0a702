#include "platform/store/file_moves.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

// Hard links are how POSIX spells "rename but fail if the target exists";
// these errors mean the file system has no hard links at all.
bool linksUnsupported(int error) {
    return error == EPERM || error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS || error == EMLINK ||
           error == EXDEV;
}

std::string describe(const std::filesystem::path& to, int error) {
    return "cannot create " + to.string() + ": " + std::strerror(error);
}

}  // namespace

bool moveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error) {
    if (::link(from.c_str(), to.c_str()) == 0) {
        if (::unlink(from.c_str()) == 0) return true;
        const int unlinkError = errno;
        ::unlink(to.c_str());  // leave things as they were: one name, the old one
        error = "cannot remove " + from.string() + ": " + std::strerror(unlinkError);
        return false;
    }
    const int linkError = errno;
    if (linkError == EEXIST) {
        error = to.string() + " already exists";
        return false;
    }
    if (!linksUnsupported(linkError)) {
        error = describe(to, linkError);
        return false;
    }
    // No hard links here: check, then rename. Only another process creating
    // `to` in between could be replaced, and nothing else writes our names.
    std::error_code ec;
    if (std::filesystem::exists(to, ec) || ec) {
        error = ec ? describe(to, ec.value()) : to.string() + " already exists";
        return false;
    }
    std::filesystem::rename(from, to, ec);
    if (ec) {
        error = describe(to, ec.value());
        return false;
    }
    return true;
}

void syncFolder(const std::filesystem::path& folder) {
    const std::filesystem::path target = folder.empty() ? std::filesystem::path(".") : folder;
    const int fd = ::open(target.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace platform
