#pragma once
// The six hull models and eleven captain models, registered as templates
// and listed in the match director's catalogue (skinShip, skinCapitan).
#include <string>

#include "platform/core/engine.h"

namespace game {

class GameManager;

// "HullModel0" ... "HullModel5" and "CaptainModel0" ... "CaptainModel10". The
// roots are named the same, never "Ship3" or "Capitan7", which the shop's
// grid cells are called and found by.
std::string hullTemplateName(int hull);
std::string capitanTemplateName(int capitan);

void registerHullTemplates(platform::Engine& engine);
void registerCapitanTemplates(platform::Engine& engine);

// Fills skinShip and skinCapitan with every hull and captain, by index.
void fillSkinCatalog(GameManager& director, const platform::TemplateRegistry& templates);

}  // namespace game
