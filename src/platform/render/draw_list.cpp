/*
 * Turns the scene into plain draw records for one camera. gatherDrawList stores the view first,
 * then passes the engine's behaviours through a Gatherer, which culls against the frustum and
 * files what remains by pass. Depths and camera-facing axes are read from the view already in the
 * output list, so it has to be set before the first visit. Matrices come from drawnWorldMatrix,
 * which works animator poses into an object's transform. At the end opaque meshes are grouped by
 * mesh, and transparent meshes and quads get one shared drawing order.
 */
#include "platform/render/draw_list.h"

#include <algorithm>
#include <cmath>

#include "platform/render/text_runs.h"
#include "platform/render/visibility_system.h"

namespace platform {

namespace {

Mat4 scaleMatrix(Vec3 s) { return Mat4::trs({}, Quat::identity(), s); }

bool anyPoseOn(const Animator& a) {
    for (const auto& [name, pose] : a.poses)
        if (a.getBool(name)) return true;
    return false;
}

// Looks at the object itself and then each ancestor up to the root, because a pose on a parent
// moves its children too.
bool posedFromAbove(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parent())
        if (const Animator* a = o->get<Animator>(); a && a->isActiveAndEnabled() && anyPoseOn(*a)) return true;
    return false;
}

// Rebuilds the world matrix through the parents, slipping the pose between rotation and scale:
// parent * T * R * pose * S. A pose's offset is therefore in the object's rotated axes and is not
// multiplied by the object's own scale, though the scales of its ancestors still apply.
Mat4 posedWorld(const SceneObject& o) {
    Mat4 local = Mat4::trs(o.localPosition(), o.localRotation(), {1, 1, 1});
    if (const Animator* a = o.get<Animator>(); a && a->isActiveAndEnabled()) local = local * animatorPose(*a);
    local = local * scaleMatrix(o.localScale());
    return o.parent() ? posedWorld(*o.parent()) * local : local;
}

float maxScale(Vec3 s) { return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}); }

Vec3 axisOf(const Mat4& m, int column) { return {m.at(0, column), m.at(1, column), m.at(2, column)}; }

class Gatherer {
public:
    Gatherer(DrawList& out, const Frustum& frustum) : out_(out), frustum_(frustum) {}

    void visit(const Behaviour& b) {
        if (!b.isActiveAndEnabled() || b.object().destroyQueued()) return;
        if (auto* r = dynamic_cast<const MeshRenderer*>(&b)) addMesh(*r);
        else if (auto* s = dynamic_cast<const SpriteRenderer*>(&b)) addSprite(*s);
        else if (auto* t = dynamic_cast<const TextMesh*>(&b)) addText(*t);
        else if (auto* p = dynamic_cast<const ParticleBurst*>(&b)) addBurst(*p);
        else if (auto* l = dynamic_cast<const DirectionalLight*>(&b)) addLight(*l);
    }

private:
    // Measured along the view axis, not as straight distance, so objects side by side in a plane
    // facing the camera get the same depth.
    float depthOf(Vec3 p) const { return dot(p - out_.view.eye, out_.view.forward); }

    void addMesh(const MeshRenderer& r) {
        const MeshPtr& mesh = r.drawnMesh();
        if (!mesh || mesh->indices.empty()) return;
        const Sphere bounds = worldBounds(r);
        if (!frustum_.intersectsSphere(bounds.center, bounds.radius)) return;
        MeshDraw d;
        d.mesh = mesh;
        d.model = drawnWorldMatrix(r.object());
        d.tint = r.material.tint;
        d.metallic = r.material.getFloat("_Metallic");
        d.glossiness = r.material.getFloat("_Glossiness");
        d.waves = r.material.getFloat("_WaveHeight", 1);
        d.unlit = r.material.unlit;
        d.sortingOrder = r.sortingOrder;
        d.depth = depthOf(bounds.center);
        // Water is tested first, so see-through water still goes to the water list. A tint alpha
        // below 1 makes a mesh transparent even when its material is not marked so.
        if (r.material.water) out_.water.push_back(std::move(d));
        else if (r.material.transparent || r.material.tint.a < 1) out_.transparentMeshes.push_back(std::move(d));
        else out_.opaque.push_back(std::move(d));
    }

