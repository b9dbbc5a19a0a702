#pragma once
// The in-match menu under "Canvas": a home button that opens the menu panel,
// and the panel template "MenuPlane" with its close and exit buttons.
#include "platform/core/engine.h"

namespace game {

inline constexpr const char* kMenuPlaneTemplate = "MenuPlane";

void registerMatchExitTemplates(platform::Engine& engine);
// Builds the home button and the inactive authored panel under `canvas`.
void buildMatchExitButtons(platform::Engine& engine, platform::SceneObject& canvas);

}  // namespace game
