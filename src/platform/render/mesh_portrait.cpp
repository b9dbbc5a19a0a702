/*
 * Rasterises flat-lit triangles into a small RGBA picture in plain code. gather brings the
 * triangles of each part into view space and gives each one its lit colour; drawPortrait then
 * measures their extent, scales them onto a finer sample grid, keeps the nearest triangle at each
 * sample and averages the samples down to pixels. Lighting has to come before that scaling, which
 * flips y and stretches x and y but not z and so would bend the normals.
 */
#include "platform/render/mesh_portrait.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {
namespace {

struct Triangle {
    Vec3 a, b, c;  // view space: x right, y up, z toward the viewer
    Color color;
};

// Twice the signed area of the triangle a, b, (px, py): for a = (0,0), b = (4,0) and the point
// (0,3) it is 12. The sign tells on which side of a-b the point lies.
float edge(Vec3 a, Vec3 b, float px, float py) { return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x); }

Color shade(const Triangle& t, const PortraitLight& light) {
    Vec3 n = cross(t.b - t.a, t.c - t.a);
    const float len = std::sqrt(dot(n, n));
    if (len > 1e-9f) n = n * (1.0f / len);
    // Makes the winding irrelevant, which matters because turnedCamera mirrors z and open meshes
    // can show their backs.
    if (n.z < 0) n = n * -1.0f;  // the side the viewer sees
    const Vec3 toward = light.toLight * (1.0f / std::sqrt(dot(light.toLight, light.toLight)));
    const float facing = light.bothSides ? std::fabs(dot(n, toward)) : std::max(0.0f, dot(n, toward));
    // With the default light a face square to it gets 0.45 + 0.6 = 1.05, hence the cap at 1 below.
    const float l = light.ambient + light.diffuse * facing;
    return {std::min(1.0f, t.color.r * l), std::min(1.0f, t.color.g * l), std::min(1.0f, t.color.b * l), 1};
}

std::vector<Triangle> gather(const std::vector<PortraitPart>& parts, const Mat4& view, const PortraitLight& light) {
    std::vector<Triangle> out;
    for (const PortraitPart& part : parts) {
        if (!part.mesh) continue;
        const Mat4 toView = view * part.model;
        const auto& v = part.mesh->vertices;
        const auto& idx = part.mesh->indices;
        for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
            // A triangle with an index past the vertices is dropped whole; the loop bound drops
            // one or two leftover indices at the end.
            if (idx[i] >= v.size() || idx[i + 1] >= v.size() || idx[i + 2] >= v.size()) continue;
            Triangle t;
            Vec3* corners[3] = {&t.a, &t.b, &t.c};
            Color sum{0, 0, 0, 0};
            for (int k = 0; k < 3; ++k) {
                const Vertex& vx = v[idx[i + static_cast<std::size_t>(k)]];
                *corners[k] = toView.transformPoint(vx.position);
                // Corner colours are averaged into one, since a face is flat. Alpha is fixed at 1,
                // so neither vertex nor tint alpha makes a part see-through.
                sum = {sum.r + vx.color.r / 3, sum.g + vx.color.g / 3, sum.b + vx.color.b / 3, 1};
            }
            t.color = {sum.r * part.tint.r, sum.g * part.tint.g, sum.b * part.tint.b, 1};
            t.color = shade(t, light);
            out.push_back(t);
        }
    }
    return out;
}

}  // namespace

PortraitCamera turnedCamera(const PortraitView& view) {
    PortraitCamera camera;
    camera.view = Mat4::trs({0, 0, 0}, Quat::euler(view.pitch, 0, 0) * Quat::yaw(view.yaw), {1, 1, 1});
    // Negating the whole z row makes a larger z nearer, which the depth test and the normal flip
    // in shade rely on.
    for (int col = 0; col < 4; ++col) camera.view.at(2, col) = -camera.view.at(2, col);  // toward the viewer
    camera.margin = view.margin;
    return camera;
}

