/*
 * Paints square icons by testing sample points of each pixel against simple shapes and blending
 * the covered share over what is already there. Coordinates are fractions of the picture's side,
 * so one drawing works at whatever size is asked for. The small helpers compose symbols from
 * discs, rings, polygons and bars, and the public functions choose a symbol, paint it on a fresh
 * canvas and move the picture out. Paint order matters throughout, since a later shape covers an
 * earlier one.
 */
#include "content/icons/painted_icons.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/core/math.h"

namespace game {
namespace {

using platform::Color;
using platform::Picture;
using platform::Vec2;

// Gives 4 x 4 = 16 samples per pixel, so an edge has coverage steps of one sixteenth.
constexpr int kSub = 4;  // samples per pixel side

// A canvas in units of 0..1 across, y down; shapes are painted over each other.
class Painter {
public:
    explicit Painter(int size) : pic_(size, size), size_(size) {}
    // Moves the picture out, so this has to be the last call on a painter.
    Picture take() { return std::move(pic_); }

    // The one place that writes pixels; the other shape methods only supply the inside test. The
    // test runs 16 times per pixel over the whole canvas, however small the shape: at size 96 that
    // is 147456 calls.
    void shape(Color c, const std::function<bool(Vec2)>& inside) {
        for (int y = 0; y < size_; ++y)
            for (int x = 0; x < size_; ++x) {
                int hits = 0;
                for (int sy = 0; sy < kSub; ++sy)
                    for (int sx = 0; sx < kSub; ++sx) {
                        // Samples sit in the middle of their sub-cells. At size 96 the first one
                        // is at 0.125 / 96, about 0.0013.
                        const Vec2 p{(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSub) /
                                         static_cast<float>(size_),
                                     (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSub) /
                                         static_cast<float>(size_)};
                        hits += inside(p) ? 1 : 0;
                    }
                if (hits == 0) continue;
                // The share of samples hit, scaled by the colour's own alpha: 8 hits of 16 with
                // alpha 0.5 give a cover of 0.25.
                const float cover = static_cast<float>(hits) / (kSub * kSub) * c.a;
                const Color old = pic_.colorAt(x, y);
                // Colours are stored unmultiplied, so the weighted sum is divided by the new alpha
                // again. A cover of 0.5 over an empty pixel gives alpha 0.5 and the full new
                // colour, which keeps edges from darkening.
                const float a = cover + old.a * (1 - cover);
                const auto mix = [&](float n, float o) {
                    // The alpha is zero when a fully transparent colour meets an empty pixel; the
                    // test avoids dividing by it.
                    return a > 0 ? (n * cover + o * old.a * (1 - cover)) / a : 0;
                };
                pic_.set(x, y, {mix(c.r, old.r), mix(c.g, old.g), mix(c.b, old.b), a});
            }
    }
    void disc(Vec2 c, float r, Color col) {
        shape(col, [=](Vec2 p) { return (p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y) <= r * r; });
    }
    void ring(Vec2 c, float r0, float r1, Color col) {
        shape(col, [=](Vec2 p) {
            // Compares squared distances, which spares a square root per sample.
            const float d = (p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y);
            return d >= r0 * r0 && d <= r1 * r1;
        });
    }
    // Even-odd rule: a point is inside when a ray from it toward larger x crosses the outline an
    // odd number of times. The points may run either way round, and concave outlines such as the
    // arrow and the star work. The outline closes itself from last point to first.
    void polygon(std::vector<Vec2> pts, Color col) {
        shape(col, [pts = std::move(pts)](Vec2 p) {
            bool in = false;
            for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++)
                if ((pts[i].y > p.y) != (pts[j].y > p.y) &&
                    p.x < (pts[j].x - pts[i].x) * (p.y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
                    in = !in;
            return in;
        });
    }
    // A bar of width w from a to b.
    void bar(Vec2 a, Vec2 b, float w, Color col) {
        shape(col, [=](Vec2 p) {
            const Vec2 ab{b.x - a.x, b.y - a.y};
            const float len2 = ab.x * ab.x + ab.y * ab.y;
            // The nearest point of the segment, held between its ends, which makes the ends of a
            // bar round. The two ends must differ, because their squared distance is the divisor.
            const float t = std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2, 0.0f, 1.0f);
            const float dx = a.x + ab.x * t - p.x, dy = a.y + ab.y * t - p.y;
            return dx * dx + dy * dy <= w * w / 4;
        });
    }

private:
    Picture pic_;
    int size_;
};

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kDark{0.12f, 0.1f, 0.14f, 1};
constexpr Color kIron{0.3f, 0.32f, 0.36f, 1};
constexpr Color kRed{0.9f, 0.25f, 0.22f, 1};
constexpr Color kGold{1, 0.8f, 0.25f, 1};
constexpr Color kBlue{0.35f, 0.7f, 1, 1};
constexpr Color kGreen{0.4f, 0.85f, 0.4f, 1};

// One upward chevron, 0.14 thick. With y at 0.22 the tip is at 0.12 and the feet end at 0.56.
void chevrons(Painter& p, float y, Color c) {
    p.polygon(
        {{0.2f, y + 0.2f}, {0.5f, y - 0.1f}, {0.8f, y + 0.2f}, {0.8f, y + 0.34f}, {0.5f, y + 0.04f}, {0.2f, y + 0.34f}},
        c);
}

void cannon(Painter& p, Vec2 at, float size) {
    p.bar({at.x - size * 0.35f, at.y}, {at.x + size * 0.4f, at.y - size * 0.12f}, size * 0.3f, kIron);
    // The wheel is painted after the barrel and so covers part of it.
    p.disc({at.x - size * 0.25f, at.y + size * 0.18f}, size * 0.16f, {0.55f, 0.36f, 0.2f, 1});
}

// Two discs and a triangle overlap to make the outline. The colour should be opaque, since a
// translucent one would show the overlaps.
void heart(Painter& p, Color c) {
    p.disc({0.36f, 0.4f}, 0.18f, c);
    p.disc({0.64f, 0.4f}, 0.18f, c);
    p.polygon({{0.2f, 0.47f}, {0.8f, 0.47f}, {0.5f, 0.84f}}, c);
}

void crossedSwords(Painter& p) {
    p.bar({0.22f, 0.2f}, {0.78f, 0.8f}, 0.08f, {0.85f, 0.88f, 0.92f, 1});
    p.bar({0.78f, 0.2f}, {0.22f, 0.8f}, 0.08f, {0.85f, 0.88f, 0.92f, 1});
    p.bar({0.62f, 0.74f}, {0.76f, 0.6f}, 0.07f, kGold);
    p.bar({0.38f, 0.74f}, {0.24f, 0.6f}, 0.07f, kGold);
}

void speedLines(Painter& p, Color c) {
    p.polygon({{0.45f, 0.18f}, {0.85f, 0.5f}, {0.45f, 0.82f}}, c);
    p.bar({0.12f, 0.35f}, {0.38f, 0.35f}, 0.06f, c);
    p.bar({0.08f, 0.5f}, {0.4f, 0.5f}, 0.06f, c);
    p.bar({0.12f, 0.65f}, {0.38f, 0.65f}, 0.06f, c);
}

void chainShot(Painter& p) {
    p.disc({0.28f, 0.5f}, 0.14f, kIron);
    p.disc({0.72f, 0.5f}, 0.14f, kIron);
    // Links are 0.08 apart and 0.1 across, so neighbours overlap and read as a chain.
    for (int i = 0; i < 4; ++i)
        p.ring({0.38f + 0.08f * static_cast<float>(i), 0.5f}, 0.025f, 0.05f, {0.6f, 0.6f, 0.65f, 1});
}

void mine(Painter& p) {
    for (int i = 0; i < 8; ++i) {
        // Eighths of a turn, 45 degrees apart. The spikes start at the centre and reach 0.32; the
        // body of radius 0.22 is painted over them, leaving only the tips.
        const float a = static_cast<float>(i) * platform::kPi / 4;
        p.bar({0.5f, 0.55f}, {0.5f + std::cos(a) * 0.32f, 0.55f + std::sin(a) * 0.32f}, 0.07f, kIron);
    }
    p.disc({0.5f, 0.55f}, 0.22f, kDark);
    p.disc({0.44f, 0.49f}, 0.05f, {1, 1, 1, 0.5f});
}

void target(Painter& p) {
    p.ring({0.5f, 0.5f}, 0.3f, 0.38f, kRed);
    p.ring({0.5f, 0.5f}, 0.12f, 0.2f, kRed);
    p.bar({0.5f, 0.06f}, {0.5f, 0.3f}, 0.05f, kWhite);
    p.bar({0.5f, 0.7f}, {0.5f, 0.94f}, 0.05f, kWhite);
    p.bar({0.06f, 0.5f}, {0.3f, 0.5f}, 0.05f, kWhite);
    p.bar({0.7f, 0.5f}, {0.94f, 0.5f}, 0.05f, kWhite);
}

void balls(Painter& p, int n) {
    // Centres the row on 0.5 with a spacing of 0.24: two balls sit at 0.38 and 0.62, three at
    // 0.26, 0.5 and 0.74.
    for (int i = 0; i < n; ++i)
        p.disc({0.5f + (static_cast<float>(i) - static_cast<float>(n - 1) * 0.5f) * 0.24f, 0.55f}, 0.13f, kDark);
    p.polygon({{0.2f, 0.3f}, {0.5f, 0.1f}, {0.8f, 0.3f}}, kGold);
}

void clock(Painter& p) {
    p.disc({0.5f, 0.52f}, 0.36f, kWhite);
    p.ring({0.5f, 0.52f}, 0.3f, 0.36f, kBlue);
    p.bar({0.5f, 0.52f}, {0.5f, 0.28f}, 0.06f, kDark);
    p.bar({0.5f, 0.52f}, {0.68f, 0.6f}, 0.06f, kDark);
    p.polygon({{0.72f, 0.12f}, {0.92f, 0.2f}, {0.78f, 0.32f}}, kBlue);
}

void rudder(Painter& p) {
    p.ring({0.5f, 0.5f}, 0.22f, 0.3f, {0.6f, 0.4f, 0.2f, 1});
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * platform::kPi / 4;
        // Spokes run to 0.42, past the rim's outer radius of 0.3, so their ends stick out as
        // handles.
        p.bar({0.5f, 0.5f}, {0.5f + std::cos(a) * 0.42f, 0.5f + std::sin(a) * 0.42f}, 0.06f, {0.6f, 0.4f, 0.2f, 1});
    }
    p.disc({0.5f, 0.5f}, 0.08f, kGold);
}

}  // namespace

