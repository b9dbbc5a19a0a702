#pragma once
// A portrait of a few meshes drawn on the processor into a picture: a fixed
// three-quarter view, flat shading from one light, the vertex colours, a
// depth test and 2x2 supersampling for smooth edges. For icons and cards
// that must show a model where no camera looks; no textures, no transparency.
#include <vector>

#include "platform/render/components.h"
#include "platform/render/picture.h"

namespace platform {

struct PortraitPart {
    MeshPtr mesh;
    Mat4 model;  // from the mesh's frame to the portrait's
};

struct PortraitView {
    float yaw = 30;    // degrees the models turn about the vertical before the view
    float pitch = 18;  // degrees the view looks down
    float margin = 0.06f;  // share of the picture left clear at each side
};

// The parts fitted into a width x height picture, transparent around them.
Picture drawPortrait(const std::vector<PortraitPart>& parts, int width, int height, const PortraitView& view = {});

}  // namespace platform
