#include "content/icons/model_icon.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {
namespace {

using platform::Color;
using platform::Mat4;
using platform::Vec3;

constexpr int kSamples = 3;  // per pixel along each side: smooth edges

struct Projected {
    Vec3 p;  // picture x, y (down), depth (larger is nearer)
};

Mat4 relativeTo(const platform::SceneObject& root, const platform::SceneObject& o) {
    // The root's own placement is left out: the icon shows the model, not where it stands.
    Mat4 m = o.worldMatrix();
    const Mat4 rootWorld = root.worldMatrix();
    // Inverse of a rotation-translation-uniform-scale root: done through its transform of the axes.
    const Vec3 origin = rootWorld.transformPoint({0, 0, 0});
    const Vec3 ax = rootWorld.transformPoint({1, 0, 0}) - origin;
    const Vec3 ay = rootWorld.transformPoint({0, 1, 0}) - origin;
    const Vec3 az = rootWorld.transformPoint({0, 0, 1}) - origin;
    Mat4 inv;
    const Vec3 axes[3] = {ax * (1 / ax.lengthSquared()), ay * (1 / ay.lengthSquared()), az * (1 / az.lengthSquared())};
    for (int r = 0; r < 3; ++r) {
        inv.at(r, 0) = axes[r].x;
        inv.at(r, 1) = axes[r].y;
        inv.at(r, 2) = axes[r].z;
        inv.at(r, 3) = -(axes[r].x * origin.x + axes[r].y * origin.y + axes[r].z * origin.z);
    }
    return inv * m;
}

Vec3 viewOf(Vec3 p, const IconView& view) {
    const float yaw = view.yaw / platform::kDegPerRad, pitch = view.pitch / platform::kDegPerRad;
    const float x1 = p.x * std::cos(yaw) - p.z * std::sin(yaw);
    const float z1 = p.x * std::sin(yaw) + p.z * std::cos(yaw);
    const float y2 = p.y * std::cos(pitch) - z1 * std::sin(pitch);
    const float z2 = p.y * std::sin(pitch) + z1 * std::cos(pitch);
    return {x1, y2, z2};
}

float edge(Vec3 a, Vec3 b, float x, float y) { return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x); }

}  // namespace

std::vector<IconPart> iconPartsOf(const platform::SceneObject& root) {
    std::vector<platform::MeshRenderer*> renderers;
    root.getAllInChildren(renderers);
    std::vector<IconPart> parts;
    for (const platform::MeshRenderer* r : renderers) {
        if (!r->hasMesh() || !r->object().activeInHierarchy()) continue;
        parts.push_back({r->drawnMesh(), relativeTo(root, r->object()), r->material.tint});
    }
    return parts;
}

platform::Picture renderModelIcon(const std::vector<IconPart>& parts, int width, int height, const IconView& view) {
    struct Tri {
        Vec3 a, b, c;
        Color color;
    };
    std::vector<Tri> tris;
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    const Vec3 sun = viewOf(Vec3{-0.5f, 0.8f, 0.45f}.normalized(), view);
    for (const IconPart& part : parts) {
        if (!part.mesh) continue;
        const platform::Mesh& m = *part.mesh;
        for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            const platform::Vertex* v[3] = {&m.vertices[m.indices[i]], &m.vertices[m.indices[i + 1]],
                                            &m.vertices[m.indices[i + 2]]};
            Vec3 p[3];
            for (int k = 0; k < 3; ++k) {
                p[k] = viewOf(part.transform.transformPoint(v[k]->position), view);
                lo = {std::min(lo.x, p[k].x), std::min(lo.y, p[k].y), std::min(lo.z, p[k].z)};
                hi = {std::max(hi.x, p[k].x), std::max(hi.y, p[k].y), std::max(hi.z, p[k].z)};
            }
            Vec3 n = platform::cross(p[1] - p[0], p[2] - p[0]);
            if (n.lengthSquared() < 1e-12f) continue;
            n = n.normalized();
            const float light = 0.5f + 0.6f * std::max(0.0f, std::fabs(platform::dot(n, sun)));
            const Color c{(v[0]->color.r + v[1]->color.r + v[2]->color.r) / 3 * part.tint.r * light,
                          (v[0]->color.g + v[1]->color.g + v[2]->color.g) / 3 * part.tint.g * light,
                          (v[0]->color.b + v[1]->color.b + v[2]->color.b) / 3 * part.tint.b * light, 1};
            tris.push_back({p[0], p[1], p[2], c});
        }
    }
    platform::Picture out(width, height);
    if (tris.empty()) return out;

    const int sw = width * kSamples, sh = height * kSamples;
    const float spanX = std::max(hi.x - lo.x, 1e-4f), spanY = std::max(hi.y - lo.y, 1e-4f);
    const float usable = 1 - 2 * view.margin;
    const float fw = static_cast<float>(sw), fh = static_cast<float>(sh);
    const float scale = std::min(fw * usable / spanX, fh * usable / spanY);
    const float offX = (fw - spanX * scale) / 2, offY = (fh - spanY * scale) / 2;
    const auto toPixels = [&](Vec3 p) { return Vec3{offX + (p.x - lo.x) * scale, offY + (hi.y - p.y) * scale, p.z}; };

    std::vector<float> depth(static_cast<std::size_t>(sw) * static_cast<std::size_t>(sh),
                             -std::numeric_limits<float>::infinity());
    std::vector<Color> color(depth.size(), Color{0, 0, 0, 0});
    for (const Tri& t : tris) {
        const Vec3 a = toPixels(t.a), b = toPixels(t.b), c = toPixels(t.c);
        const float area = edge(a, b, c.x, c.y);
        if (std::fabs(area) < 1e-6f) continue;
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        const int x1 = std::min(sw - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        const int y1 = std::min(sh - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                const float w0 = edge(b, c, px, py) / area, w1 = edge(c, a, px, py) / area, w2 = edge(a, b, px, py) / area;
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                const float z = w0 * a.z + w1 * b.z + w2 * c.z;
                const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(sw) + static_cast<std::size_t>(x);
                if (z <= depth[at]) continue;
                depth[at] = z;
                color[at] = t.color;
            }
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Color sum{0, 0, 0, 0};
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const Color& c = color[static_cast<std::size_t>(y * kSamples + sy) * static_cast<std::size_t>(sw) +
                                           static_cast<std::size_t>(x * kSamples + sx)];
                    sum = {sum.r + c.r * c.a, sum.g + c.g * c.a, sum.b + c.b * c.a, sum.a + c.a};
                }
            const float n = kSamples * kSamples;
            out.set(x, y, sum.a > 0 ? Color{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / n} : Color{0, 0, 0, 0});
        }
    return out;
}

}  // namespace game