Picture drawPortrait(const std::vector<PortraitPart>& parts, int width, int height, const PortraitView& view) {
    return drawPortrait(parts, width, height, turnedCamera(view));
}

Picture drawPortrait(const std::vector<PortraitPart>& parts, int width, int height, const PortraitCamera& camera,
                     const PortraitLight& light) {
    Picture out(std::max(width, 1), std::max(height, 1));
    std::vector<Triangle> tris = gather(parts, camera.view, light);
    if (tris.empty()) return out;

    float minX = std::numeric_limits<float>::max(), minY = minX, maxX = -minX, maxY = -minX;
    for (const Triangle& t : tris)
        for (const Vec3& p : {t.a, t.b, t.c}) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
    const int samples = std::clamp(camera.supersample, 1, 8);
    const int w = out.width * samples, h = out.height * samples;
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const float usable = 1 - 2 * camera.margin;
    // The tighter axis sets the scale for both, which keeps the proportions. A 64 x 64 picture at
    // 2 samples and margin 0.06 has 128 * 0.88 = 112.64 samples to fill, so a model 2 wide and 1
    // high gets 56.32 per unit. The 1e-6 floor keeps a flat extent from dividing by zero.
    const float scale =
        std::min(fw * usable / std::max(maxX - minX, 1e-6f), fh * usable / std::max(maxY - minY, 1e-6f));
    const float cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
    // y is flipped because picture rows run downward; z keeps its view units, as it is only
    // compared.
    for (Triangle& t : tris)
        for (Vec3* p : {&t.a, &t.b, &t.c}) *p = {(p->x - cx) * scale + fw / 2, fh / 2 - (p->y - cy) * scale, p->z};

    std::vector<float> depth(static_cast<std::size_t>(w) * static_cast<std::size_t>(h),
                             -std::numeric_limits<float>::max());
    std::vector<Color> big(depth.size(), Color{0, 0, 0, 0});
    for (const Triangle& t : tris) {
        const float area = edge(t.a, t.b, t.c.x, t.c.y);
        if (std::fabs(area) < 1e-9f) continue;
        const Color c = t.color;
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({t.a.x, t.b.x, t.c.x}))));
        const int x1 = std::min(w - 1, static_cast<int>(std::ceil(std::max({t.a.x, t.b.x, t.c.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({t.a.y, t.b.y, t.c.y}))));
        const int y1 = std::min(h - 1, static_cast<int>(std::ceil(std::max({t.a.y, t.b.y, t.c.y}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                // Dividing by the signed area makes the weights positive inside for either
                // winding, so no face is culled.
                const float wa = edge(t.b, t.c, px, py) / area, wb = edge(t.c, t.a, px, py) / area;
                const float wc = 1 - wa - wb;
                if (wa < 0 || wb < 0 || wc < 0) continue;
                const float z = wa * t.a.z + wb * t.b.z + wc * t.c.z;
                const std::size_t i =
                    static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
                // On equal depth the triangle drawn first stays, so the order of parts decides
                // between coincident faces.
                if (z <= depth[i]) continue;
                depth[i] = z;
                big[i] = c;
            }
    }
    // Each output pixel is the mean of its samples, colour weighted by coverage.
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            Color sum{0, 0, 0, 0};
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx) {
                    const Color& s = big[static_cast<std::size_t>(y * samples + sy) * static_cast<std::size_t>(w) +
                                         static_cast<std::size_t>(x * samples + sx)];
                    sum = {sum.r + s.r * s.a, sum.g + s.g * s.a, sum.b + s.b * s.a, sum.a + s.a};
                }
            const auto n = static_cast<float>(samples * samples);
            // Dividing by the covered samples alone keeps empty ones from darkening the rim: one
            // white sample out of four gives white at alpha 0.25.
            out.set(x, y,
                    sum.a > 0 ? Color{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / n} : Color{0, 0, 0, 0});
        }
    return out;
}

}  // namespace platform
