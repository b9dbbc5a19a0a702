#include "battle/info_bar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "battle/controll.h"
#include "content/ship_overlays.h"
#include "platform/core/engine.h"
#include "platform/render/components.h"

namespace {

using platform::Color;
using platform::SceneObject;
using platform::Vec3;
constexpr float kDt = 1.0f / 60;

// A ship whose controller holds still (disabled), carrying the real status bar.
class InfoBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        ship = &engine.createObject("Kraken");
        controll = &ship->add<game::Controll>();
        controll->setEnabled(false);
        barObject = &game::buildInfoBar(engine, *ship);
        bar = barObject->get<game::InfoBar>();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(kDt);
    }
    static std::string text(const platform::ObjectRef& o) { return o->get<platform::TextMesh>()->text; }
    Color hpColor() const { return bar->hpSprite->get<platform::SpriteRenderer>()->color; }
    float hpScale() const { return bar->hp->localScale().x; }
    float gaugeScale() const { return bar->atkDelay->localScale().x; }
    SceneObject& gaugeFrame() const { return *bar->atkDelay->parent(); }

    platform::Engine engine;
    SceneObject* ship = nullptr;
    game::Controll* controll = nullptr;
    SceneObject* barObject = nullptr;
    game::InfoBar* bar = nullptr;
};

TEST_F(InfoBarTest, RegistersWithItsShipAsItIsCreated) {
    EXPECT_TRUE(controll->infoBar == barObject);
    EXPECT_TRUE(bar->parnt == ship);
    EXPECT_EQ(barObject->parent(), ship);
}

TEST_F(InfoBarTest, HitPointsShowAsWholeNumberBarAndColour) {
    struct Case {
        float maxHp, curHp;
        const char* text;
        float scale;
        Color color;
    };
    const Case cases[] = {
        {100, 100, "100", 1, game::InfoBar::kGreen},          {100, 45, "45", 0.45f, game::InfoBar::kYellow},
        {100, 20, "20", 0.2f, game::InfoBar::kRed},           {100, 45.7f, "45", 0.457f, game::InfoBar::kYellow},
        {100, 51, "51", 0.51f, game::InfoBar::kGreen},        {100, 50, "50", 0.5f, game::InfoBar::kYellow},
        {100, 21, "21", 0.21f, game::InfoBar::kYellow},       {100, 0.6f, "0", 0.006f, game::InfoBar::kRed},
        {250, 249.9f, "249", 0.9996f, game::InfoBar::kGreen},
    };
    for (const auto& c : cases) {
        bar->SetHp(c.maxHp, c.curHp);
        SCOPED_TRACE(testing::Message() << c.curHp << " of " << c.maxHp);
        EXPECT_EQ(text(bar->t_hp1), c.text);
        EXPECT_EQ(text(bar->t_hp2), c.text);
        EXPECT_NEAR(hpScale(), c.scale, 1e-5);
        EXPECT_EQ(hpColor(), c.color);
    }
}

TEST_F(InfoBarTest, HitPointTextsDropTheFractionAtAnySize) {
    const std::pair<float, const char*> cases[] = {
        {-0.5f, "0"}, {-3.9f, "-3"}, {99.999f, "99"}, {1e20f, "100000002004087734272"}, {NAN, "0"}};
    for (const auto& [hp, want] : cases) {
        bar->SetHp(100, hp);
        EXPECT_EQ(text(bar->t_hp1), want) << hp;
        EXPECT_TRUE(std::isfinite(hpScale())) << hp;
    }
}

TEST_F(InfoBarTest, BarKeepsItsHeightAndDepthScale) {
    bar->hp->setLocalScale({1, 0.5f, 2});
    bar->SetHp(100, 45);
    EXPECT_EQ(bar->hp->localScale(), (Vec3{0.45f, 0.5f, 2}));
}

TEST_F(InfoBarTest, AnEmptyBarKeepsItsLastColour) {
    bar->SetHp(100, 45);
    bar->SetHp(100, 0);
    EXPECT_EQ(text(bar->t_hp1), "0");
    EXPECT_FLOAT_EQ(hpScale(), 0);
    EXPECT_EQ(hpColor(), game::InfoBar::kYellow);
}

