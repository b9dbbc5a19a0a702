#pragma once
// The engine: scenes, the frame loop, destruction, delayed calls, routines,
// time, random numbers, the debug log and the services the machine offers.
//
// One frame, all on this thread:
//   1. start calls for behaviours that have not had one; fixed steps (0.02 s
//      from an accumulator, at most kMaxFixedSteps a frame), each followed by
//      the systems' fixed-step pass (physics contacts);
//   2. start calls for behaviours created since, then every frame call;
//   3. due delayed calls and routine resumptions;
//   4. the systems' frame pass (visibility, rendering, audio);
//   5. end-of-frame destruction, then a pending scene load.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/log.h"
#include "platform/core/object_index.h"
#include "platform/core/phase_list.h"
#include "platform/core/random.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace platform {

// A piece of the platform that runs once per fixed step or frame.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void afterFixedStep(Engine&) {}
    virtual void afterFrame(Engine&) {}
    // A frame while the engine is paused: only systems run (drawing, an
    // overlay that holds the screen), no behaviour and no game time.
    virtual void whilePaused(Engine&) {}
};

class Engine {
public:
    static constexpr float kFixedStep = 0.02f;
    static constexpr int kMaxFixedSteps = 5;

    explicit Engine(std::uint64_t seed = 1);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Runs one frame of dt seconds.
    void step(float dt);

    // Paused, as an app is under a full-screen overlay: frames run only the
    // systems' whilePaused pass. No fixed step, frame call, delayed call or
    // routine runs and game time stands still, so the game resumes exactly
    // where it stopped. Only the unscaled clock goes on.
    void setPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }
    double unscaledTime() const { return unscaledTime_; }
    float unscaledDeltaTime() const { return unscaledDelta_; }

    // Scenes.
    SceneRegistry& scenes() { return sceneRegistry_; }
    TemplateRegistry& templates() { return templateRegistry_; }
    // Requests a load at the end of this frame; false if no such scene.
    bool loadScene(std::string_view name);
    // Loads at once; false if no such scene. Called during a frame, the old
    // scene's handles turn false at once and its memory goes at the end of the frame.
    bool loadSceneNow(std::string_view name);
    const std::string& sceneName() const { return active_->name(); }
    const std::string& pendingSceneLoad() const { return pendingScene_; }
    Scene& activeScene() { return *active_; }
    const Scene& keptScene() const { return *persistent_; }
    std::uint64_t sceneLoadCount() const { return sceneLoads_; }

    // Objects.
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    SceneObject& instantiate(const Template& t, std::optional<Vec3> position = std::nullopt,
                             std::optional<Quat> rotation = std::nullopt, SceneObject* parent = nullptr);
    // Moves a root object (and its tree) to the scene that survives loads.
    void keepAcrossLoads(SceneObject& object);

    // Destruction: at the end of the frame, after a delay, or at once
    // (handles turn false at once; memory is reclaimed at the sweep).
    void destroy(SceneObject& object);
    void destroy(SceneObject& object, float delaySeconds);
    void destroyImmediate(SceneObject& object);
    void destroy(Behaviour& behaviour);

    // Look-ups among active objects of the loaded and the surviving scene.
    SceneObject* find(std::string_view name) const;
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    // Entries the look-up lists hold, stale ones included (for memory checks).
    std::size_t lookupEntryCount() const { return names_.entryCount() + tags_.entryCount(); }

    // Time, in game seconds.
    float time() const { return static_cast<float>(time_); }
    double preciseTime() const { return time_; }
    float deltaTime() const { return deltaTime_; }
    float fixedDeltaTime() const { return kFixedStep; }
    std::uint64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }

    Random& random() { return random_; }

    // Whether anyone sees the frames: false in a run with no window, where
    // work done only to be seen (models, sprites, texts, turning to face the
    // camera) can be left out. It must not change what the simulation does.
    bool presenting() const { return presenting_; }
    void setPresenting(bool on) { presenting_ = on; }
    Log& log() { return log_; }

    // Services: one instance per type, owned elsewhere.
    template <class T>
    void provide(T* service) {
        services_[std::type_index(typeid(T))] = service;
    }
    template <class T>
    T* service() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }
    void addSystem(EngineSystem* system) { systems_.push_back(system); }

    // State that belongs to this engine, made on first use and destroyed
    // with it, after its scenes: two engines in one process never share it.
    template <class T>
    T& perEngine() {
        auto& slot = perEngine_[std::type_index(typeid(T))];
        if (!slot) slot = std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); });
        return *static_cast<T*>(slot.get());
    }
    void removeSystem(EngineSystem* system);

    // Used by Behaviour.
    void schedule(Behaviour* owner, std::string name, std::function<void()> fn, float delaySeconds);
    void cancelScheduled(const Behaviour& owner, std::string_view name);
    bool isScheduled(const Behaviour& owner, std::string_view name) const;
    void startRoutine(Behaviour& owner, Routine routine);
    void stopRoutines(const Behaviour& owner);
    std::size_t routineCount() const { return routines_.size(); }
    std::size_t scheduledCount() const { return scheduled_.size(); }

    // Every live behaviour, in creation order (for systems and tests).
    template <class F>
    void forEachBehaviour(F&& fn) const {
        for (std::size_t i = 0; i < behaviours_.size(); ++i)
            if (Behaviour* b = behaviours_[i].get()) fn(*b);
    }

