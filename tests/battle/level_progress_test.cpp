/*
 * Drives a progress bar through an engine at a fixed sixtieth of a second and reads the fill back
 * from the image beside it. SetFill gives the target, and later engine steps carry the image there
 * over twenty frames, whatever the distance. The tests cover arrival, a change of target midway,
 * emptying, and an idle bar.
 */
#include "battle/level_progress.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace {

constexpr float kDt = 1.0f / 60;

class LevelProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& o = engine.createObject("levelProgress");
        image = &o.add<platform::Image>();
        image->fill = platform::FillMethod::Horizontal;
        image->fillAmount = 0;
        bar = &o.add<game::LevelProgress>();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(kDt);
    }
    platform::Engine engine;
    platform::Image* image = nullptr;
    game::LevelProgress* bar = nullptr;
};

TEST_F(LevelProgressTest, GlidesToTheNewLevelInAThirdOfASecond) {
    bar->SetFill(0.2f);
    frames(25);
    ASSERT_FLOAT_EQ(image->fillAmount, 0.2f);

    // Each frame covers a twentieth of the change: 0.2 becomes 0.21 after one frame, 0.3 after
    // ten, 0.39 after nineteen, and the extra frame past twenty absorbs rounding.
    bar->SetFill(0.4f);
    frames(1);
    EXPECT_NEAR(image->fillAmount, 0.2f + 0.2f * 3 * kDt, 1e-5);
    frames(9);  // a sixth of a second: half-way
    EXPECT_NEAR(image->fillAmount, 0.3f, 1e-4);
    frames(9);
    EXPECT_LT(image->fillAmount, 0.4f);
    frames(2);  // just past a third of a second
    EXPECT_FLOAT_EQ(image->fillAmount, 0.4f);
    frames(30);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.4f);
}

TEST_F(LevelProgressTest, ANewFillDuringAChangeStartsFromTheShownLevel) {
    bar->SetFill(0.6f);
    frames(10);
    const float shown = image->fillAmount;
    ASSERT_NEAR(shown, 0.3f, 1e-4);

    // From 0.3 down to 0.1 the first frame gives 0.29, so the old target of 0.6 plays no further
    // part.
    bar->SetFill(0.1f);
    EXPECT_FLOAT_EQ(bar->curFillStart, shown);
    frames(1);  // no jump back to 0 or ahead to 0.6
    EXPECT_NEAR(image->fillAmount, shown + (0.1f - shown) * 3 * kDt, 1e-5);
    frames(20);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.1f);
}

TEST_F(LevelProgressTest, ALevelUpEmptiesTheBarTheSameWay) {
    bar->SetFill(0.9f);
    frames(25);
    bar->SetFill(0);
    frames(10);
    EXPECT_NEAR(image->fillAmount, 0.45f, 1e-4);
    frames(11);
    EXPECT_FLOAT_EQ(image->fillAmount, 0);
}

TEST_F(LevelProgressTest, IdleBarLeavesTheImageAlone) {
    bar->SetFill(0.5f);
    frames(25);
    image->fillAmount = 0.7f;  // someone else drew on it
    frames(5);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.7f);
}

}  // namespace
