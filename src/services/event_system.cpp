#include "services/event_system.h"

namespace game {

EventSystem& EventSystem::Instance() {
    static EventSystem hub;  // lives until the process ends
    return hub;
}

}  // namespace game