TEST_F(InfoBarTest, ANewMaximumRescalesTheBar) {
    bar->SetHp(100, 50);
    bar->SetHp(200, 50);  // a skill raised the maximum
    EXPECT_FLOAT_EQ(hpScale(), 0.25f);
    EXPECT_EQ(hpColor(), game::InfoBar::kYellow);
    bar->SetHp(200, 150);
    EXPECT_FLOAT_EQ(hpScale(), 0.75f);
    EXPECT_FLOAT_EQ(bar->MaxHp, 200);
}

TEST_F(InfoBarTest, NoMaximumShowsAnEmptyBarNotNaN) {
    bar->SetHp(0, 0);
    EXPECT_TRUE(std::isfinite(hpScale()));
    EXPECT_FLOAT_EQ(hpScale(), 0);
    bar->SetHp(100, 100);  // a later real maximum still takes
    EXPECT_FLOAT_EQ(hpScale(), 1);
}

TEST_F(InfoBarTest, BothNameTextsShowTheName) {
    bar->setNick(" Ghost");
    EXPECT_EQ(text(bar->t_name1), " Ghost");
    EXPECT_EQ(text(bar->t_name2), " Ghost");
}

TEST_F(InfoBarTest, PlayersReloadGaugeFillsInItsTimeThenStaysFull) {
    frames(1);
    const float frameY = gaugeFrame().localPosition().y;
    EXPECT_LT(frameY, game::InfoBar::kHideHeight);

    bar->SetAttackDelay(2);
    frames(1);
    EXPECT_NEAR(gaugeScale(), kDt / 2, 1e-5);
    frames(59);  // one second
    EXPECT_NEAR(gaugeScale(), 0.5f, 1e-4);
    frames(59);
    EXPECT_LT(gaugeScale(), 1);
    frames(2);  // just past two seconds
    EXPECT_FLOAT_EQ(gaugeScale(), 1);
    frames(60);
    EXPECT_FLOAT_EQ(gaugeScale(), 1);

    bar->SetAttackDelay(0.5f);  // the next shot starts from empty
    frames(15);
    EXPECT_NEAR(gaugeScale(), 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(gaugeFrame().localPosition().y, frameY);
}

TEST_F(InfoBarTest, ANoWaitReloadShowsTheGaugeReady) {
    frames(1);
    bar->SetAttackDelay(2);
    frames(30);
    ASSERT_NEAR(gaugeScale(), 0.25f, 1e-4);
    bar->SetAttackDelay(0);
    frames(1);
    EXPECT_FLOAT_EQ(gaugeScale(), 1);
    EXPECT_TRUE(std::isfinite(bar->atkDelayCoef));
}

TEST_F(InfoBarTest, BotsGaugeFrameIsHiddenAndNeverFills) {
    controll->Bot = true;  // as the director marks a bot before its first frame
    const float before = gaugeScale();
    const float frameY = gaugeFrame().localPosition().y;
    frames(1);
    EXPECT_FLOAT_EQ(gaugeFrame().localPosition().y, frameY + game::InfoBar::kHideHeight);
    EXPECT_GT(gaugeFrame().position().y, 900);
    bar->SetAttackDelay(2);
    frames(150);
    EXPECT_FLOAT_EQ(gaugeScale(), before);
    EXPECT_TRUE(bar->Bot);
}

TEST_F(InfoBarTest, SlowedIconShowsExactlyWhileSlowed) {
    struct Case {
        float slowEffectTime;
        bool shown;
    };
    const Case cases[] = {{1.5f, true}, {0, false}, {0.001f, true}, {-0.02f, false}, {2, true}, {0, false}};
    for (const auto& c : cases) {
        controll->slowEffectTime = c.slowEffectTime;
        frames(1);
        const Vec3 want = c.shown ? Vec3{} : Vec3{0, game::InfoBar::kHideHeight, 0};
        EXPECT_EQ(bar->slowIco->localPosition(), want) << c.slowEffectTime;
    }
}

TEST_F(InfoBarTest, SlowedIconReadsTheControllerTheShipHasNow) {
    controll->slowEffectTime = 2;
    frames(1);
    EXPECT_EQ(bar->slowIco->localPosition(), Vec3{});
    engine.destroy(*controll);
    frames(1);  // the controller goes at the end of this frame
    auto& next = ship->add<game::Controll>();
    next.setEnabled(false);
    const Vec3 hidden{0, game::InfoBar::kHideHeight, 0};
    frames(1);
    EXPECT_EQ(bar->slowIco->localPosition(), hidden);
    next.slowEffectTime = 1;
    frames(1);
    EXPECT_EQ(bar->slowIco->localPosition(), Vec3{});
}

// The bar moves the icon only when something changed; a new icon object
// is one such change, and must be put in place even though the state is not.
TEST_F(InfoBarTest, ANewSlowedIconIsPlacedAtOnce) {
    const Vec3 hidden{0, game::InfoBar::kHideHeight, 0};
    controll->slowEffectTime = 2;
    frames(2);
    SceneObject& other = engine.createObject("otherIcon", barObject);
    other.setLocalPosition({1, 2, 3});
    bar->slowIco = &other;
    frames(1);
    EXPECT_EQ(other.localPosition(), Vec3{}) << "shown, as the ship is still slowed";
    controll->slowEffectTime = 0;
    frames(1);
    EXPECT_EQ(other.localPosition(), hidden);
    bar->slowIco = nullptr;
    controll->slowEffectTime = 1;
    frames(1);  // no icon: nothing to place, nothing breaks
    EXPECT_EQ(other.localPosition(), hidden);
}

TEST_F(InfoBarTest, FollowsTheShipWithoutTurningAndGoesWithIt) {
    frames(1);
    EXPECT_EQ(barObject->parent(), nullptr);
    const platform::Quat upright = barObject->rotation();
    ship->setPosition({12, 0, -7});
    ship->setEulerAngles({0, 90, 0});
    frames(1);
    EXPECT_EQ(barObject->position(), (Vec3{12, 0, -7}));
    EXPECT_FLOAT_EQ(barObject->rotation().y, upright.y);
    EXPECT_FLOAT_EQ(barObject->rotation().w, upright.w);

    const platform::ObjectRef barRef(barObject);
    engine.destroy(*ship);
    frames(1);  // the ship goes at the end of this frame
    frames(1);  // the bar notices and goes at the end of the next
    EXPECT_FALSE(barRef);
}

TEST_F(InfoBarTest, StaysTheSameSizeOnScreenAsTheViewWidens) {
    auto& camObject = engine.createObject("Main Camera");
    camObject.setTag("MainCamera");
    auto& cam = camObject.add<platform::Camera>();
    cam.fieldOfView = game::InfoBar::kReferenceFieldOfView;
    frames(1);
    EXPECT_NEAR(barObject->localScale().x, 1, 1e-5);
    // Back and forth, so a scale kept from an earlier view would show.
    const float views[] = {45, 45, 25, 60, 200, 45};
    for (float fov : views) {
        cam.fieldOfView = fov;
        frames(1);
        const float seen = std::min(fov, 170.0f);
        const float want = std::tan(seen * 0.5f / 57.29578f) / std::tan(12.5f / 57.29578f);
        EXPECT_NEAR(barObject->localScale().y, want, 1e-4) << fov;
    }
}

// Switches a controller on or off on a chosen frame.
struct ControllerSwitch : platform::Behaviour {
    game::Controll* controller = nullptr;
    std::uint64_t onFrameNumber = 0;
    bool turnOn = false;
    void onFrame() override {
        if (engine().frameCount() == onFrameNumber) controller->setEnabled(turnOn);
    }
};

}  // namespace

