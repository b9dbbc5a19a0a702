/*
 * Gives a ship its statistics, hull and captain in one of three ways. The player's ship adds the
 * stored bonuses of the selected hull to its template values; a bot draws its values around the
 * player's and then a hull and captain; the tutorial target gets fixed figures and a random
 * captain. Each behaviour writes into the Controll on its object in onCreate and then destroys
 * itself, so a Controll attached later would not be fitted.
 */
#include "battle/ship_fitting.h"

#include <algorithm>

#include "battle/controll.h"
#include "battle/game_manager.h"
#include "content/balance.h"
#include "platform/core/engine.h"
#include "profile/profile_access.h"
#include "profile/profile_keys.h"
#include "profile/profile_values.h"

namespace game {
namespace {

GameManager* findDirector(platform::Engine& engine) {
    platform::SceneObject* o = engine.find("GameManager");
    return o ? o->get<GameManager>() : nullptr;
}

int catalogueSize(const GameManager* dm, bool hulls) {
    if (!dm) return 0;
    return static_cast<int>(hulls ? dm->skinShip.size() : dm->skinCapitan.size());
}

}  // namespace

// ---- player -----------------------------------------------------------------------

void SetShipSettings::onCreate() {
    platform::Engine& e = engine();
    if (Controll* c = object().get<Controll>()) {
        const platform::KeyValueStore& store = profileStore(e);
        const int n = selectedHull(store);
        auto bonus = [&](ShipStat stat) { return checkedShipStat(store, n, stat); };
        c->maxHp += static_cast<float>(bonus(ShipStat::maxHp));
        c->speed += static_cast<float>(bonus(ShipStat::speed));
        c->mobility = c->speed;  // a faster hull also turns faster
        c->cannons += bonus(ShipStat::cannons);
        // Without a bonus the flag and the count keep their template values.
        if (const int k = bonus(ShipStat::cnippel); k > 0) {
            c->cnippel = true;
            c->cnippelCount += k;
        }
        if (const int k = bonus(ShipStat::backMine); k > 0) {
            c->backMine = true;
            c->backMineCount += k;
        }
        c->damage += static_cast<float>(bonus(ShipStat::damage));
        // speed already includes its bonus here, and a tenth of it is passed on to the shells:
        // bulletSpeed 1 with speed 5 gives 1.5. The result never falls below 0.9.
        c->bulletSpeed = std::max(c->bulletSpeed + c->speed / 10, 0.9f);
        c->SetShipSkin(n);
        c->SetCapitanSkin(selectedCapitan(store));
    }
    e.destroy(*this);
}

// ---- bots -------------------------------------------------------------------------

int drawBotHull(const BotFittingInput& in, int& numBigShips, platform::Random& random) {
    int d = random.rangeInt(0, in.curShips + 4);
    // While startCounts is at most 3, big hulls are rationed: a big draw stands and is counted
    // only while numBigShips is below maxBigHulls, and otherwise a new number is drawn from the
    // small range. Later on the first draw stands uncounted.
    if (in.startCounts <= 3) {
        if (d < balance::firstBigHull) d = random.rangeInt(0, balance::firstBigHull);
        else if (numBigShips <= balance::maxBigHulls - 1) ++numBigShips;
        else d = random.rangeInt(0, balance::firstBigHull);
    }
    // Replaces whatever was drawn above, and does not count the new hull in numBigShips.
    if (in.bigShips) d = random.rangeInt(balance::firstBigHull, 7);
    return d;
}

// P and bot may be the same object, as when there is no player. That works because no line reads a
// P field that an earlier line has written; keep it so when adding or moving lines.
int fitBotStatistics(Controll& bot, const Controll& P, const BotFittingInput& in, int& numBigShips,
                     platform::Random& random) {
    const int L = in.levelCount;
    // Bots hit at half strength for the first forty matches, reload twice as
    // slowly for the first twenty, and carry more cannons from the sixth on.
    const float b = std::min(static_cast<float>(L / 40) + 0.5f, 1.0f);
    const int X = L <= 5 ? 0 : (L <= 10 ? 1 : 2);
    // Integer division makes this a step: 19 / 20 is 0 and gives 2, 20 / 20 is 1 and gives 1. The
    // max keeps the factor from reaching 0 at 40.
    const float k = static_cast<float>(std::max(2 - L / 20, 1));

    // For a player with 100 this spans about 67 to 112.5 while b is 0.5, and up to 125 once b is
    // 1.
    bot.maxHp = P.maxHp + random.range(-P.maxHp / 3, b * P.maxHp * 0.25f);
    bot.cannons = random.rangeInt(2, P.cannons + X);
    bot.cnippel = random.value() > 0.5f;
    if (bot.cnippel) bot.cnippelCount = random.rangeInt(1, 6);
    bot.backMine = random.value() > 0.5f;
    if (bot.backMine) bot.backMineCount = random.rangeInt(1, 6);
    bot.accuracy = P.accuracy + random.range(-P.accuracy / 3, b * P.accuracy * 0.25f);
    bot.damage = b * (P.damage + random.range(-0.5f * P.damage, P.damage / 10));
    // The drawn part only adds, so a bot reloads more slowly than the player even when k is 1: a
    // delay of 5 becomes 6 to 9, or 12 to 18 when k is 2.
    bot.attackDelay = k * (P.attackDelay + random.range(0.2f * P.attackDelay, 0.8f * P.attackDelay));
    // Both ends are subtracted, so a bot stays slower than the player. For speed 10 the range is
    // about 2.3 to 8.2 at b = 0.5 and 4.4 to 8.3 at b = 1.
    bot.speed = P.speed - random.range(P.speed / (b + 5), P.speed / (b + 0.8f));
    bot.mobility = P.mobility + random.range(-P.mobility / 3, P.mobility / (8 * b));
    bot.attackRange = P.attackRange + random.range(-0.25f * b * P.attackRange, 0.25f * P.attackRange);
    bot.bulletSpeed = P.bulletSpeed - random.range(0.21f * P.bulletSpeed, 0.35f * P.bulletSpeed);
    return drawBotHull(in, numBigShips, random);
}

void SetShipSettingsBot::onCreate() {
    platform::Engine& e = engine();
    Controll* c = object().get<Controll>();
    GameManager* dm = findDirector(e);
    if (c) {
        // Without a player's ship (a scene with no player) a bot is fitted
        // from its own template values.
        const Controll* player = dm && dm->Character ? dm->Character->get<Controll>() : nullptr;
        BotFittingInput in;
        in.levelCount = checkedLevelCount(profileStore(e));
        in.startCounts = profileInt(e, keys::StartCounts);
        in.curShips = selectedHull(profileStore(e));
        in.bigShips = profileInt(e, keys::BigShips) != 0;
        in.bigDamage = profileInt(e, keys::BigDamage) != 0;
        int scratchBig = 0;
        // Without a director the count lives in a local and is lost after this bot.
        int& numBigShips = dm ? dm->numBigShips : scratchBig;
        const int d = fitBotStatistics(*c, player ? *player : *c, in, numBigShips, e.random());
        // The draw does not know the catalogue's size, so a number past the end becomes the last
        // hull: 6 among 5 hulls gives 4.
        c->SetShipSkin(std::min(d, catalogueSize(dm, true) - 1));
        c->SetCapitanSkin(e.random().rangeInt(0, catalogueSize(dm, false)));
        // Last, so it multiplies the drawn values.
        if (in.bigDamage) {
            c->maxHp *= balance::bigDamageHpFactor;
            c->damage *= balance::bigDamageDamageFactor;
        }
    }
    e.destroy(*this);
}

// ---- tutorial target ------------------------------------------------------------------

void SetShipSettingsTutorial::onCreate() {
    platform::Engine& e = engine();
    if (Controll* c = object().get<Controll>()) {
        // A slow, harmless target that takes a few volleys to sink.
        c->cannons = 0;
        // These values are assigned, not added, so the template's own do not matter.
        c->cnippel = false;
        c->backMine = false;
        c->accuracy = 10;
        c->damage = 0;
        c->attackDelay = 9999;
        c->maxHp = 65;
        c->speed = 1.5f;
        c->mobility = 6;
        c->attackRange = 15;
        c->SetShipSkin(2);
        c->SetCapitanSkin(e.random().rangeInt(0, catalogueSize(findDirector(e), false)));
    }
    e.destroy(*this);
}

}  // namespace game
