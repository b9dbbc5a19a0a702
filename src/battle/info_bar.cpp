#include "battle/info_bar.h"

#include "battle/controll.h"
#include "battle/nickname_list.h"
#include "platform/core/engine.h"

namespace game {

void InfoBar::onCreate() {
    platform::SceneObject* ship = object().parent();
    if (!ship) return;
    parnt = ship;
    if (auto* c = ship->get<Controll>()) c->infoBar = &object();
}

void InfoBar::SetHp(float maxHp, float curHp) {
    MaxHp = maxHp;
    shownHp = curHp;
}

void InfoBar::SetAttackDelay(float Delays) { atkDelayTime = Delays; }

std::string InfoBar::RandomNickname() { return randomNickname(engine().random()); }

void InfoBar::setNick(const std::string& str) { shownName = str; }

}  // namespace game