// A running controller keeps its ship's bar up to date itself, and the bar
// sleeps meanwhile; once the controller stops, the bar carries on alone.
TEST_F(InfoBarTest, ARunningControllerKeepsTheBarUpAndItCarriesOnAloneAfter) {
    controll->Bot = true;
    controll->setEnabled(true);
    frames(2);
    EXPECT_TRUE(bar->framesAsleep());
    const Vec3 hidden{0, game::InfoBar::kHideHeight, 0};
    const struct {
        Vec3 at;
        float slowed;
        bool controllerRuns;
    } steps[] = {{{5, 0, 1}, 2, true}, {{6, 0, 2}, 0, true}, {{-3, 0, 9}, 1.5f, false}, {{-4, 0, 9}, 0, false}};
    for (const auto& s : steps) {
        if (!s.controllerRuns) controll->setEnabled(false);
        ship->setPosition(s.at);
        controll->slowEffectTime = s.slowed;
        frames(1);
        EXPECT_EQ(barObject->position(), s.at) << (s.controllerRuns ? "driven" : "alone");
        EXPECT_EQ(bar->slowIco->localPosition(), s.slowed > 0 ? Vec3{} : hidden) << s.at.x;
        EXPECT_EQ(bar->framesAsleep(), s.controllerRuns);
    }
}

