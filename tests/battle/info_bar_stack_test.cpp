// Ships close together: their status bars are laid out so that none covers
// another, the nearest to the camera staying where it is.
#include <cmath>

#include "battle/battle_fixture.h"
#include "platform/render/components.h"

namespace battle_test {
namespace {

struct Rect {
    float left, right, bottom, top;
    // By more than rounding: bars laid out one on another just touch.
    bool overlaps(const Rect& o) const {
        constexpr float e = 1e-3f;
        return left + e < o.right && o.left + e < right && bottom + e < o.top && o.bottom + e < top;
    }
};

class InfoBarStackTest : public BattleFixture {
protected:
    InfoBarStackTest() {
        director();
        SceneObject& eye = engine.createObject("Main Camera");
        eye.setTag("MainCamera");
        eye.setPosition({0, 78, -51.5f});
        eye.setEulerAngles({56.6f, 0, 0});
        camera = &eye.add<Camera>();
    }
    game::InfoBar& barOf(const Controll& c) { return *c.infoBar->get<game::InfoBar>(); }
    // Where the bar shows, across and up the camera's view.
    Rect rectOf(const Controll& c) {
        game::InfoBar& bar = barOf(c);
        const Quat view = camera->object().rotation();
        const Vec3 at = bar.object().position() - camera->object().position();
        const float k = bar.object().localScale().x;
        const float x = dot(at, view.right()), y = dot(at, view.up()) + bar.stackBase * k;
        return {x - bar.stackWidth * k / 2, x + bar.stackWidth * k / 2, y, y + bar.stackHeight * k};
    }
    Camera* camera = nullptr;
};

TEST_F(InfoBarStackTest, BarsOfShipsCloseTogetherNeverCoverEachOtherAndTheNearestStays) {
    Controll& player = ship({0, 0, 0}, false);
    // Behind the player as the camera sees it, and a little to each side.
    Controll& a = ship({1, 0, 1.5f}, true);
    Controll& b = ship({-1.5f, 0, 3}, true);
    Controll& c = ship({0.5f, 0, 4}, true);
    Controll& far = ship({30, 0, 0}, true);
    frames(3);
    const Controll* close[] = {&player, &a, &b, &c};
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            EXPECT_FALSE(rectOf(*close[i]).overlaps(rectOf(*close[j]))) << i << " and " << j;
    EXPECT_EQ(barOf(player).stackLift, 0) << "nearest the camera: it stays on its ship";
    EXPECT_GT(barOf(c).stackLift, barOf(a).stackLift) << "the farther, the higher";
    EXPECT_EQ(barOf(far).stackLift, 0) << "alone: on its ship";
    const Vec3 above = barOf(far).object().position();
    EXPECT_NEAR(above.x, 30, 1e-4f);

    // Sailed apart, each bar goes back over its own ship.
    a.object().setPosition({-25, 0, 0});
    b.object().setPosition({0, 0, 25});
    c.object().setPosition({25, 0, 25});
    frames(3);
    for (const Controll* s : close) EXPECT_EQ(barOf(*s).stackLift, 0);
}

}  // namespace
}  // namespace battle_test
