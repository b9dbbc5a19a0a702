/*
 * Fetches the engine's single hub, so all callers share the same subscriptions.
 */
#include "services/event_system.h"

#include "platform/core/engine.h"

namespace game {

EventSystem& EventSystem::Instance(platform::Engine& engine) { return engine.perEngine<EventSystem>(); }

}  // namespace game
