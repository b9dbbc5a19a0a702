#pragma once
// Pictures: RGBA pixel grids, top row first. The library names the pictures
// sprites and UI images refer to; content registers its own (icons drawn in
// code), and a few plain shapes are always there. Screenshots and rendered
// text come back as pictures too.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/color.h"

namespace platform {

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

    Picture() = default;
    Picture(int w, int h)
        : width(w), height(h), rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0) {}
    bool empty() const { return width <= 0 || height <= 0; }
    std::uint8_t* at(int x, int y) {
        return &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
    }
    const std::uint8_t* at(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
    }
    Color colorAt(int x, int y) const;
    void set(int x, int y, Color c);
    // Lays `c` at `coverage` (0 to 1) over what the pixel holds, straight
    // alpha; a point outside the picture or no coverage changes nothing.
    void paintOver(int x, int y, Color c, float coverage);
    // Lays all of `src` over this picture with its top left corner at (x0, y0).
    void drawOver(const Picture& src, int x0, int y0);
};

// Built-in names: "circle" (filled disc), "ring", "soft" (a blurred dot for
// particles) and "rounded" (a rounded square).
class PictureLibrary {
public:
    PictureLibrary();
    // Replaces any picture of that name; the renderer uploads it again.
    void add(std::string name, Picture picture);
    const Picture* find(std::string_view name) const;
    // Grows with every add, so a renderer can tell a picture has changed.
    std::uint64_t revision(std::string_view name) const;

private:
    struct Entry {
        Picture picture;
        std::uint64_t revision = 0;
    };
    std::map<std::string, Entry, std::less<>> pictures_;
    std::uint64_t next_ = 1;
};

// A disc of coverage with a soft edge, `size` pixels across; used for the
// built-ins and handy for icons drawn in code.
Picture discPicture(int size, float innerFraction, float softness);

}  // namespace platform
