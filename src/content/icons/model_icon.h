#pragma once
// Icons made from the game's own models: a small picture of a model seen
// from three quarters in front and a little above, lit by a sun from the
// upper left, on a transparent background. Drawn in software, once, for
// runs that show pictures.
#include <vector>

#include "platform/core/math.h"
#include "platform/core/scene_object.h"
#include "platform/render/components.h"
#include "platform/render/picture.h"

namespace game {

struct IconPart {
    platform::MeshPtr mesh;
    platform::Mat4 transform;  // into the model's own space
    platform::Color tint{1, 1, 1, 1};
};

struct IconView {
    float yaw = 235;    // degrees the model is turned before it is looked at
    float pitch = 18;   // degrees the view looks down
    float margin = 0.06f;  // share of the picture left clear on each side
};

// Every mesh of the object tree, placed relative to the root.
std::vector<IconPart> iconPartsOf(const platform::SceneObject& root);

// A `width` x `height` picture of the parts, fitted to it; transparent where
// nothing is drawn.
platform::Picture renderModelIcon(const std::vector<IconPart>& parts, int width, int height, const IconView& view = {});

}  // namespace game
