#pragma once
// Icons made from the game's own models: a small picture of a model seen
// from three quarters in front and a little above, lit by a sun from the
// upper left, on a transparent background. Drawn by the platform's portrait
// painter, once, for runs that show pictures.
#include <vector>

#include "platform/core/math.h"
#include "platform/core/scene_object.h"
#include "platform/render/components.h"
#include "platform/render/mesh_portrait.h"
#include "platform/render/picture.h"

namespace game {

struct IconView {
    float yaw = 235;       // degrees the model is turned before it is looked at
    float pitch = 18;      // degrees the view looks down
    float margin = 0.06f;  // share of the picture left clear on each side
};

// Every mesh of the object tree with its tint, placed relative to the root.
std::vector<platform::PortraitPart> iconPartsOf(const platform::SceneObject& root);

// A `width` x `height` picture of the parts, fitted to it; transparent where
// nothing is drawn.
platform::Picture renderModelIcon(const std::vector<platform::PortraitPart>& parts, int width, int height,
                                  const IconView& view = {});

}  // namespace game