    // The radius is taken around q.center, which is the pivot and not necessarily the middle, so
    // callers must pass one that covers the quad from there.
    void addQuad(QuadDraw q, float radius) {
        if (!frustum_.intersectsSphere(q.center, radius)) return;
        q.depth = depthOf(q.center);
        out_.quads.push_back(std::move(q));
    }

    // The quad's axes: facing the camera, or the object's own x and y.
    void placeAxes(QuadDraw& q, const SceneObject& o, bool faceCamera, Vec2 size) {
        const Mat4 world = drawnWorldMatrix(o);
        const Vec3 scale = o.lossyScale();
        q.center = {world.at(0, 3), world.at(1, 3), world.at(2, 3)};
        if (faceCamera) {
            // The view's axes know nothing of the object's scale, so it is multiplied in here:
            // size 2 at scale 3 gives a factor of 6. The other branch takes columns of the world
            // matrix, which already contain the scale.
            q.axisX = out_.view.right * (size.x * scale.x);
            q.axisY = out_.view.up * (size.y * scale.y);
        } else {
            q.axisX = axisOf(world, 0) * size.x;
            q.axisY = axisOf(world, 1) * size.y;
        }
    }

    void addSprite(const SpriteRenderer& s) {
        QuadDraw q;
        q.kind = QuadKind::Sprite;
        placeAxes(q, s.object(), s.faceCamera, s.size);
        q.pivot = s.pivot;
        q.color = s.color;
        q.picture = s.sprite;
        // The floor keeps the repeat above zero. A tiled sprite of size 4 by 2 repeats its picture
        // four times across and twice up.
        if (s.tiled) q.uvRepeat = {std::max(s.size.x, 1e-3f), std::max(s.size.y, 1e-3f)};
        q.sortingOrder = s.sortingOrder;
        // The two lengths together are never less than the diagonal, so the sphere covers the quad
        // for a pivot anywhere inside it: sides of 3 and 4 give 7, against a diagonal of 5.
        const float reach = q.axisX.length() + q.axisY.length();
        addQuad(std::move(q), reach);
    }

    void addText(const TextMesh& t) {
        if (t.text.empty()) return;
        int order = t.sortingOrder;
        // A MeshRenderer without a mesh acts as the text's renderer: disabled, it hides the text,
        // and otherwise its sorting order replaces the text's own. One that has a mesh does not
        // affect the text.
        if (const MeshRenderer* r = t.object().get<MeshRenderer>(); r && !r->hasMesh()) {
            if (!r->enabled()) return;
            order = r->sortingOrder;
        }
        QuadDraw q;
        q.kind = QuadKind::Text;
        placeAxes(q, t.object(), t.faceCamera, {t.characterSize, t.characterSize});
        q.pivot = t.pivot;
        q.color = t.color;
        q.text = t.text;
        q.bold = t.bold;
        q.outline = t.outline;
        q.outlineColor = t.outlineColor;
        q.sortingOrder = order;
        // The rendered width is not known yet, so culling allows one line height per character and
        // one more: five characters at a height of 2 give a radius of 12.
        const float reach = q.axisY.length() * static_cast<float>(utf8Length(t.text) + 1);
        addQuad(std::move(q), reach);
    }

    void addBurst(const ParticleBurst& b) {
        const Mat4 world = drawnWorldMatrix(b.object());
        for (int i = 0; i < b.count; ++i) {
            Particle p;
            if (!burstParticle(b, world, i, p)) continue;
            QuadDraw q;
            q.kind = QuadKind::Particle;
            q.center = p.position;
            q.axisX = out_.view.right * p.size;
            q.axisY = out_.view.up * p.size;
            q.color = {b.color.r, b.color.g, b.color.b, b.color.a * p.alpha};
            q.picture = "circle";
            addQuad(std::move(q), p.size);
        }
    }

