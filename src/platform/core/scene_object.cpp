/*
 * Keeps an object's cached state in step with its place in the tree. Activation and destruction
 * marks are pushed down to the descendants when they change, while world transforms are pulled: a
 * change only stamps the object, and a read compares stamps along the parents and recomputes what
 * is out of date. Behaviours are called after the marks are updated, and as their code may alter
 * the object, the loops around those calls work from counts and copies taken beforehand.
 */
#include "platform/core/scene_object.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace platform {

SceneObject::SceneObject(Engine& engine, Scene& scene, std::string name)
    : engine_(&engine), scene_(&scene), name_(std::move(name)) {
    beginLife();
}

SceneObject::~SceneObject() { endLife(); }

void SceneObject::setName(std::string name) {
    name_ = std::move(name);
    engine_->indexName(*this);
}

void SceneObject::setTag(std::string tag) {
    tag_ = std::move(tag);
    engine_->indexTag(*this);
}

void SceneObject::refreshActiveInHierarchy() {
    // Reads the parent's stored flag instead of walking up, so an object has to be refreshed
    // before its children.
    activeInHierarchy_ = active_ && (!parent_ || parent_->activeInHierarchy_);
    for (const auto& b : behaviours_) b->refreshActiveAndEnabled();
    for (SceneObject* c : children_) c->refreshActiveInHierarchy();
}

// A subtree whose mark stays as it was is right already: the walk stops there.
void SceneObject::refreshDestroyQueuedInHierarchy() {
    const bool queued = destroyQueued_ || (parent_ && parent_->destroyQueuedInHierarchy_);
    if (queued == destroyQueuedInHierarchy_) return;
    noteIfWatched();
    destroyQueuedInHierarchy_ = queued;
    for (SceneObject* c : children_) c->refreshDestroyQueuedInHierarchy();
}

void SceneObject::setActive(bool active) {
    if (active_ == active) return;
    // Under an inactive parent the flag in the hierarchy is false before and after, so no
    // behaviour is called.
    const bool was = activeInHierarchy();
    active_ = active;
    refreshActiveInHierarchy();
    if (was != activeInHierarchy()) propagateActiveChange(was);
}

// Tells every enabled behaviour in the subtree that now follows this change.
void SceneObject::propagateActiveChange(bool wasActive) {
    if (!active_ && !wasActive) return;
    // Indexed up to the old count: a callback may add a behaviour and reallocate the list, and
    // attach() enables the new one itself.
    const std::size_t n = behaviours_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i].get();
        if (!b->alive() || !b->enabled_) continue;
        if (wasActive) b->onDisable();
        else b->onEnable();
    }
    const auto kids = children_;
    for (SceneObject* c : kids)
        if (c->active_) c->propagateActiveChange(wasActive);
}

