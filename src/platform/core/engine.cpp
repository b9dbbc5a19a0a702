/*
 * Drives a game frame by frame and decides when objects, delayed calls and routines begin and end.
 * step() advances the clocks, runs the phases in a fixed order with inStep_ set, then clears the
 * flag and sweeps, so objects are freed once no phase is still on the stack. Destruction has three
 * stages: a queue of handles, a teardown that calls the hooks and ends the life count, and the
 * freeing in freeTornDown(). Hooks may add to several of the lists during a pass, so those are
 * walked by index, some up to a size taken beforehand.
 */
#include "platform/core/engine.h"

#include <algorithm>

namespace platform {

Engine::Engine(std::uint64_t seed)
    : random_(seed), active_(std::make_unique<Scene>("")), persistent_(std::make_unique<Scene>("(kept)")) {}

Engine::~Engine() {
    // With the flag down, both unloads below sweep at once, while the members that teardown uses
    // still exist.
    inStep_ = false;
    unloadScene(*active_);
    unloadScene(*persistent_);
    for (auto& r : routines_)
        if (r.frame) r.frame.destroy();
    routines_.clear();
    scheduled_.clear();
    active_.reset();
    persistent_.reset();
    perEngine_.clear();  // after the scenes, whose behaviours may still reach it
}

// ---- frame -----------------------------------------------------------------

void Engine::step(float dt) {
    unscaledDelta_ = dt;
    unscaledTime_ += dt;
    // A paused frame still sweeps, so what a system destroys meanwhile goes, but a pending scene
    // load waits for the first unpaused frame.
    if (paused_) {
        inStep_ = true;
        for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->whilePaused(*this);
        inStep_ = false;
        sweep();
        return;
    }
    deltaTime_ = dt;
    time_ += dt;
    ++frameCount_;
    inStep_ = true;
    runStarts();
    runFixedSteps();
    runFrames();
    runScheduled();
    runRoutines();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->afterFrame(*this);
    inStep_ = false;
    sweep();
    // Loading after the sweep, with inStep_ down, lets the old scene be freed at once. The name is
    // taken out first, so a loadScene() made by the scene's builder is kept for the end of the
    // next frame.
    if (!pendingScene_.empty()) {
        const std::string name = std::exchange(pendingScene_, {});
        loadSceneNow(name);
    }
}

void Engine::runStarts() {
    // Starts may create behaviours; those wait for the next call. Behaviours
    // on inactive objects stay pending until they become active.
    if (pendingStarts_.size() == waitingStarts_ && activations_ == activationsSeen_) return;
    activationsSeen_ = activations_;  // one made during the starts below means another look
    const std::size_t n = pendingStarts_.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Handle<Behaviour> h = pendingStarts_[i];
        Behaviour* b = h.get();
        if (!b || b->started_ || b->destroyQueued_) continue;
        if (!b->isActiveAndEnabled()) {
            pendingStarts_[kept++] = h;
            continue;
        }
        b->started_ = true;
        b->onStart();
    }
    // Closes the gap between the behaviours still waiting and those added meanwhile. With n = 5,
    // two kept and one newcomer, entries 2 to 4 go and three remain; waitingStarts_ becomes 2, so
    // the next call sees 3 against 2 and looks again.
    pendingStarts_.erase(pendingStarts_.begin() + static_cast<std::ptrdiff_t>(kept),
                         pendingStarts_.begin() + static_cast<std::ptrdiff_t>(n));
    waitingStarts_ = kept;
}

void Engine::runFixedSteps() {
    accumulator_ += deltaTime_;
    int steps = 0;
    // The small tolerance keeps rounding from putting off a step that is due. A frame of 0.05 s
    // runs two steps and carries 0.01 over. One of 0.3 s runs five, and the 0.2 left, at least a
    // whole step, is dropped; after 0.11 s the 0.01 left is kept.
    while (accumulator_ >= kFixedStep - 1e-7 && steps < kMaxFixedSteps) {
        inFixedStep_ = true;
        fixedStepList_.run([](Behaviour& b) { b.onFixedStep(); }, [](const Behaviour& b) { return b.idleFixedStep_; });
        for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->afterFixedStep(*this);
        inFixedStep_ = false;
        accumulator_ -= kFixedStep;
        ++steps;
    }
    // A long stall must not turn into a burst of catch-up steps forever.
    if (steps == kMaxFixedSteps && accumulator_ >= kFixedStep) accumulator_ = 0;
}

void Engine::runFrames() {
    // Gives behaviours created during the fixed steps their start before the frame calls.
    runStarts();
    frameList_.run([](Behaviour& b) { b.onFrame(); }, [](const Behaviour& b) { return b.idleFrame_; });
}

// ---- delayed calls -----------------------------------------------------------

