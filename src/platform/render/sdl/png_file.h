#pragma once
// PNG files of pictures (8-bit RGBA), through libpng.
#include <string>

#include "platform/render/picture.h"

namespace platform {

// Writes the whole file or nothing under the name, and only to a regular
// file or a new one (see writeFileReplacing).
bool writePng(const std::string& path, const Picture& picture, std::string& error);
bool readPng(const std::string& path, Picture& picture, std::string& error);

}  // namespace platform
