#pragma once
// What a camera sees, as plain math shared by the renderer and the
// visibility pass (which runs headless too): view and projection matrices
// and the view frustum.
//
// The world is Y up with +z forward and +x to the right of it; a camera
// looks along its object's forward axis with its up axis up the screen.
#include "platform/core/math.h"
#include "platform/render/components.h"

namespace platform {

struct View {
    Mat4 view, projection, viewProjection;
    Vec3 eye, forward, right, up;
    float aspect = 1;
    bool orthographic = false;
    float nearPlane = 0.3f, farPlane = 1000;
};

// The vertical field of view the camera uses at this aspect (width / height).
float verticalFieldOfView(const Camera& lens, float aspect);

// The camera's lens placed at `eye` with `rotation`; aspect is width / height.
View makeView(const Camera& lens, Vec3 eye, Quat rotation, float aspect);
// The camera at its object's world pose.
View makeView(const Camera& camera, float aspect);

// A point in window pixels (x right, y down); z is the depth in [0, 1] and
// negative w (behind the camera) gives z < 0.
Vec3 worldToScreen(const View& view, Vec3 world, float width, float height);

class Frustum {
public:
    explicit Frustum(const Mat4& viewProjection);
    // True when any part of the sphere may be inside.
    bool intersectsSphere(Vec3 center, float radius) const;

private:
    struct Plane {
        Vec3 n;
        float d;
    };
    Plane planes_[6];
};

}  // namespace platform
