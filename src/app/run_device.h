#pragma once
// The device a run plays on. A player's window asks the machine for its
// language and network; headless runs and screenshots play on the fixed
// device (English, online), so that tests and pictures never depend on the
// machine they run on. --offline takes the network away in every mode.
#include "app/game_session.h"
#include "app/options.h"
#include "platform/device/device.h"

namespace game {

// `machine` must outlive the session; it is used only in window mode.
void chooseDevice(GameSession& session, const Options& options, platform::LocalDevice& machine);

}  // namespace game
