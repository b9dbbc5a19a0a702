// The status bars, the pointer, the experience bar and the camera as arena
// "1" builds them: what a player sees in the first seconds of a match.
#include <cmath>
#include <string>
#include <vector>

#include "battle/camera_movement.h"
#include "battle/enemy_arrow.h"
#include "battle/level_progress.h"
#include "battle_fixture.h"
#include "platform/render/components.h"
#include "platform/render/view.h"
#include "platform/ui/widgets.h"

namespace battle_test {
namespace {

// Loads arena "1" afresh for each test and sorts its ships into one human player and the bots. The
// tests then change ship fields directly, let frames run and read what the overlay objects show.
class ArenaOverlays : public ::testing::Test, protected BattleWorld {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine.loadSceneNow("1"));
        frames(2);
        // Bots carry the "Player" tag too, so the Bot flag decides which list a ship goes to.
        for (SceneObject* o : engine.findAllWithTag("Player")) {
            Controll* c = o->get<Controll>();
            ASSERT_NE(c, nullptr);
            (c->Bot ? bots : players).push_back(c);
        }
        // A fatal failure here keeps the test body from running, so player() and bots.front() can
        // rely on lists that are not empty.
        ASSERT_EQ(players.size(), 1u);
        ASSERT_FALSE(bots.empty());
    }
    static game::InfoBar& barOf(const Controll& c) {
        EXPECT_TRUE(c.infoBar);
        return *c.infoBar->get<game::InfoBar>();
    }
    static std::string text(const ObjectRef& o) { return o->get<TextMesh>()->text; }
    // Walks every behaviour in the engine and keeps the pointers whose object is active along with
    // all its parents. A pointer that is switched off is therefore not counted.
    std::vector<game::EnemyArrow*> pointers() const {
        std::vector<game::EnemyArrow*> out;
        engine.forEachBehaviour([&](Behaviour& b) {
            if (auto* p = dynamic_cast<game::EnemyArrow*>(&b); p && p->object().activeInHierarchy()) out.push_back(p);
        });
        return out;
    }
    Controll& player() const { return *players.front(); }

    std::vector<Controll*> players, bots;
};

TEST_F(ArenaOverlays, EveryShipCarriesItsOwnBarWithNameAndHitPoints) {
    for (Controll* c : bots) {
        game::InfoBar& bar = barOf(*c);
        EXPECT_TRUE(bar.parnt == &c->object());
        EXPECT_EQ(bar.object().parent(), nullptr) << "the bar must not turn with its ship";
        EXPECT_EQ(bar.object().position(), c->object().position());
        EXPECT_EQ(text(bar.t_name1), c->object().name());
        // The label shows whole hit points: the cast drops the fraction, so 99.7 would read "99".
        EXPECT_EQ(text(bar.t_hp1), std::to_string(static_cast<int>(c->curHp)));
        const SceneObject& frame = *bar.atkDelay->parent();
        // A bot's gauge exists but its frame is lifted far above the ship, over 990 units locally.
        // The player's own gauge, checked below, stays within 20 units.
        EXPECT_GT(frame.localPosition().y, 990);
        EXPECT_GT(distance(frame.position(), c->object().position()), 900) << "a bot's reload gauge is out of sight";
    }
    game::InfoBar& mine = barOf(player());
    EXPECT_EQ(text(mine.t_name1), kNick);
    EXPECT_EQ(text(mine.t_name2), kNick);
    EXPECT_LT(distance(mine.atkDelay->parent()->position(), player().object().position()), 20);
}

TEST_F(ArenaOverlays, PlayersGaugeRestartsWithEachShot) {
    game::InfoBar& bar = barOf(player());
    player().DoFire();
    frames(1);
    // The gauge's x scale is the reload progress: near 0 just after the shot and exactly 1 once
    // attackDelay has passed. The extra 0.1 s leaves room for whole frames.
    EXPECT_LT(bar.atkDelay->localScale().x, 0.05f);
    seconds(player().attackDelay + 0.1f);
    EXPECT_FLOAT_EQ(bar.atkDelay->localScale().x, 1);
}

