/*
 * Changes a ship's statistics by skill number and decides where the range of offered numbers
 * begins. The shot upgrades have the lowest numbers, so raising that one lower bound is enough to
 * leave out those the ship already has.
 */
#include "battle/skills.h"

#include <algorithm>

#include "battle/controll.h"
#include "content/balance.h"

namespace game {

int lowestOfferedSkill(int numberShots) {
    if (numberShots >= 3) return skill::SpeedRecharge;
    if (numberShots == 2) return skill::TripleAttack;
    return skill::DoubleAttack;
}

bool applySkill(Controll& ship, int skillNumber) {
    namespace b = balance;
    switch (skillNumber) {
        case skill::DoubleAttack:
            ship.numberShots = 2;
            break;
        case skill::TripleAttack:
            ship.numberShots = 3;
            break;
        case skill::SpeedRecharge:
            // A shorter delay is better, so the limit is a floor; accuracy below works the same
            // way.
            ship.attackDelay = std::max(ship.attackDelay - b::attackDelayStep, b::attackDelayMin);
            break;
        case skill::BulletSpeed:
            ship.bulletSpeed = std::min(ship.bulletSpeed + b::bulletSpeedStep, b::bulletSpeedMax);
            break;
        case skill::Accuracy:
            ship.accuracy = std::max(ship.accuracy - b::accuracyStep, b::accuracyMin);
            break;
        case skill::AttackRange:
            // Has no upper limit, unlike speed or mobility.
            ship.attackRange += b::attackRangeStep;
            ship.SetAttackRange();  // the range marker and the camera follow
            break;
        case skill::MovementSpeed:
            ship.speed = std::min(ship.speed + b::speedStep, b::speedMax);
            break;
        case skill::Mobility:
            ship.mobility = std::min(ship.mobility + b::mobilityStep, b::mobilityMax);
            break;
        case skill::IncreasedDamage:
            // Multiplies, so repeated picks compound.
            ship.damage *= b::damageFactor;
            break;
        default:
            return false;
    }
    // Means the number was known; a statistic already at its limit also gives true.
    return true;
}

}  // namespace game
