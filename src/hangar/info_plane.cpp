/*
 * Runs the popup in two phases kept in the private fields: ShowText arms the growth, onFrame
 * scales the object's height up to 1 and then counts the hold.
 */
#include "hangar/info_plane.h"

#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace game {

void InfoPlane::ShowText(const std::string& txt, int clr) {
    if (auto* text = t_info ? t_info->get<platform::Text>() : nullptr) {
        text->text = txt;
        if (clr >= 0 && clr < static_cast<int>(ColorTemplate.size()))
            text->color = ColorTemplate[static_cast<std::size_t>(clr)];
        else engine().log().debug("InfoPlane: no colour " + std::to_string(clr) + " for '" + txt + "'");
    }
    cordY = 0;
    timer = 0;
    doit = true;
}

void InfoPlane::onFrame() {
    const float dt = engine().deltaTime();
    if (doit) {
        cordY += dt * speed;
        if (cordY > 1) {
            doit = false;
            cordY = 1;
            // Starts just above 0 because 0 means no hold is running; at speed 4 the growth before
            // it takes about 0.25 s.
            timer = 0.01f;
        }
        setHeight(cordY);
    }
    if (timer != 0) {
        timer += dt;
        if (timer > kHoldSeconds) {
            timer = 0;
            setHeight(0);
        }
    }
}

void InfoPlane::setHeight(float factor) { object().setLocalScale({1, factor, 1}); }

}  // namespace game