void Engine::schedule(Behaviour* owner, std::string name, std::function<void()> fn, float delaySeconds) {
    Scheduled s;
    s.owner = owner;
    // Kept apart from the handle, because an empty handle could mean no owner or one since torn
    // down; runScheduled() drops the call only in the second case.
    s.owned = owner != nullptr;
    s.name = std::move(name);
    s.fn = std::move(fn);
    // The sequence number orders calls due at the same moment by when they were made: at time 10,
    // two calls with delay 0.5 might get (10.5, 7) and (10.5, 8). A negative delay counts as zero.
    scheduled_.emplace(std::make_pair(time_ + std::max(0.0f, delaySeconds), scheduleSeq_++), std::move(s));
}

void Engine::cancelScheduled(const Behaviour& owner, std::string_view name) {
    for (auto it = scheduled_.begin(); it != scheduled_.end();) {
        if (it->second.owned && it->second.owner == &owner && it->second.name == name) it = scheduled_.erase(it);
        else ++it;
    }
}

bool Engine::isScheduled(const Behaviour& owner, std::string_view name) const {
    for (const auto& [key, s] : scheduled_)
        if (s.owned && s.owner == &owner && s.name == name) return true;
    return false;
}

// Takes due calls one at a time, so a call can still cancel another due in the
// same pass. Calls made during the pass wait for the next one, even with no
// delay: they sort after every older due call, so the first one met ends the pass.
void Engine::runScheduled() {
    const std::uint64_t passStart = scheduleSeq_;
    while (!scheduled_.empty()) {
        const auto first = scheduled_.begin();
        if (first->first.first > time_ + 1e-9 || first->first.second >= passStart) break;
        // Taken out of the map before it runs, so the call may schedule or cancel freely, itself
        // included.
        Scheduled s = std::move(first->second);
        scheduled_.erase(first);
        if (s.owned && !s.owner) continue;  // its behaviour is gone
        if (s.fn) s.fn();
        else if (Behaviour* b = s.owner.get()) b->callMethod(s.name);
    }
}

// ---- routines ----------------------------------------------------------------

void Engine::startRoutine(Behaviour& owner, Routine routine) {
    Routine::Handle frame = routine.release();
    if (!frame) return;
    routines_.push_back({frame, Handle<Behaviour>(&owner), time_});
    // An index, not a reference: the routine may start others before its first wait, and their
    // entries can move the vector's storage.
    const std::size_t index = routines_.size() - 1;
    resume(frame);
    afterResume(routines_[index]);
}

void Engine::resume(Routine::Handle frame) {
    running_.push_back(frame);
    frame.resume();
    running_.pop_back();
}

void Engine::afterResume(RoutineEntry& e) {
    if (!e.frame) return;
    if (e.frame.done() || !e.owner) {
        e.frame.destroy();
        e.frame = {};
        return;
    }
    auto& promise = e.frame.promise();
    // A wait of 0.5 s reached at time 3 wakes at 3.5. With a condition set, wakeAt is left alone
    // and runRoutines() asks the condition each frame instead.
    if (!promise.waitUntil) e.wakeAt = time_ + std::max(0.0f, promise.waitSeconds);
}

void Engine::stopRoutines(const Behaviour& owner) {
    for (auto& e : routines_) {
        if (!e.frame || !(e.owner == &owner)) continue;
        // For a routine still running, the emptied owner is the mark that makes afterResume()
        // destroy it. Entries are only emptied here and erased by runRoutines() after its loop, so
        // indexes in use stay valid.
        e.owner.reset();
        // A routine still running (itself, or one beneath the routine that stops
        // it) is destroyed once it has suspended.
        if (std::find(running_.begin(), running_.end(), e.frame) == running_.end()) {
            e.frame.destroy();
            e.frame = {};
        }
    }
}

void Engine::runRoutines() {
    // Routines started during this pass lie beyond n and have already run to their first wait;
    // they are next looked at in the following frame.
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!routines_[i].frame) continue;
        if (!routines_[i].owner) {
            routines_[i].frame.destroy();
            routines_[i].frame = {};
            continue;
        }
        auto& promise = routines_[i].frame.promise();
        if (promise.waitUntil) {
            if (!promise.waitUntil()) continue;
            // Cleared before resuming, or a timed wait that follows would be taken for this same
            // condition again.
            promise.waitUntil = nullptr;
        } else if (time_ + 1e-9 < routines_[i].wakeAt) {
            continue;
        }
        promise.waitSeconds = 0;
        resume(routines_[i].frame);
        afterResume(routines_[i]);
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const RoutineEntry& e) { return !e.frame; }),
                    routines_.end());
}

// ---- objects and behaviours --------------------------------------------------

void Engine::registerBehaviour(Behaviour& b) {
    behaviours_.emplace_back(&b);
    pendingStarts_.emplace_back(&b);
    // Joins both lists whatever it overrides: only a first call to a base hook, which sets the
    // idle flag, shows that there is no such work.
    fixedStepList_.add(b);
    frameList_.add(b);
}

