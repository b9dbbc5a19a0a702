/*
 * Eases the fill of the image on its own object toward a target, restarting from the shown fill
 * whenever a new target comes.
 */
#include "battle/level_progress.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace game {

platform::Image* LevelProgress::image() const { return object().get<platform::Image>(); }

float LevelProgress::shownFill() const {
    const platform::Image* img = image();
    return img ? img->fillAmount : curFill;
}

void LevelProgress::SetFill(float fl) {
    // Read before curFill changes, since without an image shownFill falls back to curFill.
    curFillStart = shownFill();
    curFill = std::clamp(fl, 0.0f, 1.0f);
    timer = 0;
}

void LevelProgress::onFrame() {
    // The frame that carries timer past 1 still writes the target; later ones stop here.
    if (timer > 1) return;
    timer += kChangeRate * engine().deltaTime();
    platform::Image* img = image();
    if (!img) return;
    const float t = std::min(timer, 1.0f);
    // The last step lands on the target exactly, free of rounding.
    img->fillAmount = t >= 1 ? curFill : curFillStart + (curFill - curFillStart) * t;
}

}  // namespace game
