/*
 * Moves pictures between memory and PNG files through libpng's simplified API. Writing encodes
 * everything in memory before writeFileReplacing is called, so a failed encoding leaves the disk
 * alone; reading fills a local picture and hands it over only on success. A failure returns false
 * with the reason in error.
 */
#include "platform/render/sdl/png_file.h"

#include <png.h>

#include <string>

#include "platform/files/safe_write.h"

namespace platform {

bool writePng(const std::string& path, const Picture& pic, std::string& error) {
    if (pic.empty()) {
        error = "no picture to write";
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(pic.width);
    image.height = static_cast<png_uint_32>(pic.height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // A null buffer only asks for the byte count, which sizes the buffer for the second call.
    // Stride 0 means rows without padding, as Picture stores them.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pic.rgba.data(), 0, nullptr)) {
        error = "cannot encode " + path + ": " + image.message;
        return false;
    }
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pic.rgba.data(), 0, nullptr)) {
        error = "cannot encode " + path + ": " + image.message;
        return false;
    }
    bytes.resize(size);
    return writeFileReplacing(path, bytes, error);
}

bool readPng(const std::string& path, Picture& pic, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error = "cannot read " + path + ": " + image.message;
        return false;
    }
    // Set after the header and before the pixels, so libpng converts other colour types to the
    // four bytes per pixel allocated below.
    image.format = PNG_FORMAT_RGBA;
    Picture out(static_cast<int>(image.width), static_cast<int>(image.height));
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        error = "cannot read " + path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    pic = std::move(out);
    return true;
}

}  // namespace platform
