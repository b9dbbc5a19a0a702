/*
 * Stores 8-bit RGBA pixels and does its blending in float, going back to bytes through toByte.
 * drawOver passes each pixel to paintOver, which does the clipping, while set and colorAt index
 * directly and need a point inside the picture. The library's built-in shapes are white with their
 * form in the alpha, and add stamps pictures from one counter shared by all names.
 */
#include "platform/render/picture.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

Picture roundedSquare(int size, float radiusFraction) {
    Picture p(size, size);
    const float half = static_cast<float>(size) * 0.5f, r = half * radiusFraction;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = std::max(std::fabs(static_cast<float>(x) + 0.5f - half) - (half - r), 0.0f);
            const float dy = std::max(std::fabs(static_cast<float>(y) + 0.5f - half) - (half - r), 0.0f);
            // Distance past the rounded outline, negative inside, which the next line turns into a
            // one-pixel ramp. At size 64 and fraction 0.35, r is 11.2: a corner pixel gives about
            // 3.9, so alpha 0, and the middle of a side gives -0.5, so alpha 1.
            const float d = std::sqrt(dx * dx + dy * dy) - r;
            p.set(x, y, {1, 1, 1, std::clamp(0.5f - d, 0.0f, 1.0f)});
        }
    return p;
}

}  // namespace

Color Picture::colorAt(int x, int y) const {
    const std::uint8_t* p = at(x, y);
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Picture::paintOver(int x, int y, Color c, float coverage) {
    if (x < 0 || y < 0 || x >= width || y >= height || coverage <= 0) return;
    std::uint8_t* d = at(x, y);
    const float sa = c.a * coverage, da = static_cast<float>(d[3]) / 255.0f;
    // The resulting alpha, by which the mixed colour is divided again. An opaque colour at
    // coverage 0.5 over an empty pixel keeps its full colour and gets alpha 0.5.
    const float oa = sa + da * (1 - sa);
    if (oa <= 0) return;
    const float src[3] = {c.r, c.g, c.b};
    for (int k = 0; k < 3; ++k) {
        const float dc = static_cast<float>(d[k]) / 255.0f;
        d[k] = toByte((src[k] * sa + dc * da * (1 - sa)) / oa);
    }
    d[3] = toByte(oa);
}

void Picture::drawOver(const Picture& src, int x0, int y0) {
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) {
            const Color c = src.colorAt(x, y);
            // The source alpha travels as coverage and the colour's own alpha is 1, because
            // paintOver multiplies the two.
            paintOver(x0 + x, y0 + y, {c.r, c.g, c.b, 1}, c.a);
        }
}

void Picture::set(int x, int y, Color c) {
    std::uint8_t* p = at(x, y);
    p[0] = toByte(c.r);
    p[1] = toByte(c.g);
    p[2] = toByte(c.b);
    p[3] = toByte(c.a);
}

Picture discPicture(int size, float innerFraction, float softness) {
    Picture p(size, size);
    const float half = static_cast<float>(size) * 0.5f;
    // The ramp lies inside the rim and is at least one pixel wide; softness 1 stretches it to the
    // centre.
    const float edge = std::max(softness * half, 1.0f);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - half, dy = static_cast<float>(y) + 0.5f - half;
            const float d = std::sqrt(dx * dx + dy * dy);
            float a = std::clamp((half - d) / edge, 0.0f, 1.0f);
            if (innerFraction > 0) a = std::min(a, std::clamp((d - half * innerFraction) / edge, 0.0f, 1.0f));
            p.set(x, y, {1, 1, 1, a});
        }
    return p;
}

PictureLibrary::PictureLibrary() {
    add("circle", discPicture(64, 0, 0.04f));
    add("ring", discPicture(128, 0.78f, 0.03f));
    add("soft", discPicture(32, 0, 1.0f));
    add("rounded", roundedSquare(64, 0.35f));
}

void PictureLibrary::add(std::string name, Picture picture) {
    // Replacing a picture gives it a higher number. Counting starts at 1, so the 0 from revision
    // means an unknown name.
    pictures_[std::move(name)] = {std::move(picture), next_++};
}

const Picture* PictureLibrary::find(std::string_view name) const {
    auto it = pictures_.find(name);
    return it == pictures_.end() ? nullptr : &it->second.picture;
}

std::uint64_t PictureLibrary::revision(std::string_view name) const {
    auto it = pictures_.find(name);
    return it == pictures_.end() ? 0 : it->second.revision;
}

}  // namespace platform