void Engine::place(std::unique_ptr<SceneObject> object, Scene& scene) {
    SceneObject& o = *object;
    o.scene_ = &scene;
    scene.append(std::move(object), nextPlace_++);
    names_.add(o);
    tags_.add(o);
}

SceneObject& Engine::createObject(std::string name, SceneObject* parent) {
    Scene& scene = parent ? parent->scene() : *active_;
    auto owned = std::make_unique<SceneObject>(*this, scene, std::move(name));
    SceneObject& o = *owned;
    place(std::move(owned), scene);
    if (parent) o.setParent(parent, false);
    return o;
}

SceneObject& Engine::instantiate(const Template& t, std::optional<Vec3> position, std::optional<Quat> rotation,
                                 SceneObject* parent) {
    SceneObject& root = t ? t.build(*this) : createObject(t.name.empty() ? "(missing template)" : t.name);
    if (parent) root.setParent(parent, false);
    if (position) root.setPosition(*position);
    if (rotation) root.setRotation(*rotation);
    return root;
}

// Each moved object gets a new place number, the parent before its children, so the tree follows
// what was placed earlier.
void Engine::moveTree(SceneObject& root, Scene& to) {
    Scene& from = *root.scene_;
    if (&from == &to) return;
    if (std::unique_ptr<SceneObject> owned = from.release(root)) place(std::move(owned), to);
    root.scene_ = &to;
    const auto kids = root.children_;
    for (SceneObject* c : kids) moveTree(*c, to);
}

void Engine::keepAcrossLoads(SceneObject& object) {
    SceneObject& root = object.root();
    moveTree(root, *persistent_);
}

void Engine::destroy(SceneObject& object) {
    if (object.destroyQueued_ || !object.alive()) return;
    object.destroyQueued_ = true;
    object.refreshDestroyQueuedInHierarchy();
    // A handle, so an object torn down at once before the sweep is simply skipped there.
    pendingDestroy_.emplace_back(&object);
    needsSweep_ = true;
}

void Engine::destroy(SceneObject& object, float delaySeconds) {
    ObjectRef target(&object);
    // Scheduled without an owner, so no behaviour's end or cancelInvoke() stops it. When due, it
    // only queues the object, which goes in that same frame's sweep.
    schedule(
        nullptr, "",
        [this, target] {
            if (SceneObject* o = target.get()) destroy(*o);
        },
        delaySeconds);
}

void Engine::destroyImmediate(SceneObject& object) { teardownNow(object); }

void Engine::destroy(Behaviour& behaviour) {
    if (behaviour.destroyQueued_ || !behaviour.alive()) return;
    behaviour.noteIfWatched();
    behaviour.destroyQueued_ = true;
    pendingBehaviourDestroy_.emplace_back(&behaviour);
    needsSweep_ = true;
}

void Engine::teardownBehaviour(Behaviour& b) {
    if (!b.alive()) return;
    b.noteIfWatched();
    if (b.started_ || b.enabled_)
        if (b.isActiveAndEnabled()) b.onDisable();
    // The hooks run while handles to the behaviour still hold. Routines are stopped afterwards, so
    // one started in onDestroy() is caught too.
    b.onDestroy();
    stopRoutines(b);
    b.destroyQueued_ = true;
    b.endLife();
    fixedStepList_.remove(b);
    frameList_.remove(b);
    tornDownBehaviours_.push_back(&b);
    needsSweep_ = true;
}

void Engine::teardownNow(SceneObject& object) {
    if (object.goneFromLookups_) return;
    object.goneFromLookups_ = true;
    object.noteIfWatched();
    object.destroyQueued_ = true;
    object.destroyQueuedInHierarchy_ = true;
    // A copy, because each child detaches itself from this object as it is torn down. Children go
    // before the object's own behaviours, whose hooks can still use the object since its life ends
    // last.
    const auto kids = object.children_;
    for (SceneObject* c : kids) teardownNow(*c);
    for (std::size_t i = 0; i < object.behaviours_.size(); ++i) teardownBehaviour(*object.behaviours_[i]);
    object.detachFromParent();
    object.endLife();
    tornDownObjects_.push_back(&object);
    needsSweep_ = true;
}

void Engine::sweep() {
    // Repeats because a hook may queue further destruction; each round takes the queues over
    // whole, so new entries land in fresh ones.
    while (!pendingDestroy_.empty() || !pendingBehaviourDestroy_.empty()) {
        auto objects = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (auto& h : objects)
            if (SceneObject* o = h.get()) teardownNow(*o);
        auto behaviours = std::move(pendingBehaviourDestroy_);
        pendingBehaviourDestroy_.clear();
        for (auto& h : behaviours)
            if (Behaviour* b = h.get()) teardownBehaviour(*b);
    }
    if (!needsSweep_) return;
    needsSweep_ = false;
    freeTornDown();
    // Must follow freeTornDown(), which releases objects from slots in these scenes.
    retiredScenes_.clear();
}

