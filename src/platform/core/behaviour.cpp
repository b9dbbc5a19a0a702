/*
 * Works out whether a behaviour is effectively active, and forwards its timed calls, routines and
 * frame sleep to the engine. setEnabled changes the flag, refreshActiveAndEnabled recomputes the
 * cached state from flag, object and hierarchy, and onEnable or onDisable follows only if that
 * state changed. Named methods live in one table outside the objects, and namesMethods_ tells
 * whether a behaviour has an entry there.
 */
#include "platform/core/behaviour.h"

#include <string>
#include <unordered_map>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

namespace platform {

void Behaviour::refreshActiveAndEnabled() {
    const bool was = activeAndEnabled_;
    activeAndEnabled_ = enabled_ && object_ && object_->activeInHierarchy();
    if (was != activeAndEnabled_) noteIfWatched();
    // Only the step from inactive to active is reported to the engine; running onEnable or
    // onDisable is left to the caller.
    if (!was && activeAndEnabled_ && engine_) engine_->noteActivation();
}

void Behaviour::setEnabled(bool on) {
    if (enabled_ == on) return;
    // Under an inactive object the state is false both before and after, so the flag changes but
    // no callback runs.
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

namespace {

using Methods = std::unordered_map<std::string, std::function<void()>>;

// Every behaviour's named methods, by behaviour; an entry goes with its
// behaviour. Never destroyed: behaviours held by statics may go after main returns.
std::unordered_map<const Behaviour*, Methods>& methodTables() {
    static auto* tables = new std::unordered_map<const Behaviour*, Methods>;
    return *tables;
}

// `names` is the behaviour's namesMethods_, so one that never registered a method skips the table
// lookup.
const Methods* methodsOf(const Behaviour& b, bool names) {
    if (!names) return nullptr;
    const auto it = methodTables().find(&b);
    return it == methodTables().end() ? nullptr : &it->second;
}

}  // namespace

Behaviour::~Behaviour() {
    if (namesMethods_) methodTables().erase(this);
}

void Behaviour::registerMethod(std::string name, std::function<void()> fn) {
    // Registering a name again replaces its earlier function.
    methodTables()[this][std::move(name)] = std::move(fn);
    namesMethods_ = true;
}

bool Behaviour::hasMethod(std::string_view name) const {
    const Methods* methods = methodsOf(*this, namesMethods_);
    return methods && methods->find(std::string(name)) != methods->end();
}

bool Behaviour::callMethod(std::string_view name) {
    const Methods* methods = methodsOf(*this, namesMethods_);
    // Without a table this iterator is a mere placeholder; the next test checks methods first, so
    // it is never compared.
    const auto it = methods ? methods->find(std::string(name)) : Methods::const_iterator{};
    if (!methods || it == methods->end()) {
        engine().log().debug("no method named " + std::string(name) + " on " + object_->name());
        return false;
    }
    auto fn = it->second;  // the call may register or remove methods
    fn();
    return true;
}

void Behaviour::invoke(std::string name, float delaySeconds) {
    // A call by name goes with a null function; the overload below sends a function with an empty
    // name.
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
