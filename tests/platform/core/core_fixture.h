#pragma once
// A headless engine stepped with a fixed frame time, and a behaviour that
// writes every lifecycle call it receives into a shared log.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace core_test {

using namespace platform;
using Strings = std::vector<std::string>;

// Logs "name:call" for each lifecycle call; optional hooks run inside the call.
class Recorder : public Behaviour {
public:
    Recorder(Strings& log, std::string name) : log_(&log), name_(std::move(name)) {}

    std::function<void(Recorder&)> onFrameDo, onFixedDo, onStartDo, onDestroyDo;

    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void onStart() override {
        note("start");
        run(onStartDo);
    }
    void onFixedStep() override {
        note("fixed");
        run(onFixedDo);
    }
    void onFrame() override {
        note("frame");
        run(onFrameDo);
    }
    void onDestroy() override {
        note("destroy");
        run(onDestroyDo);
    }

    const std::string& name() const { return name_; }

private:
    void note(const char* call) { log_->push_back(name_ + ":" + call); }
    void run(const std::function<void(Recorder&)>& fn) {
        if (fn) fn(*this);
    }
    Strings* log_;
    std::string name_;
};

class CoreFixture : public ::testing::Test {
protected:
    // One frame of exactly one fixed step.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.step(Engine::kFixedStep);
    }
    // Frames of dt until at least seconds of game time have passed.
    void runFor(float seconds, float dt = 0.1f) {
        const double until = engine.preciseTime() + seconds - 1e-6;
        while (engine.preciseTime() < until) engine.step(dt);
    }
    Recorder& recorder(SceneObject& o, const std::string& name) { return o.add<Recorder>(log, name); }
    Recorder& withRecorder(const std::string& name, SceneObject* parent = nullptr) {
        return recorder(engine.createObject(name, parent), name);
    }
    Strings takeLog() { return std::exchange(log, {}); }

    Strings log;  // before the engine: its teardown still writes here
    Engine engine{42};
};

}  // namespace core_test