TEST_F(ArenaOverlays, OnlyThePlayerHasAPointerAndItFindsTheTarget) {
    const auto all = pointers();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_TRUE(all[0]->heroObj == &player().object());
    // The target is set by hand to show both states: with one, the pointer sits at the player's
    // ship; once it is reset, the pointer moves to kHideHeight within a frame.
    player().targetPlayer = &bots.front()->object();
    frames(1);
    EXPECT_EQ(all[0]->object().position(), player().object().position());
    player().targetPlayer.reset();
    frames(1);
    EXPECT_EQ(all[0]->object().position(), (Vec3{0, game::EnemyArrow::kHideHeight, 0}));
}

TEST_F(ArenaOverlays, ASunkShipsBarGoesWithIt) {
    Controll* victim = bots.front();
    // Taken before the damage, because the victim may not be used afterwards. The reference turns
    // false once the bar object is destroyed.
    const ObjectRef bar = victim->infoBar;
    victim->DoDamage(10000);
    frames(2);
    EXPECT_FALSE(bar);
}

TEST_F(ArenaOverlays, CameraTrailsThePlayersShip) {
    Camera* cam = Camera::main(engine);
    ASSERT_NE(cam, nullptr);
    auto* follow = cam->object().get<game::CameraMovement>();
    ASSERT_NE(follow, nullptr);
    EXPECT_TRUE(follow->hero == &player().object());
    // The camera follows with a lag, so it gets five seconds to catch up. What remains after
    // taking away the ship's position and kOffset is that lag, allowed to be under 2 units.
    seconds(5);
    const Vec3 gap = cam->object().position() - player().object().position() - game::CameraMovement::kOffset;
    EXPECT_LT(gap.length(), 2.0f);
}

// Pixels on a 1280x720 screen: the smallest a phone in landscape gives us.
TEST_F(ArenaOverlays, BarReadsAtTheMatchCameraDistance) {
    Camera* cam = Camera::main(engine);
    ASSERT_NE(cam, nullptr);
    game::InfoBar& bar = barOf(player());
    // Gives the length on screen of a world-space stretch: it projects the object's position and a
    // point `length` further along `along`, then measures between the two. The view is built on
    // each call, so it follows the camera's current place and field of view.
    auto pixels = [&](const SceneObject& o, Vec3 along, float length) {
        const View view = makeView(*cam, 1280.0f / 720.0f);
        const Vec3 a = worldToScreen(view, o.position(), 1280, 720);
        const Vec3 b = worldToScreen(view, o.position() + along * length, 1280, 720);
        return std::hypot(a.x - b.x, a.y - b.y);
    };
    for (float fov : {25.0f, 45.0f}) {  // a fresh ship's range, and after many range skills
        cam->fieldOfView = fov;
        // The scene runs on after the field of view changes, so the sizes are read from a settled
        // picture. Both limits must hold for the narrow and the wide view.
        seconds(3);
        const View view = makeView(*cam, 1280.0f / 720.0f);
        const auto* name = bar.t_name1->get<TextMesh>();
        const float nameLine = pixels(*bar.t_name1, view.up, name->characterSize * bar.t_name1->lossyScale().y);
        const auto* fill = bar.hp->get<SpriteRenderer>();
        const float barWidth = pixels(*bar.hp, view.right, fill->size.x * bar.hp->lossyScale().x);
        EXPECT_GE(nameLine, 24) << "field of view " << fov;
        EXPECT_GE(barWidth, 90) << "field of view " << fov;
        const Vec3 onScreen = worldToScreen(view, bar.t_name1->position(), 1280, 720);
        // Screen y grows downwards from 0 at the top edge, so 360 is the middle of the 720-pixel
        // picture.
        EXPECT_GT(onScreen.y, 0) << "the name must stay on screen above the ship";
        EXPECT_LT(onScreen.y, 360) << "and above the ship, in the upper half";
    }
}

TEST_F(ArenaOverlays, ExperienceBarFillsFromTheDirector) {
    auto* dm = engine.find("GameManager")->get<GameManager>();
    dm->GetExp(40);
    // Half a second lets the bar reach its new value. The tight tolerance means it must have
    // arrived: 40 points fill 0.4, so a full bar stands for 100 here.
    seconds(0.5f);
    const auto* image = engine.find("levelProgress")->get<Image>();
    EXPECT_NEAR(image->fillAmount, 0.4f, 1e-5);
}

}  // namespace
}  // namespace battle_test
