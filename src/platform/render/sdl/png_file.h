#pragma once
// PNG files of pictures (8-bit RGBA), through libpng.
#include <string>

#include "platform/render/picture.h"

namespace platform {

// Writes atomically enough for screenshots: a failure leaves a message and no
// half-written file under the name.
bool writePng(const std::string& path, const Picture& picture, std::string& error);
bool readPng(const std::string& path, Picture& picture, std::string& error);

}  // namespace platform
