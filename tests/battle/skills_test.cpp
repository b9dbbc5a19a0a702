/*
 * Checks what each skill does to a ship's numbers. Every test builds a ship with known values,
 * calls applySkill with a skill number and reads the fields back. A table covers the skills that
 * step one float towards a limit, and separate tests cover repeated picks, shot counts, the range
 * skill's side effects and numbers outside the table. The last table checks from which skill
 * number on a ship is offered skills, by its shot count.
 */
#include "battle/skills.h"

#include <gtest/gtest.h>

#include "battle/controll.h"
#include "platform/core/engine.h"
#include "platform/render/components.h"
#include "ship_numbers.h"
#include "support/case_names.h"

namespace game {
namespace {

// A ship record on its own: the controller is switched off so that only the
// skills touch its fields.
struct ShipOnly {
    // Designated initializers must keep the order in which ShipNumbers declares its fields. Fields
    // not named here, such as maxHp, keep the controller's own value.
    ShipOnly() {
        auto& obj = engine.createObject("ship");
        ship = &battle_test::idleShip(obj, {.attackDelay = 2,
                                            .bulletSpeed = 2,
                                            .accuracy = 5,
                                            .attackRange = 20,
                                            .speed = 6,
                                            .mobility = 6,
                                            .damage = 10,
                                            .numberShots = 1});
    }
    platform::Engine engine;
    // Points into an object held by the engine above, so it is valid only as long as this record
    // lives.
    Controll* ship = nullptr;
};

// One pick of a skill: the field it changes, given as a pointer to member, with its value before
// and after. This lets one test body serve skills that touch different fields.
struct LimitCase {
    int skill;
    float Controll::*field;
    float before;
    float after;
};

class SkillLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(SkillLimits, StepsAndStopsAtTheLimit) {
    const LimitCase& c = GetParam();
    ShipOnly s;
    s.ship->*c.field = c.before;
    // True means the skill number was known, not that the value moved: a reload delay already at 1
    // stays 1 and still returns true.
    EXPECT_TRUE(applySkill(*s.ship, c.skill));
    EXPECT_NEAR(s.ship->*c.field, c.after, 1e-5f) << kSkillTitles[static_cast<std::size_t>(c.skill)];
}

INSTANTIATE_TEST_SUITE_P(
    Table, SkillLimits,
    ::testing::Values(LimitCase{skill::SpeedRecharge, &Controll::attackDelay, 1.3f, 1},
                      LimitCase{skill::SpeedRecharge, &Controll::attackDelay, 1, 1},
                      LimitCase{skill::SpeedRecharge, &Controll::attackDelay, 0.6f, 1},  // raised to the limit
                      LimitCase{skill::SpeedRecharge, &Controll::attackDelay, 3, 2.5f},
                      LimitCase{skill::Accuracy, &Controll::accuracy, 2.5f, 0.2f},
                      LimitCase{skill::Accuracy, &Controll::accuracy, 10, 7},
                      LimitCase{skill::Accuracy, &Controll::accuracy, 0.1f, 0.2f},
                      LimitCase{skill::BulletSpeed, &Controll::bulletSpeed, 2.8f, 3},
                      LimitCase{skill::BulletSpeed, &Controll::bulletSpeed, 1.4f, 1.7f},
                      LimitCase{skill::BulletSpeed, &Controll::bulletSpeed, 3.5f, 3},
                      LimitCase{skill::MovementSpeed, &Controll::speed, 14, 15},
                      LimitCase{skill::MovementSpeed, &Controll::speed, 6, 7.5f},
                      LimitCase{skill::Mobility, &Controll::mobility, 18, 20},
                      LimitCase{skill::Mobility, &Controll::mobility, 6, 9},
                      LimitCase{skill::AttackRange, &Controll::attackRange, 20, 22},
                      LimitCase{skill::AttackRange, &Controll::attackRange, 1000, 1002},  // no limit
                      LimitCase{skill::IncreasedDamage, &Controll::damage, 10, 11.2f},
                      LimitCase{skill::IncreasedDamage, &Controll::damage, 1e6f, 1.12e6f}),
    [](const auto& info) { return test_names::words("skill", info.param.skill, "from", info.param.before); });

TEST(Skills, RepeatedPicksCompoundOrStayAtTheLimit) {
    ShipOnly s;
    s.ship->attackDelay = 1.3f;
    applySkill(*s.ship, skill::SpeedRecharge);
    applySkill(*s.ship, skill::SpeedRecharge);
    EXPECT_FLOAT_EQ(s.ship->attackDelay, 1);

    // Each pick works on the result of the last one: 10, 11.2, 12.544, then about 14.05, not 10
    // plus three times 1.2.
    for (int i = 0; i < 3; ++i) applySkill(*s.ship, skill::IncreasedDamage);
    EXPECT_NEAR(s.ship->damage, 10 * 1.12f * 1.12f * 1.12f, 1e-4);
}

// The shot count is set, not added to: double and then triple ends at 3, not 5.
TEST(Skills, ShotSkillsSetTheShotCount) {
    ShipOnly s;
    applySkill(*s.ship, skill::DoubleAttack);
    EXPECT_EQ(s.ship->numberShots, 2);
    applySkill(*s.ship, skill::TripleAttack);
    EXPECT_EQ(s.ship->numberShots, 3);
}

TEST(Skills, AttackRangeMovesTheMarkerAndTheCamera) {
    ShipOnly s;
    auto& marker = s.engine.createObject("attackRange");
    s.ship->attackRangeObj = &marker;
    auto& cam = s.engine.createObject("Main Camera");
    // applySkill is given only the ship. The marker hangs on the ship's own field, while the
    // camera has to be found in the scene, which is what the tag is for.
    cam.setTag("MainCamera");
    auto& camera = cam.add<platform::Camera>();

    applySkill(*s.ship, skill::AttackRange);
    EXPECT_FLOAT_EQ(s.ship->attackRange, 22);
    EXPECT_EQ(marker.localScale(), (platform::Vec3{22, 22, 22}));
    EXPECT_FLOAT_EQ(camera.fieldOfView, 27);
}

TEST(Skills, NumbersOutsideTheTableChangeNothing) {
    // -1 lies just below the table and kSkillCount just past its last entry. Each number gets a
    // new ship, so one changed field cannot carry over into the next round.
    for (int n : {-1, kSkillCount, 100}) {
        ShipOnly s;
        EXPECT_FALSE(applySkill(*s.ship, n));
        EXPECT_EQ(s.ship->numberShots, 1);
        EXPECT_FLOAT_EQ(s.ship->attackDelay, 2);
        EXPECT_FLOAT_EQ(s.ship->bulletSpeed, 2);
        EXPECT_FLOAT_EQ(s.ship->accuracy, 5);
        EXPECT_FLOAT_EQ(s.ship->attackRange, 20);
        EXPECT_FLOAT_EQ(s.ship->speed, 6);
        EXPECT_FLOAT_EQ(s.ship->mobility, 6);
        EXPECT_FLOAT_EQ(s.ship->damage, 10);
    }
}

struct LowestCase {
    int shots;
    int lowest;
};

class LowestOffered : public ::testing::TestWithParam<LowestCase> {};

TEST_P(LowestOffered, FollowsTheShotCount) { EXPECT_EQ(lowestOfferedSkill(GetParam().shots), GetParam().lowest); }

// No shots and one shot both start at skill 0, two shots start at 1, and three or more at 2. The
// row with 5 shows that the start does not keep rising with the count.
INSTANTIATE_TEST_SUITE_P(Shots, LowestOffered,
                         ::testing::Values(LowestCase{0, 0}, LowestCase{1, 0}, LowestCase{2, 1}, LowestCase{3, 2},
                                           LowestCase{5, 2}),
                         [](const auto& info) { return test_names::words("shots", info.param.shots); });

}  // namespace
}  // namespace game