    void addLight(const DirectionalLight& l) {
        // The first active light met wins; if there is none, the defaults in DrawList stay.
        if (lightFound_) return;
        lightFound_ = true;
        out_.lightDirection = l.object().forward().normalized();
        // Intensity is folded into the colour, so components may exceed 1. The ambient colour is
        // not scaled by it.
        out_.lightColor = {l.color.r * l.intensity, l.color.g * l.intensity, l.color.b * l.intensity, 1};
        out_.ambient = l.ambient;
    }

    DrawList& out_;
    const Frustum& frustum_;
    bool lightFound_ = false;
};

// Sorts small keys that refer to the draws by index, leaving the records where they are.
// Reordering transparentMeshes or quads afterwards would make those indices point at the wrong
// items.
void orderTransparent(DrawList& out) {
    struct Key {
        int order;
        float depth;
        std::size_t seq;
        TransparentItem item;
    };
    std::vector<Key> keys;
    keys.reserve(out.transparentMeshes.size() + out.quads.size());
    // Numbers the meshes first and then the quads, so in a full tie a mesh comes before a quad. As
    // no two keys share a number, the unstable std::sort still gives a repeatable order.
    std::size_t seq = 0;
    for (std::size_t i = 0; i < out.transparentMeshes.size(); ++i)
        keys.push_back({out.transparentMeshes[i].sortingOrder, out.transparentMeshes[i].depth, seq++, {false, i}});
    for (std::size_t i = 0; i < out.quads.size(); ++i)
        keys.push_back({out.quads[i].sortingOrder, out.quads[i].depth, seq++, {true, i}});
    // Sorting order outranks distance: an item of order 0 at depth 5 is drawn before one of order
    // 1 at depth 50.
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.depth != b.depth) return a.depth > b.depth;  // far first
        return a.seq < b.seq;
    });
    out.transparent.clear();
    for (const Key& k : keys) out.transparent.push_back(k.item);
}

}  // namespace

// Each pose that is on grows from identity with its own progress, and the results are multiplied
// in the order of a.poses. Matrix products do not commute, so that order shows when several poses
// are on.
Mat4 animatorPose(const Animator& a) {
    Mat4 m;
    for (const auto& [name, pose] : a.poses) {
        if (!a.getBool(name)) continue;
        // The floor avoids a division by zero; a pose of zero seconds completes within a
        // millisecond.
        const float span = std::max(pose.seconds, 1e-3f);
        // With a delay of 0.5 and a length of 2 seconds, 1.5 seconds on gives t = 0.5: half the
        // offset and half the angles. During the delay t is held at 0, and after the end at 1.
        const float t = std::clamp((a.secondsOn(name) - pose.delay) / span, 0.0f, 1.0f);
        m = m * Mat4::trs(pose.offset * t, Quat::euler(pose.eulerDegrees * t), {1, 1, 1});
    }
    return m;
}

Mat4 drawnWorldMatrix(const SceneObject& object) {
    return posedFromAbove(object) ? posedWorld(object) : object.worldMatrix();
}

