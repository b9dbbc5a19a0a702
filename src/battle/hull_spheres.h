#pragma once
// The sphere colliders of a ship's hull model, in the order the model's
// tree lists them, kept between asks: the bot pilot measures hulls against
// each other whenever it feels for a way out of a scrum, and walking the
// model's tree for them each time cost more than the measuring.
//
// A hull model comes whole from its template and nothing adds colliders to
// one afterwards, so the list holds while the model is the same object and
// every collider in it is there; a model replaced, or a collider gone (as
// at sinking), and the tree is walked again.
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"

namespace game {

class HullSpheres {
public:
    const std::vector<platform::SphereCollider*>& of(const platform::ObjectRef& model) {
        if (!(model == model_) || !allThere()) relist(model);
        return spheres_;
    }

private:
    bool allThere() const {
        for (const auto& kept : kept_)
            if (!kept) return false;
        return true;
    }
    void relist(const platform::ObjectRef& model) {
        model_ = model;
        spheres_.clear();
        if (const platform::SceneObject* m = model.get()) m->getAllInChildren(spheres_);
        kept_.assign(spheres_.begin(), spheres_.end());
    }

    platform::ObjectRef model_;
    std::vector<platform::SphereCollider*> spheres_;
    std::vector<platform::Handle<platform::SphereCollider>> kept_;
};

}  // namespace game
