/*
 * Fills the place, kills and status labels from the profile once, at start, and loads the "Menu"
 * scene when its button method runs.
 */
#include "results/results_summary.h"

#include <string>

#include "battle/profile_access.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/ui/widgets.h"
#include "profile/profile_keys.h"

namespace game {
namespace {

// A missing object, or one without a Text, is skipped.
void setText(const platform::Engine& engine, const char* objectName, const std::string& text) {
    platform::SceneObject* o = engine.find(objectName);
    if (auto* t = o ? o->get<platform::Text>() : nullptr) t->text = text;
}

}  // namespace

bool isWinningPlace(int place) { return place < 2; }

void ResultsSummary::onCreate() { registerMethod("ButtonMainMenu", [this] { ButtonMainMenu(); }); }

void ResultsSummary::onStart() {
    const int place = profileInt(engine(), keys::place);
    setText(engine(), "t_place", std::to_string(place));
    setText(engine(), "t_kills", std::to_string(profileInt(engine(), keys::kills)));
    // Place 1 shows the win text and place 2 the loss. Without a store the place reads 0, which
    // also shows as a win.
    setText(engine(), "t_status", isWinningPlace(place) ? "VICTORY!" : "YOU LOSE");
}

void ResultsSummary::ButtonMainMenu() {
    if (auto* click = object().get<platform::AudioSource>()) click->play();
    engine().loadScene("Menu");
}

}  // namespace game
