#include "platform/core/behaviour.h"

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

namespace platform {

void Behaviour::refreshActiveAndEnabled() {
    const bool was = activeAndEnabled_;
    activeAndEnabled_ = enabled_ && object_ && object_->activeInHierarchy();
    if (was != activeAndEnabled_) noteIfWatched();
    if (!was && activeAndEnabled_ && engine_) engine_->noteActivation();
}

void Behaviour::setEnabled(bool on) {
    if (enabled_ == on) return;
    const bool was = isActiveAndEnabled();
    enabled_ = on;
    refreshActiveAndEnabled();
    const bool now = isActiveAndEnabled();
    if (was == now) return;
    if (now) onEnable();
    else onDisable();
}

void Behaviour::sleepFrames() {
    if (engine_) engine_->frameList_.setAsleep(*this, true);
}

void Behaviour::wakeFrames() {
    if (engine_) engine_->frameList_.setAsleep(*this, false);
}

bool Behaviour::framesAsleep() const { return engine_ && engine_->frameList_.asleep(*this); }

void Behaviour::registerMethod(std::string name, std::function<void()> fn) {
    if (!methods_) methods_ = std::make_unique<Methods>();
    (*methods_)[std::move(name)] = std::move(fn);
}

bool Behaviour::hasMethod(std::string_view name) const {
    return methods_ && methods_->find(std::string(name)) != methods_->end();
}

bool Behaviour::callMethod(std::string_view name) {
    const auto it = methods_ ? methods_->find(std::string(name)) : Methods::iterator{};
    if (!methods_ || it == methods_->end()) {
        engine().log().debug("no method named " + std::string(name) + " on " + object_->name());
        return false;
    }
    auto fn = it->second;  // the call may register or remove methods
    fn();
    return true;
}

void Behaviour::invoke(std::string name, float delaySeconds) {
    engine().schedule(this, std::move(name), nullptr, delaySeconds);
}

void Behaviour::invoke(std::function<void()> fn, float delaySeconds) {
    engine().schedule(this, std::string(), std::move(fn), delaySeconds);
}

void Behaviour::cancelInvoke(std::string_view name) { engine().cancelScheduled(*this, name); }

bool Behaviour::isInvoking(std::string_view name) const { return engine().isScheduled(*this, name); }

void Behaviour::startRoutine(Routine routine) { engine().startRoutine(*this, std::move(routine)); }

void Behaviour::stopRoutines() { engine().stopRoutines(*this); }

}  // namespace platform
