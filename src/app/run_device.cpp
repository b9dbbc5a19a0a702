/*
 * Window mode plays on the caller's machine; other modes keep the session's own device and set its
 * reachability.
 */
#include "app/run_device.h"

namespace game {

void chooseDevice(GameSession& session, const Options& options, platform::LocalDevice& machine) {
    if (options.mode == RunMode::Window) {
        session.useDevice(machine);
        return;
    }
    session.device().reachable = !options.offline;
}

}  // namespace game
