/*
 * Hands every caller the one ad state held by the engine.
 */
#include "services/game_data.h"

#include "platform/core/engine.h"

namespace game {

GameData& GameData::Instance(platform::Engine& engine) { return engine.perEngine<GameData>(); }

}  // namespace game
