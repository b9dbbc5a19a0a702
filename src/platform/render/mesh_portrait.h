#pragma once
// A portrait of a few meshes drawn on the processor into a picture: a fixed
// camera that fits what it sees into the picture, flat shading from one
// light, the vertex colours times each part's tint, a depth test and
// supersampling for smooth edges. For icons and cards that must show a model
// where no camera looks; no textures, no transparency.
#include <vector>

#include "platform/render/components.h"
#include "platform/render/picture.h"

namespace platform {

struct PortraitPart {
    MeshPtr mesh;
    Mat4 model;  // from the mesh's frame to the portrait's
    Color tint{1, 1, 1, 1};
};

// How the portrait is seen: no perspective, and scaled to fit the picture.
struct PortraitCamera {
    Mat4 view;             // from the portrait's frame to the view's: x right, y up, z toward the viewer
    float margin = 0.06f;  // share of the picture left clear at each side
    int supersample = 2;   // samples per pixel along each side
};

// Flat light: a face's colour times ambient + diffuse * how squarely it faces the light.
struct PortraitLight {
    Vec3 toLight{-0.45f, 0.75f, 0.5f};  // in the view's frame; need not be a unit
    float ambient = 0.45f;
    float diffuse = 0.6f;
    // Each face lit from whichever side the light is on; otherwise the side
    // the viewer sees is the lit one.
    bool bothSides = false;
};

struct PortraitView {
    float yaw = 30;        // degrees the models turn about the vertical before the view
    float pitch = 18;      // degrees the view looks down
    float margin = 0.06f;  // share of the picture left clear at each side
};
// The three-quarter camera of a view, looking along +z of the turned frame.
PortraitCamera turnedCamera(const PortraitView& view);

// The parts fitted into a width x height picture, transparent around them.
Picture drawPortrait(const std::vector<PortraitPart>& parts, int width, int height, const PortraitCamera& camera,
                     const PortraitLight& light = {});
Picture drawPortrait(const std::vector<PortraitPart>& parts, int width, int height, const PortraitView& view = {});

}  // namespace platform
