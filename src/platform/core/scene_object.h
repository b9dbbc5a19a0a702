#pragma once
// A scene object: name, tag, layer, activation, a transform in a parent/child
// tree, and the behaviours attached to it. Rotations are quaternions inside;
// Euler angles come out in degrees, each in [0, 360).
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/structure_watch.h"

namespace platform {

class Engine;
class Scene;

class SceneObject final : public Entity {
public:
    SceneObject(Engine& engine, Scene& scene, std::string name);
    ~SceneObject();

    Engine& engine() const { return *engine_; }
    Scene& scene() const { return *scene_; }

    const std::string& name() const { return name_; }
    void setName(std::string name);
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) {
        if (layer != layer_) noteIfWatched();
        layer_ = layer;
    }
    // Its layer, parents and destruction from now on count in StructureWatch.
    void watchStructure() { structureWatched_ = true; }

    bool activeSelf() const { return active_; }
    // Active with all its parents; kept up to date as activation and parents change.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    bool destroyQueued() const { return destroyQueued_; }
    // Queued for destruction, itself or with a parent: it goes at the next
    // sweep. Kept up to date as destruction is queued and parents change,
    // so that no one walks up the parents to learn it.
    bool destroyQueuedInHierarchy() const { return destroyQueuedInHierarchy_; }

    // Local transform.
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        transformChanged();
    }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat r) {
        localRotation_ = r.normalized();
        transformChanged();
    }
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vec3 e) {
        localRotation_ = Quat::euler(e);
        transformChanged();
    }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        transformChanged();
    }

    // World transform. A child's is computed from its parent's when first
    // asked after either moved, then kept: many children ask every frame.
    Vec3 position() const {
        if (!parent_) return localPosition_;
        keepWorldFresh();
        return worldPosition_;
    }
    // A root's own transform is its world one: set inline, with no call,
    // as every moving object does several times a frame.
    void setPosition(Vec3 p) {
        if (parent_) return setPositionUnderParent(p);
        localPosition_ = p;
        transformChanged();
    }
    Quat rotation() const {
        if (!parent_) return localRotation_;
        keepWorldFresh();
        return worldRotation_;
    }
    void setRotation(Quat r) {
        if (parent_) return setRotationUnderParent(r);
        localRotation_ = r.normalized();
        transformChanged();
    }
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 e) { setRotation(Quat::euler(e)); }
    Vec3 lossyScale() const {
        if (!parent_) return localScale_;
        keepWorldFresh();
        return worldScale_;
    }
    // Changes whenever the world transform may have: a set on this object or
    // one of its parents since the world transform was last read. A reader
    // that saw the same number after its last read saw the same transform.
    // It is the newest change along the parents, so a move reaches no child.
    std::uint64_t transformVersion() const {
        std::uint64_t v = changedAt_;
        for (const SceneObject* p = parent_; p; p = p->parent_) v = std::max(v, p->changedAt_);
        return v;
    }
    // Changes with this object's own local transform or parent, whatever its
    // parents do: a reader that keeps something worked out from the local
    // transform knows it still holds while this stays.
    std::uint64_t ownTransformStamp() const { return changedAt_; }
    Mat4 worldMatrix() const;
    Vec3 forward() const { return rotation().forward(); }
    Vec3 right() const { return rotation().right(); }
    // Moves along the object's own axes (scaled by nothing but the rotation).
    void translateSelf(Vec3 delta) { setPosition(position() + rotation().rotate(delta)); }
    void translateWorld(Vec3 delta) { setPosition(position() + delta); }

    // Hierarchy. worldStays keeps the world pose when re-parenting.
    SceneObject* parent() const { return parent_; }
    void setParent(SceneObject* parent, bool worldStays = true);
    const std::vector<SceneObject*>& children() const { return children_; }
    SceneObject* findChild(std::string_view name) const;  // direct children only
    SceneObject* findDescendant(std::string_view name) const;
    SceneObject& root();

    // Behaviours.
    template <class T, class... Args>
    T& add(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        attach(std::move(owned));
        return ref;
    }
    template <class T>
    T* get() const {
        for (const auto& b : behaviours_)
            if (!b->destroyQueued_)
                if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getAll() const {
        std::vector<T*> out;
        for (const auto& b : behaviours_)
            if (!b->destroyQueued_)
                if (auto* t = dynamic_cast<T*>(b.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* getInChildren() const {  // this object first, then descendants depth first
        if (auto* t = get<T>()) return t;
        for (auto* c : children_)
            if (auto* t = c->getInChildren<T>()) return t;
        return nullptr;
    }
    template <class T>
    void getAllInChildren(std::vector<T*>& out) const {
        for (auto* t : getAll<T>()) out.push_back(t);
        for (auto* c : children_) c->getAllInChildren<T>(out);
    }
    const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }

    // Broadcasts to every enabled behaviour on this object.
    void sendTriggerEnter(SceneObject& other);
    void sendVisibility(bool visible);

private:
    friend class Engine;
    friend class Scene;
    friend class ObjectIndex;
    // Counts transform changes of all objects, so that a newer change has a
    // larger stamp wherever it happens. Objects live on the frame thread.
    static inline std::uint64_t changes_ = 0;
    void attach(std::unique_ptr<Behaviour> behaviour);
    // Stamps this object's transform with the newest change of all. Its
    // descendants learn of it when they are next read, by finding a stamp
    // along their parents newer than the one their world transform was
    // worked out from: a moving object writes to none of them, which in a
    // crowd was a wait on memory for every child of every mover.
    void transformChanged() { changedAt_ = ++changes_; }
    // Inline: many children are read every frame, most of them unchanged.
    void keepWorldFresh() const {
        if (transformVersion() != worldAt_) refreshWorld();
    }
    // Brings the world transform up to date; returns the newest stamp along the parents.
    std::uint64_t refreshWorld() const;
    void setPositionUnderParent(Vec3 p);
    void setRotationUnderParent(Quat r);
    void propagateActiveChange(bool wasActive);
    void refreshActiveInHierarchy();
    void refreshDestroyQueuedInHierarchy();
    void detachFromParent();
    void noteIfWatched() const {
        if (structureWatched_) StructureWatch::note();
    }

    // What every frame reads of an object, by cache line. The first, shared
    // with the life count that handles read: a root's pose, the activation
    // and destruction marks, and what tells whether a child's world
    // transform still holds. The second: the scale, the layer, and a child's
    // world transform. Each is exactly full; the rest is seldom read.
    Vec3 localPosition_{};
    bool active_ = true;
    bool activeInHierarchy_ = true;
    bool destroyQueued_ = false;
    bool destroyQueuedInHierarchy_ = false;
    Quat localRotation_{};
    std::uint64_t changedAt_ = ++changes_;  // the stamp of this object's own last change
    SceneObject* parent_ = nullptr;

    Vec3 localScale_{1, 1, 1};
    int layer_ = 0;
    // The world transform as of the last refresh, and the newest stamp along
    // the parents then (0: never worked out); a root's is its local one.
    mutable std::uint64_t worldAt_ = 0;
    mutable Vec3 worldPosition_{};
    mutable Quat worldRotation_{};
    mutable Vec3 worldScale_{1, 1, 1};

    bool goneFromLookups_ = false;
    bool structureWatched_ = false;
    Engine* engine_;
    Scene* scene_;
    // Where the object sits in its scene's list: the slot, and a number that
    // grows with every placement, so list order is place order.
    std::size_t sceneSlot_ = 0;
    std::uint64_t scenePlace_ = 0;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
    std::string name_;
    std::string tag_ = "Untagged";
};

using ObjectRef = Handle<SceneObject>;

}  // namespace platform
