#pragma once
// The application's read-only data files (layouts and the like). They live in
// one assets folder: the one named by an environment variable the
// application names, when it is set and not empty, so an installed or moved
// binary can be pointed at its data, otherwise the folder the build chose.
#include <cstddef>
#include <filesystem>
#include <string>

namespace platform {

// The folder to read from: $variableName when set, otherwise `builtIn`, the
// build's own assets folder.
std::filesystem::path assetsFolder(const char* variableName, const std::filesystem::path& builtIn);
// The same from a given variable value (null when unset), for tests.
std::filesystem::path assetsFolderFrom(const char* variable, const std::filesystem::path& builtIn);

struct TextFile {
    std::string text;
    std::string error;  // empty on success; otherwise why the file could not be read
};

// Reads a whole file as bytes. Only a regular file (or a link to one) of at
// most `maxBytes` is read: a missing file, a folder, a pipe, a device, an
// unreadable or an oversized file comes back as an error in plain words,
// never as an empty or endless text.
TextFile readTextFile(const std::filesystem::path& path, std::size_t maxBytes);

}  // namespace platform
