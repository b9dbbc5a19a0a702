/*
 * Boils the running game down to one number and can keep that number step by step.
 * simulationStateHash starts a fresh digest and hands digestEngine the callback digestBehaviours,
 * which picks the fields to add by a behaviour's exact type. Hashes compare only between builds
 * that add the same fields in the same order. StateHashTrail registers itself for as long as it
 * lives, so the engine must outlive it.
 */
#include "app/state_hash.h"

#include <typeinfo>

#include "battle/bullet.h"
#include "battle/controll.h"
#include "battle/game_manager.h"
#include "platform/core/state_digest.h"

namespace game {
namespace {

using platform::StateDigest;

void digestShip(StateDigest& d, const Controll& c) {
    d.add(c.Bot), d.add(c.AutoAttack), d.add(c.dead());
    d.add(c.curHp), d.add(c.maxHp);
    d.add(c.speed), d.add(c.mobility), d.add(c.coef);
    d.add(c.attackDelay), d.add(c.atkDelayTemp), d.add(c.findTargetTimer), d.add(c.zoneTimer);
    d.add(c.slowCoef), d.add(c.slowEffectTime);
    d.add(c.attackRange), d.add(c.bulletSpeed), d.add(c.damage), d.add(c.accuracy);
    d.add(c.cannons), d.add(c.numberShots), d.add(c.cnippelCount), d.add(c.backMineCount);
    d.add(c.killerName);
    // The target goes in by name because an address would differ between runs; without a target an
    // empty name keeps the sequence of added values the same.
    const platform::SceneObject* target = c.targetPlayer.get();
    d.add(target ? std::string_view(target->name()) : std::string_view());
}

void digestShell(StateDigest& d, const Bullet& b) {
    d.add(b.speed), d.add(b.bulletGravity), d.add(b.Static), d.add(b.liveTime);
    d.add(b.slowEffectTime), d.add(b.Damage), d.add(b.off);
}

void digestMatch(StateDigest& d, const GameManager& g) {
    d.add(g.zoneRadial), d.add(g.numerPlayers), d.add(g.numerKills), d.add(g.endStart), d.add(g.timerEnd);
    d.add(g.exp), d.add(g.level), d.add(g.timer), d.add(g.leave), d.add(g.numBigShips);
}

// Exact types, not dynamic casts: this runs for every behaviour at every fixed step.
void digestBehaviours(StateDigest& d, const platform::SceneObject& o) {
    for (const auto& owned : o.behaviours()) {
        const platform::Behaviour& b = *owned;
        // typeid of the reference gives the object's real type, so a class derived from one of
        // these three would match no branch and add nothing.
        const std::type_info& type = typeid(b);
        if (type == typeid(Controll)) digestShip(d, static_cast<const Controll&>(b));
        else if (type == typeid(Bullet)) digestShell(d, static_cast<const Bullet&>(b));
        else if (type == typeid(GameManager)) digestMatch(d, static_cast<const GameManager&>(b));
    }
}

}  // namespace

std::uint64_t simulationStateHash(platform::Engine& engine) {
    StateDigest d;
    platform::digestEngine(d, engine, digestBehaviours);
    return d.value();
}

StateHashTrail::StateHashTrail(platform::Engine& engine) : engine_(engine) { engine_.addSystem(this); }
StateHashTrail::~StateHashTrail() { engine_.removeSystem(this); }

}  // namespace game