// Frees what was torn down, touching only that: the cost follows the dead,
// not the size of the scene. The frame and fixed-step lists shed their stale
// handles as they run, the start list as it is drained.
void Engine::freeTornDown() {
    // Behaviours first: their objects, if going too, are still in memory.
    for (Behaviour* b : tornDownBehaviours_) {
        SceneObject& o = *b->object_;
        if (o.goneFromLookups_) continue;  // freed with its object below
        auto& bs = o.behaviours_;
        bs.erase(std::remove_if(bs.begin(), bs.end(), [b](const auto& p) { return p.get() == b; }), bs.end());
    }
    deadInBehaviourList_ += tornDownBehaviours_.size();
    tornDownBehaviours_.clear();
    // Release every slot before freeing any object: a freed object's scene
    // slot must not be read again.
    std::vector<std::unique_ptr<SceneObject>> freed;
    freed.reserve(tornDownObjects_.size());
    for (SceneObject* o : tornDownObjects_) freed.push_back(o->scene_->release(*o));
    tornDownObjects_.clear();
    freed.clear();
    // Compacts only when holes exceed both 64 and half the slots: 101 holes in 200 slots are
    // closed, 100 are not. That keeps full passes rare.
    for (Scene* scene : {active_.get(), persistent_.get()})
        if (scene->holes_ > 64 && scene->holes_ * 2 > scene->objects_.size()) scene->closeHoles();
    if (deadInBehaviourList_ > 64 && deadInBehaviourList_ * 2 > behaviours_.size()) {
        behaviours_.erase(std::remove_if(behaviours_.begin(), behaviours_.end(), [](const auto& h) { return !h; }),
                          behaviours_.end());
        deadInBehaviourList_ = 0;
    }
}

// Inside a step the memory must outlive the calls still running (the caller
// of an immediate load among them): the end-of-frame sweep frees it.
void Engine::unloadScene(Scene& scene) {
    // Handles are gathered first, since a hook may destroy another root or add objects while the
    // scene is being torn down.
    std::vector<ObjectRef> roots;
    for (auto& o : scene.objects_)
        if (o && o->alive() && !o->parent_) roots.emplace_back(o.get());
    for (auto& r : roots)
        if (SceneObject* o = r.get()) teardownNow(*o);
    // Set even when the scene held nothing, or the sweep would return early and leave a retired
    // scene unfreed.
    needsSweep_ = true;
    if (!inStep_) sweep();
}

bool Engine::loadScene(std::string_view name) {
    if (!sceneRegistry_.find(name)) return false;
    pendingScene_ = std::string(name);
    return true;
}

bool Engine::loadSceneNow(std::string_view name) {
    const SceneBuilder* builder = sceneRegistry_.find(name);
    if (!builder) return false;
    const SceneBuilder build = *builder;  // the table may change while building
    unloadScene(*active_);
    // The caller may be a behaviour of the old scene, so that scene is parked until the sweep.
    if (inStep_) retiredScenes_.push_back(std::move(active_));
    active_ = std::make_unique<Scene>(std::string(name));
    ++sceneLoads_;
    build(*this);
    return true;
}

// ---- look-ups ----------------------------------------------------------------

bool Engine::liveForLookup(const SceneObject& o) const { return !o.goneFromLookups_ && o.activeInHierarchy(); }

// The loaded scene's objects come before the surviving scene's, each in scene order.
SceneObject* Engine::findFirst(const ObjectIndex& index, std::string_view key) const {
    // Holds the first match from the surviving scene until one from the loaded scene replaces it
    // and ends the search.
    SceneObject* kept = nullptr;
    index.forEach(key, [&](SceneObject& o) {
        if (!liveForLookup(o)) return true;
        if (o.scene_ == active_.get()) {
            kept = &o;
            return false;
        }
        if (!kept) kept = &o;
        return true;
    });
    return kept;
}

SceneObject* Engine::find(std::string_view name) const { return findFirst(names_, name); }

SceneObject* Engine::findWithTag(std::string_view tag) const { return findFirst(tags_, tag); }

std::vector<SceneObject*> Engine::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out, kept;
    tags_.forEach(tag, [&](SceneObject& o) {
        if (liveForLookup(o)) (o.scene_ == active_.get() ? out : kept).push_back(&o);
        return true;
    });
    out.insert(out.end(), kept.begin(), kept.end());
    return out;
}

void Engine::removeSystem(EngineSystem* system) {
    // Drops every entry for the system, even if it was added twice, and does not delete it.
    systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

}  // namespace platform