Picture arrowIcon(int size) {
    Painter p(size);
    p.polygon(
        {{0.5f, 0.06f}, {0.92f, 0.5f}, {0.66f, 0.5f}, {0.66f, 0.94f}, {0.34f, 0.94f}, {0.34f, 0.5f}, {0.08f, 0.5f}},
        kWhite);
    return p.take();
}

Picture coinIcon(int size) {
    Painter p(size);
    p.disc({0.5f, 0.5f}, 0.46f, {0.82f, 0.6f, 0.12f, 1});
    p.disc({0.5f, 0.5f}, 0.37f, {1, 0.84f, 0.3f, 1});
    p.polygon({{0.5f, 0.26f},
               {0.58f, 0.44f},
               {0.76f, 0.46f},
               {0.62f, 0.58f},
               {0.66f, 0.76f},
               {0.5f, 0.66f},
               {0.34f, 0.76f},
               {0.38f, 0.58f},
               {0.24f, 0.46f},
               {0.42f, 0.44f}},
              {0.86f, 0.64f, 0.16f, 1});
    return p.take();
}

// Rows without a case of their own fall through to the mine, so a new upgrade row needs a case
// here to get its own picture.
Picture statIcon(int row, int size) {
    Painter p(size);
    switch (row) {
        case 0:
            heart(p, kRed);
            break;
        case 1:
            crossedSwords(p);
            break;
        case 2:
            speedLines(p, kBlue);
            break;
        case 3:
            cannon(p, {0.52f, 0.5f}, 0.9f);
            break;
        case 4:
            chainShot(p);
            break;
        default:
            mine(p);
            break;
    }
    return p.take();
}

