/*
 * Builds the matrices for a camera pose and answers questions with them. A view holds the camera's
 * axes, its world-to-camera matrix, the projection and their product; that product is what maps
 * points to the window and what the frustum takes its six planes from. Near, far and aspect are
 * corrected before any matrix is built, so the stored values match the ones used.
 */
#include "platform/render/view.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.h"

namespace platform {

// Below minAspect the half-angle's tangent grows by minAspect / aspect: 60 degrees with a
// minAspect of 16/9 becomes about 75 at 4/3. The final clamp stays short of 180 degrees, where the
// tangent has no finite value.
float verticalFieldOfView(const Camera& lens, float aspect) {
    float fov = lens.fieldOfView;
    if (lens.minAspect > 0 && aspect > 0 && aspect < lens.minAspect) {
        // Widened so that the width seen at minAspect is still seen.
        const float halfTan = std::tan(fov * 0.5f / kDegPerRad) * lens.minAspect / aspect;
        fov = 2 * std::atan(halfTan) * kDegPerRad;
    }
    return std::clamp(fov, 1.0f, 179.0f);
}

View makeView(const Camera& lens, Vec3 eye, Quat rotation, float aspect) {
    View v;
    v.eye = eye;
    v.forward = rotation.forward();
    v.right = rotation.right();
    v.up = rotation.up();
    v.aspect = aspect > 0 ? aspect : 1;
    v.orthographic = lens.orthographic;
    v.nearPlane = std::max(lens.nearPlane, 1e-3f);
    // Far is kept beyond near, so the depth range is never zero or reversed.
    v.farPlane = std::max(lens.farPlane, v.nearPlane + 1e-3f);
    // Rows are the camera's axes; OpenGL looks down -z, so forward goes in negated.
    Mat4& m = v.view;
    const Vec3 axes[3] = {v.right, v.up, -v.forward};
    for (int r = 0; r < 3; ++r) {
        m.at(r, 0) = axes[r].x;
        m.at(r, 1) = axes[r].y;
        m.at(r, 2) = axes[r].z;
        // Moves the eye to the origin. With the eye at (0, 0, -10) looking along +z, the world
        // origin lands at view z = -10, in front of the camera.
        m.at(r, 3) = -dot(axes[r], eye);
    }
    v.projection = lens.orthographic
                       ? Mat4::orthographic(std::max(lens.orthographicSize, 1e-3f), v.aspect, v.nearPlane, v.farPlane)
                       : Mat4::perspective(verticalFieldOfView(lens, v.aspect), v.aspect, v.nearPlane, v.farPlane);
    v.viewProjection = v.projection * v.view;
    return v;
}

View makeView(const Camera& camera, float aspect) {
    const SceneObject& o = camera.object();
    return makeView(camera, o.position(), o.rotation(), aspect);
}

Vec3 worldToScreen(const View& view, Vec3 p, float width, float height) {
    const Mat4& m = view.viewProjection;
    const float x = m.at(0, 0) * p.x + m.at(0, 1) * p.y + m.at(0, 2) * p.z + m.at(0, 3);
    const float y = m.at(1, 0) * p.x + m.at(1, 1) * p.y + m.at(1, 2) * p.z + m.at(1, 3);
    const float z = m.at(2, 0) * p.x + m.at(2, 1) * p.y + m.at(2, 2) * p.z + m.at(2, 3);
    const float w = m.at(3, 0) * p.x + m.at(3, 1) * p.y + m.at(3, 2) * p.z + m.at(3, 3);
    // Stops before dividing by a w that is zero or negative, which would mirror points from behind
    // the camera onto the window.
    if (w <= 1e-6f) return {0, 0, -1};
    // From [-1, 1] to pixels, with y flipped: x / w = 0.5 in a window 800 wide gives 600, and y /
    // w = 0.5 at a height of 600 gives 150.
    return {(x / w * 0.5f + 0.5f) * width, (0.5f - y / w * 0.5f) * height, z / w * 0.5f + 0.5f};
}

Frustum::Frustum(const Mat4& m) {
    // Each plane is the fourth row plus or minus one of the others.
    for (int i = 0; i < 6; ++i) {
        // The planes come in pairs: left and right, bottom and top, near and far, with normals
        // pointing inward.
        const int axis = i / 2;
        const float sign = (i % 2 == 0) ? 1.0f : -1.0f;
        Vec3 n{m.at(3, 0) + sign * m.at(axis, 0), m.at(3, 1) + sign * m.at(axis, 1), m.at(3, 2) + sign * m.at(axis, 2)};
        float d = m.at(3, 3) + sign * m.at(axis, 3);
        const float len = n.length();
        if (len > 1e-12f) {
            // With a unit normal, the plane equation gives a true distance that can be compared
            // with a radius.
            n = n / len;
            d /= len;
        }
        planes_[i] = {n, d};
    }
}

// A sphere is rejected only when it lies wholly behind one plane, so one near a corner may pass
// although it is outside.
bool Frustum::intersectsSphere(Vec3 c, float radius) const {
    for (const Plane& p : planes_)
        if (dot(p.n, c) + p.d < -radius) return false;
    return true;
}

}  // namespace platform