// With no window a bot's bar rests and its controller stops calling it, yet
// the slowed icon follows every change: slowed from outside, the slow run
// out by itself, slowed again; and once the controller stops, the bar on its own.
TEST_F(InfoBarTest, WithNoWindowTheSlowedIconFollowsABotWhoseBarRests) {
    engine.setPresenting(false);
    controll->Bot = true;
    controll->setEnabled(true);
    frames(2);
    const Vec3 hidden{0, game::InfoBar::kHideHeight, 0};
    const struct {
        const char* what;
        std::optional<float> slowFor;  // none: left to run as it runs
        int frames;
        bool controllerRuns, shown;
    } steps[] = {{"slowed", 2, 1, true, true},
                 {"still slowed", {}, 10, true, true},
                 {"slow taken away", 0, 1, true, false},
                 {"slowed for two frames", 0.03f, 1, true, true},
                 {"slow run out", {}, 2, true, false},
                 {"slowed again", 1, 1, true, true},
                 {"controller stopped, slow taken away", 0, 1, false, false}};
    for (const auto& s : steps) {
        controll->setEnabled(s.controllerRuns);
        if (s.slowFor) controll->slowEffectTime = *s.slowFor;
        frames(s.frames);
        EXPECT_EQ(bar->slowIco->localPosition(), s.shown ? Vec3{} : hidden) << s.what;
        EXPECT_EQ(bar->framesAsleep(), s.controllerRuns) << s.what;
    }
}

// The player's reload gauge fills by one frame's time every frame, whether
// the controller keeps the bar up, stops just after doing so, or starts again
// after its own turn in the frame (the switch sits between the two).
TEST(InfoBarDriving, TheBarIsKeptUpOnceAFrameWhateverItsControllerDoes) {
    platform::Engine engine;
    SceneObject& ship = engine.createObject("Kraken");
    auto& controll = ship.add<game::Controll>();
    auto& flip = engine.createObject("switch").add<ControllerSwitch>();
    flip.controller = &controll;
    game::InfoBar& bar = *game::buildInfoBar(engine, ship).get<game::InfoBar>();
    engine.step(kDt);
    bar.SetAttackDelay(100);  // fills for far longer than the test runs
    engine.step(kDt);         // the gauge shows the new reload from here
    auto gauge = [&] { return bar.atkDelay->localScale().x; };

    enum class Switch { None, OffMidFrame, OnMidFrame };
    const struct {
        const char* what;
        bool controllerOn;
        Switch midFrame;
    } steps[] = {{"driven", true, Switch::None},
                 {"stopped after driving", true, Switch::OffMidFrame},
                 {"alone", false, Switch::None},
                 {"started after its turn", false, Switch::OnMidFrame},
                 {"driven again", true, Switch::None}};
    for (const auto& s : steps) {
        controll.setEnabled(s.controllerOn);
        flip.onFrameNumber = s.midFrame == Switch::None ? 0 : engine.frameCount() + 1;
        flip.turnOn = s.midFrame == Switch::OnMidFrame;
        const float before = gauge();
        engine.step(kDt);
        EXPECT_NEAR(gauge() - before, kDt / 100, 1e-6f) << s.what;
    }
}