// Parents first: a child's world transform is worked out from theirs.
std::uint64_t SceneObject::refreshWorld() const {
    const std::uint64_t above = parent_ ? parent_->refreshWorld() : 0;
    // With a parent stamped 9 and this object stamped 4 and last worked out at 4, now is 9 and the
    // transform is recomputed. Re-parenting stamps the object anew, so a parent with older stamps
    // is noticed too.
    const std::uint64_t now = std::max(above, changedAt_);
    if (now == worldAt_) return now;
    worldAt_ = now;
    if (parent_) {
        const SceneObject& p = *parent_;
        worldPosition_ = p.worldPosition_ + p.worldRotation_.rotate(p.worldScale_.scaled(localPosition_));
        worldRotation_ = (p.worldRotation_ * localRotation_).normalized();
        worldScale_ = p.worldScale_.scaled(localScale_);
    } else {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    return now;
}

void SceneObject::setPositionUnderParent(Vec3 p) {
    // Undoes refreshWorld() in reverse order: offset, rotation, scale. Under an unrotated parent
    // at x = 10 with scale 2, world x = 16 becomes local 3. An axis of zero scale cannot be
    // divided by and gets 0.
    const Vec3 local = parent_->rotation().inverse().rotate(p - parent_->position());
    const Vec3 s = parent_->lossyScale();
    localPosition_ = {s.x != 0 ? local.x / s.x : 0, s.y != 0 ? local.y / s.y : 0, s.z != 0 ? local.z / s.z : 0};
    transformChanged();
}

void SceneObject::setRotationUnderParent(Quat r) {
    localRotation_ = (parent_->rotation().inverse() * r).normalized();
    transformChanged();
}

Mat4 SceneObject::worldMatrix() const { return Mat4::trs(position(), rotation(), lossyScale()); }

void SceneObject::setParent(SceneObject* parent, bool worldStays) {
    if (parent == parent_) return;
    for (SceneObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // The world pose must be read before detaching, while it still follows from the old parent.
    const Vec3 pos = position();
    const Quat rot = rotation();
    const Vec3 scale = lossyScale();
    const bool wasActive = activeInHierarchy();
    detachFromParent();
    noteIfWatched();
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
        if (parent_->scene_ != scene_) engine_->moveTree(*this, *parent_->scene_);
    }
    if (worldStays) {
        setPosition(pos);
        setRotation(rot);
        const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
        // A world scale of 6 under a parent scale of 2 gives 3; on an axis where the parent's is
        // 0, the world value is kept as the local one.
        localScale_ = {ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                       ps.z != 0 ? scale.z / ps.z : scale.z};
    }
    transformChanged();
    // Both marks are brought up to date through the subtree before any behaviour hears of the
    // change.
    refreshDestroyQueuedInHierarchy();
    refreshActiveInHierarchy();
    if (wasActive != activeInHierarchy()) propagateActiveChange(wasActive);
}

void SceneObject::detachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    transformChanged();
}

SceneObject* SceneObject::findChild(std::string_view name) const {
    for (SceneObject* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

SceneObject* SceneObject::findDescendant(std::string_view name) const {
    for (SceneObject* c : children_) {
        // Depth first: a match deep below the first child wins over the second child itself.
        if (c->name_ == name) return c;
        if (SceneObject* d = c->findDescendant(name)) return d;
    }
    return nullptr;
}

SceneObject& SceneObject::root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

void SceneObject::attach(std::unique_ptr<Behaviour> behaviour) {
    Behaviour& b = *behaviour;
    b.object_ = this;
    b.engine_ = engine_;
    b.refreshActiveAndEnabled();
    b.beginLife();
    // Listed and registered before onCreate(), so that code run there can already find the
    // behaviour through get(). The checks after it cover an onCreate() that ends or disables the
    // behaviour.
    behaviours_.push_back(std::move(behaviour));
    engine_->registerBehaviour(b);
    b.onCreate();
    if (b.alive() && b.isActiveAndEnabled()) b.onEnable();
}

void SceneObject::sendTriggerEnter(SceneObject& other) {
    // A callback may destroy either object, so both handles are tested again before each call.
    const ObjectRef self(this), them(&other);
    const std::size_t n = behaviours_.size();
    for (std::size_t i = 0; i < n && self && them; ++i) {
        Behaviour* b = behaviours_[i].get();
        if (b->alive() && !b->destroyQueued_ && b->isActiveAndEnabled()) b->onTriggerEnter(other);
    }
}

void SceneObject::sendVisibility(bool visible) {
    const ObjectRef self(this);
    const std::size_t n = behaviours_.size();
    for (std::size_t i = 0; i < n && self; ++i) {
        Behaviour* b = behaviours_[i].get();
        // Looks at the behaviour's own flag only, so those on an inactive object are told as well,
        // unlike in sendTriggerEnter().
        if (!b->alive() || !b->enabled_) continue;
        if (visible) b->onBecameVisible();
        else b->onBecameInvisible();
    }
}

}  // namespace platform
