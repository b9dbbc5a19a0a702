#pragma once
// The bot pilot. A bot's controller attaches it when the ship starts and
// removes it when the ship sinks. Until the pilot steers, a bot sails
// straight ahead at full speed and never switches on automatic fire.
#include "platform/core/behaviour.h"

namespace game {

class AI : public platform::Behaviour {};

}  // namespace game