private:
    friend class SceneObject;
    friend class Behaviour;

    struct Scheduled {
        Handle<Behaviour> owner;
        bool owned = false;
        std::string name;
        std::function<void()> fn;
    };
    struct RoutineEntry {
        Routine::Handle frame;
        Handle<Behaviour> owner;
        double wakeAt = 0;
    };

    void registerBehaviour(Behaviour& b);
    void place(std::unique_ptr<SceneObject> object, Scene& scene);
    void indexName(SceneObject& o) { names_.add(o); }
    void indexTag(SceneObject& o) { tags_.add(o); }
    void freeTornDown();
    void runStarts();
    void noteActivation() { ++activations_; }
    void runFixedSteps();
    void runFrames();
    void runScheduled();
    void runRoutines();
    void resume(Routine::Handle frame);
    void afterResume(RoutineEntry& entry);
    void sweep();
    void teardownNow(SceneObject& object);
    void teardownBehaviour(Behaviour& b);
    void unloadScene(Scene& scene);
    void moveTree(SceneObject& root, Scene& to);
    bool liveForLookup(const SceneObject& o) const;
    SceneObject* findFirst(const ObjectIndex& index, std::string_view key) const;

    Random random_;
    Log log_;
    SceneRegistry sceneRegistry_;
    TemplateRegistry templateRegistry_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::vector<std::unique_ptr<Scene>> retiredScenes_;  // unloaded during this frame, freed by the sweep
    bool inStep_ = false;
    std::string pendingScene_;
    std::uint64_t sceneLoads_ = 0;

    std::vector<Handle<Behaviour>> behaviours_;     // every behaviour, in creation order
    std::vector<Handle<Behaviour>> pendingStarts_;  // not started yet, in creation order
    // The starts found waiting on an inactive object at the last look, and how
    // many behaviours had become active by then: with no newcomer and no
    // activation since, there is nothing to look at.
    std::size_t waitingStarts_ = 0;
    std::uint64_t activations_ = 0, activationsSeen_ = 0;
    PhaseList fixedStepList_{PhaseList::FixedStep};  // those that may have fixed-step work
    PhaseList frameList_{PhaseList::Frame};          // those that may have frame work
    std::vector<Handle<SceneObject>> pendingDestroy_;
    std::vector<Handle<Behaviour>> pendingBehaviourDestroy_;
    // Torn down since the last sweep, which frees them. Behaviours of torn-down
    // objects are listed too; they go with their object.
    std::vector<SceneObject*> tornDownObjects_;
    std::vector<Behaviour*> tornDownBehaviours_;
    std::size_t deadInBehaviourList_ = 0;  // stale handles in behaviours_
    bool needsSweep_ = false;

    std::uint64_t nextPlace_ = 1;
    ObjectIndex names_{[](const SceneObject& o) -> const std::string& { return o.name(); }};
    ObjectIndex tags_{[](const SceneObject& o) -> const std::string& { return o.tag(); }};

    std::multimap<std::pair<double, std::uint64_t>, Scheduled> scheduled_;
    std::uint64_t scheduleSeq_ = 0;
    std::vector<RoutineEntry> routines_;
    // Frames resumed and not yet suspended, innermost last: a routine can start
    // another, which runs at once on top of it. None of them may be destroyed
    // until it suspends.
    std::vector<Routine::Handle> running_;

    std::unordered_map<std::type_index, void*> services_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> perEngine_;
    std::vector<EngineSystem*> systems_;

    double time_ = 0;
    double accumulator_ = 0;
    float deltaTime_ = 0;
    std::uint64_t frameCount_ = 0;
    bool presenting_ = true;
    bool inFixedStep_ = false;
    bool paused_ = false;
    double unscaledTime_ = 0;
    float unscaledDelta_ = 0;
};

}  // namespace platform
