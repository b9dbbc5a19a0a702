#include "platform/files/asset_files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace platform {

std::filesystem::path assetsFolderFrom(const char* variable, const std::filesystem::path& builtIn) {
    if (variable && *variable) return variable;
    return builtIn;
}

std::filesystem::path assetsFolder(const std::filesystem::path& builtIn) {
    return assetsFolderFrom(std::getenv(kAssetsVariable), builtIn);
}

TextFile readTextFile(const std::filesystem::path& path) {
    TextFile f;
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) {
        f.error = "there is no such file";
        return f;
    }
    if (std::filesystem::is_directory(status)) {
        f.error = "it is a folder, not a file";
        return f;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        f.error = std::string("it cannot be opened: ") + std::strerror(errno);
        return f;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        f.error = "it could not be read to the end";
        return f;
    }
    f.text = std::move(text).str();
    return f;
}

}  // namespace platform
