// Bots whose fight holds them against another hull free themselves. The
// pilot's rays see no ships, and slow bots that turn poorly, milling round
// the ship they fight with their marker inside their own turning circle,
// rub hull on hull with it and with each other; with nothing to get them
// out, they stay so for as long as the fight lasts.
#include <cmath>
#include <ostream>
#include <vector>

#include "battle/ai.h"
#include "battle/combat_rig.h"
#include "content/physics_layers.h"

namespace battle_test {
namespace {

// What a player would call stuck: kept within a hull length of one spot,
// touching another hull, for ten seconds, seen at looks twice a second (a
// hull that swings off and back between looks still holds it).
constexpr float kSpotReach = 5;
constexpr float kTouchReach = 0.5f;
constexpr float kStuckSeconds = 10;
constexpr float kLook = 0.5f;

struct Sailor {
    Vec3 at;
    float yaw;
    int hull;
    float speed, mobility;
};

struct JamCase {
    const char* what;
    std::vector<Sailor> bots;
    int playerHull;       // the player's ship lies still at the origin, bow east; -1: the player is off watching
    float shoreX = 1e9f;  // a shore along z with its face here, land to the west
};

void PrintTo(const JamCase& c, std::ostream* os) { *os << c.what; }

class AIHullJamTest : public HullFixture {
protected:
    static bool touching(const Controll& a, const Controll& b) {
        for (const SphereCollider* p : modelSpheres(a))
            for (const SphereCollider* q : modelSpheres(b)) {
                const Vec3 d = p->worldCenter() - q->worldCenter();
                if (std::hypot(d.x, d.z) < p->worldRadius() + q->worldRadius() + kTouchReach) return true;
            }
        return false;
    }
    // Plays the fight out and gives the longest any bot was held.
    float longestHeld(const JamCase& jc, float seconds) {
        GameManager& dm = *findDirector();
        std::vector<Controll*> ships;
        if (jc.playerHull >= 0) {
            Controll& player = ship({0, 0, 0}, false, 90);
            player.SetShipSkin(jc.playerHull);
            ships.push_back(&player);
            dm.Character = &player.object();
        } else {
            dm.Character = &engine.createObject("player");
            dm.Character->setPosition({0, 0, 30});
        }
        if (jc.shoreX < 1e8f) {
            SceneObject& o = engine.createObject("Island");
            o.setPosition({jc.shoreX - 2, 1, 0});
            o.setLayer(game::layers::kLand);
            o.add<BoxCollider>().size = {4, 4, 400};
        }
        std::vector<Controll*> bots;
        for (const Sailor& s : jc.bots) {
            Controll& c = ship(s.at, true, s.yaw);
            c.speed = s.speed;
            c.mobility = s.mobility;
            c.SetShipSkin(s.hull);
            bots.push_back(&c);
            ships.push_back(&c);
        }
        // Nobody sinks: the fight, and any jam it makes, lasts.
        for (Controll* c : ships) c->maxHp = 1e9f;
        struct Watch {
            Vec3 spot{};          // where it last got somewhere
            float onSpot = 0;     // seconds since
            float touching = -1;  // seconds touching another hull; -1 while clear
        };
        std::vector<Watch> watch(bots.size());
        for (std::size_t i = 0; i < bots.size(); ++i) watch[i].spot = bots[i]->object().position();
        float longest = 0;
        const int looks = static_cast<int>(seconds / kLook);
        for (int l = 0; l < looks; ++l) {
            this->seconds(kLook);
            for (std::size_t i = 0; i < bots.size(); ++i) {
                const Controll& bot = *bots[i];
                bool against = false;
                for (const Controll* other : ships)
                    if (other != &bot && touching(bot, *other)) against = true;
                const Vec3 p = bot.object().position();
                Watch& w = watch[i];
                w.onSpot += kLook;
                if (std::hypot(p.x - w.spot.x, p.z - w.spot.z) > kSpotReach) w = Watch{p, 0, w.touching};
                w.touching = against ? w.touching + kLook : -1;
                if (against) longest = std::max(longest, std::min(w.onSpot, w.touching));
            }
        }
        return longest;
    }
};

class HeldAgainstAHull : public AIHullJamTest, public ::testing::WithParamInterface<JamCase> {};

TEST_P(HeldAgainstAHull, TheBotFreesItself) { EXPECT_LT(longestHeld(GetParam(), 90), kStuckSeconds); }

INSTANTIATE_TEST_SUITE_P(
    Fights, HeldAgainstAHull,
    ::testing::Values(JamCase{"two_slow_bots_milling_round_each_other",
                              {{{-3.5f, 0, -1.4f}, 148, 2, 1.08f, 3.28f}, {{-0.9f, 0, 2.2f}, -127, 0, 0.82f, 2.79f}},
                              -1},
                      JamCase{"two_slow_bots_round_the_players_ship",
                              {{{-2.6f, 0, -6.9f}, -1, 1, 1.7f, 3.58f}, {{-4, 0, -0.8f}, -17, 2, 0.86f, 2.64f}},
                              3},
                      JamCase{"three_bots_in_a_scrum",
                              {{{1.7f, 0, 1.7f}, 88, 1, 1.04f, 2.59f},
                               {{-4.1f, 0, 1.2f}, -29, 3, 1.94f, 3.21f},
                               {{-0.3f, 0, -3.8f}, 139, 0, 1.59f, 3.17f}},
                              -1},
                      JamCase{"three_bots_round_the_players_ship_by_a_shore",
                              {{{-0.4f, 0, -8.4f}, 131, 0, 1.82f, 3.04f},
                               {{-3.7f, 0, -6.9f}, -102, 1, 1.05f, 3.97f},
                               {{0.5f, 0, -4.5f}, -145, 0, 0.94f, 2.64f}},
                              1,
                              -7.2f}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace battle_test
