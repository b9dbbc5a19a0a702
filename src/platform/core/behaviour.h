#pragma once
// A behaviour is attached to one scene object and receives the lifecycle
// calls: created, enabled/disabled, start (before its first fixed step or
// frame), fixed step, frame, trigger entered, became visible/invisible,
// destroyed. Delayed calls and routines it starts die with it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"
#include "platform/core/structure_watch.h"

namespace platform {

class Engine;
class SceneObject;

class Behaviour : public Entity {
public:
    virtual ~Behaviour();

    SceneObject& object() const { return *object_; }
    Engine& engine() const { return *engine_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled and on an object that is active with all its parents. Asked of
    // every behaviour every frame, so it is kept here rather than read off the object.
    bool isActiveAndEnabled() const { return activeAndEnabled_; }
    bool started() const { return started_; }
    // Torn down at the end of this frame: the loop no longer calls it.
    bool destroyQueued() const { return destroyQueued_; }
    // Its being enabled and its destruction from now on count in StructureWatch.
    void watchStructure() { structureWatched_ = true; }

    // Named methods can be called after a delay or by a button.
    void registerMethod(std::string name, std::function<void()> fn);
    bool hasMethod(std::string_view name) const;
    bool callMethod(std::string_view name);
    void invoke(std::string name, float delaySeconds);
    void invoke(std::function<void()> fn, float delaySeconds);
    void cancelInvoke(std::string_view name);
    bool isInvoking(std::string_view name) const;

    // Runs the routine at once up to its first wait.
    void startRoutine(Routine routine);
    void stopRoutines();

    // A behaviour with nothing to do frame after frame until something
    // happens to it may sleep: the loop passes over it at no cost. Woken, it
    // is called again from its place in the order, this very frame if the
    // loop has not reached it yet. Whoever makes something happen wakes it.
    void sleepFrames();
    void wakeFrames();
    bool framesAsleep() const;

    // Lifecycle hooks, all optional.
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onStart() {}
    // The base versions only note that there is no such work, so the loop
    // stops calling behaviours that never override them.
    virtual void onFixedStep() { idleFixedStep_ = true; }
    virtual void onFrame() { idleFrame_ = true; }
    virtual void onTriggerEnter(SceneObject& /*other*/) {}
    virtual void onBecameVisible() {}
    virtual void onBecameInvisible() {}
    virtual void onDestroy() {}

private:
    friend class SceneObject;
    friend class Engine;
    friend class PhaseList;
    void refreshActiveAndEnabled();
    void noteIfWatched() const {
        if (structureWatched_) StructureWatch::note();
    }

    // The base takes 40 bytes, all read often: with the life count before
    // it, a behaviour's own first fields still share its first cache line,
    // which the loop reads to call it. Few behaviours name methods, so
    // their tables live apart (behaviour.cpp), not a pointer in every one.
    SceneObject* object_ = nullptr;
    Engine* engine_ = nullptr;
    std::uint32_t phaseSlot_[2] = {~std::uint32_t{0}, ~std::uint32_t{0}};  // where the loop's lists hold it
    bool enabled_ = true;
    bool activeAndEnabled_ = false;  // follows enabled_ and the object's activation
    bool started_ = false;
    bool destroyQueued_ = false;
    bool idleFixedStep_ = false;
    bool idleFrame_ = false;
    bool structureWatched_ = false;
    bool namesMethods_ = false;  // has a table of named methods
};

}  // namespace platform
