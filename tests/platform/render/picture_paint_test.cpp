// Laying colour over a picture: text and its outline are painted this way, so
// a wrong blend shows as dark fringes or holes round every letter.
#include <gtest/gtest.h>

#include "platform/render/picture.h"

namespace {

using platform::Color;
using platform::Picture;

// One row of the blend table. Channels run from 0 to 1 with straight alpha, and coverage scales
// the paint's own alpha.
struct PaintCase {
    const char* name;
    Color below;  // what the pixel held
    Color paint;
    float coverage;
    Color want;
};

TEST(PicturePaintOver, BlendsStraightAlphaOverWhatThePixelHolds) {
    const PaintCase cases[] = {
        {"full cover on clear", {0, 0, 0, 0}, {1, 0.5f, 0, 1}, 1, {1, 0.5f, 0, 1}},
        {"half cover on clear keeps the colour, halves the alpha", {0, 0, 0, 0}, {1, 0, 0, 1}, 0.5f, {1, 0, 0, 0.5f}},
        {"half cover on opaque mixes the colours", {0, 0, 1, 1}, {1, 0, 0, 1}, 0.5f, {0.5f, 0, 0.5f, 1}},
        {"no cover changes nothing", {0, 1, 0, 1}, {1, 0, 0, 1}, 0, {0, 1, 0, 1}},
        {"a see-through paint counts its own alpha", {0, 0, 0, 1}, {1, 1, 1, 0.5f}, 1, {0.5f, 0.5f, 0.5f, 1}},
    };
    for (const PaintCase& c : cases) {
        SCOPED_TRACE(c.name);
        Picture p(1, 1);
        p.set(0, 0, c.below);
        // The paint weighs its alpha times the coverage. Red at 0.5 over opaque blue gives 0.5
        // red, 0.5 blue and alpha 1; over a clear pixel the colour stays full red and only the
        // alpha drops to 0.5.
        p.paintOver(0, 0, c.paint, c.coverage);
        const Color got = p.colorAt(0, 0);
        // Channels are stored as bytes, where 0.5 would be 127.5 and has to round, so one byte
        // step is the slack.
        EXPECT_NEAR(got.r, c.want.r, 1.0f / 255);
        EXPECT_NEAR(got.g, c.want.g, 1.0f / 255);
        EXPECT_NEAR(got.b, c.want.b, 1.0f / 255);
        EXPECT_NEAR(got.a, c.want.a, 1.0f / 255);
    }
}

TEST(PicturePaintOver, APointOutsideThePictureOrAPictureDrawnPastTheEdgeIsClipped) {
    Picture p(2, 2);
    for (int x : {-1, 2}) p.paintOver(x, 0, {1, 1, 1, 1}, 1);
    for (int y : {-1, 2}) p.paintOver(0, y, {1, 1, 1, 1}, 1);
    // A new picture is all zero, so looking at every byte also finds a write that wrapped: in row
    // order (2, 0) would land on (0, 1).
    for (std::uint8_t byte : p.rgba) EXPECT_EQ(byte, 0);

    Picture stamp(2, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) stamp.set(x, y, {1, 0, 0, 1});
    p.drawOver(stamp, 1, 1);  // only its top left pixel lands
    EXPECT_EQ(p.colorAt(1, 1).a, 1);
    EXPECT_EQ(p.colorAt(1, 1).r, 1);
    EXPECT_EQ(p.colorAt(0, 0).a, 0);
    EXPECT_EQ(p.colorAt(1, 0).a, 0);
    EXPECT_EQ(p.colorAt(0, 1).a, 0);
}

}  // namespace