// In the skill panel's order: double attack, triple attack, faster reload,
// faster shells, accuracy, range, sailing speed, turning, damage.
Picture skillIcon(int skill, int size) {
    Painter p(size);
    // The round plate goes down first so that the symbol lies on top of it.
    p.disc({0.5f, 0.5f}, 0.48f, {0.16f, 0.26f, 0.44f, 1});
    switch (skill) {
        case 0:
            balls(p, 2);
            break;
        case 1:
            balls(p, 3);
            break;
        case 2:
            clock(p);
            break;
        case 3:
            // Painted before the speed lines, whose alpha of 0.7 lets the ball show through the
            // arrowhead.
            p.disc({0.64f, 0.5f}, 0.15f, kDark);
            speedLines(p, {1, 1, 1, 0.7f});
            break;
        case 4:
            target(p);
            break;
        case 5:
            p.ring({0.5f, 0.5f}, 0.36f, 0.42f, kGreen);
            p.ring({0.5f, 0.5f}, 0.18f, 0.23f, kGreen);
            chevrons(p, 0.22f, kWhite);
            break;
        case 6:
            speedLines(p, kBlue);
            break;
        case 7:
            rudder(p);
            break;
        default:
            crossedSwords(p);
            break;
    }
    return p.take();
}

}  // namespace game