// Computes the particle afresh from the burst, its matrix, the index and the age, with no state
// kept between frames. On false, out is left untouched.
bool burstParticle(const ParticleBurst& b, const Mat4& world, int index, Particle& out) {
    // A fixed pattern per burst: directions spread over a cone by the golden
    // angle, speeds and lifetimes varied by a hash of the seed and the index.
    auto hash = [&](unsigned salt) {
        // The salt draws separate values for one particle: 1 for lifetime, 2 for spin, 3 for
        // speed, 4 for size. Unsigned overflow wraps by definition, and the result lies in 0 to 1
        // inclusive.
        unsigned h = (static_cast<unsigned>(index) + 1) * 0x9E3779B1u ^ (b.seed + salt) * 0x85EBCA77u;
        h ^= h >> 13;
        h *= 0xC2B2AE3Du;
        h ^= h >> 16;
        return static_cast<float>(h & 0xFFFF) / 65535.0f;
    };
    // Particles live for 65 to 100 percent of the set lifetime, so a burst of 2 seconds thins out
    // from 1.3 seconds on.
    const float life = b.lifetime * (0.65f + 0.35f * hash(1));
    const float t = b.age();
    if (life <= 0 || t >= life || t < 0) return false;
    const Vec3 axis =
        Vec3{world.at(0, 0) * b.direction.x + world.at(0, 1) * b.direction.y + world.at(0, 2) * b.direction.z,
             world.at(1, 0) * b.direction.x + world.at(1, 1) * b.direction.y + world.at(1, 2) * b.direction.z,
             world.at(2, 0) * b.direction.x + world.at(2, 1) * b.direction.y + world.at(2, 2) * b.direction.z}
            .normalized();
    // A cross product with a nearly parallel vector collapses towards zero, so within about 26
    // degrees of vertical the helper changes from y to x.
    const Vec3 helper = std::fabs(axis.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    const Vec3 side = cross(axis, helper).normalized(), side2 = cross(axis, side);
    const float spin = static_cast<float>(index) * 2.39996f + hash(2);
    // The square root spreads particles evenly over the cone's cross-section instead of crowding
    // the middle: of 100, index 24 sits at about half the spread angle. The division by kDegPerRad
    // turns degrees into radians.
    const float cone = b.spreadDegrees / kDegPerRad *
                       std::sqrt((static_cast<float>(index) + 0.5f) / static_cast<float>(std::max(b.count, 1)));
    const Vec3 dir = axis * std::cos(cone) + (side * std::cos(spin) + side2 * std::sin(spin)) * std::sin(cone);
    const float speed = b.speed * (0.55f + 0.45f * hash(3));
    const Vec3 origin{world.at(0, 3), world.at(1, 3), world.at(2, 3)};
    const float k = t / life;
    // Gravity pulls along the world's y axis, however the burst is turned.
    out.position = origin + dir * (speed * t) - Vec3{0, 0.5f * b.gravity * t * t, 0};
    const float scale = maxScale({axisOf(world, 0).length(), axisOf(world, 1).length(), axisOf(world, 2).length()});
    // Size falls to 40 percent over the particle's life and alpha follows 1 - k * k: at half life
    // they are at 70 and 75 percent. The largest axis scale is used, so uneven scaling does not
    // distort the particle.
    out.size = b.size * (0.7f + 0.6f * hash(4)) * (1 - 0.6f * k) * scale;
    out.alpha = 1 - k * k;
    return true;
}

DrawList gatherDrawList(const Engine& engine, int width, int height) {
    DrawList out;
    out.time = engine.time();
    const Camera* camera = viewingCamera(engine);
    // The caller gets empty lists with hasCamera false and just the time set. The height test also
    // protects the aspect ratio from a division by zero.
    if (!camera || width <= 0 || height <= 0) return out;
    out.hasCamera = true;
    out.view = makeView(*camera, static_cast<float>(width) / static_cast<float>(height));
    out.background = camera->background;
    out.fog = camera->fog;
    out.fogStart = camera->fogStart;
    out.fogEnd = camera->fogEnd;
    const Frustum frustum(out.view.viewProjection);
    Gatherer gatherer(out, frustum);
    engine.forEachBehaviour([&](const Behaviour& b) { gatherer.visit(b); });
    // Comparing addresses merely brings equal meshes together; the order of the groups carries no
    // meaning. Within a group the stable sort keeps the order of gathering.
    std::stable_sort(out.opaque.begin(), out.opaque.end(),
                     [](const MeshDraw& a, const MeshDraw& b) { return a.mesh.get() < b.mesh.get(); });
    orderTransparent(out);
    return out;
}

}  // namespace platform
