#include "battle/info_bar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "battle/controll.h"
#include "battle/game_manager.h"
#include "battle/nickname_list.h"
#include "battle/same_bits.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/render/components.h"
#include "profile/profile_access.h"
#include "profile/profile_keys.h"

namespace game {
namespace {

using platform::Vec3;

void setText(const platform::ObjectRef& ref, const std::string& text) {
    if (ref)
        if (auto* t = ref->get<platform::TextMesh>()) t->text = text;
}

void setScaleX(const platform::ObjectRef& ref, float x) {
    if (!ref) return;
    const Vec3 s = ref->localScale();
    ref->setLocalScale({x, s.y, s.z});
}

// Whole hit points, the fraction dropped: 45.7 shows as 45. Printed from a
// double so no value is too big for the text, and -0.5 shows as 0, not -0.
std::string wholeNumber(float value) {
    if (!std::isfinite(value)) return "0";
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", std::trunc(static_cast<double>(value)) + 0.0);
    return text;
}

}  // namespace

void InfoBar::onCreate() {
    platform::SceneObject* ship = object().parent();
    if (!ship) return;
    parnt = ship;
    if (auto* c = ship->get<Controll>()) c->infoBar = &object();
}

// The director marks bots only after the ship tree is built, so the flag is
// read here, on the first frame, not when the bar is created.
void InfoBar::onStart() {
    GameManager* director = nullptr;
    if (platform::SceneObject* ship = parnt.get()) {
        if (auto* c = ship->get<Controll>()) {
            Bot = c->Bot;
            director = c->director();
        }
        object().setParent(nullptr);
    }
    // Lie in the camera's plane: the camera never turns, so neither need we.
    // Kept for the first frame's size too.
    camera_ = director ? director->mainCamera() : platform::Camera::main(engine());
    if (engine().presenting()) {  // with no window no one sees which way it faces
        const platform::Camera* cam = camera_.get();
        object().setRotation(cam ? cam->object().rotation() : platform::Quat::identity());
    }
    if (Bot && atkDelay)
        if (platform::SceneObject* frame = atkDelay->parent())
            frame->setLocalPosition(frame->localPosition() + Vec3{0, kHideHeight, 0});
}

void InfoBar::onFrame() {
    const platform::SceneObject* ship = parnt.get();
    if (!ship) {
        engine().destroy(object());
        return;
    }
    if (!drive_.firstIn(engine().frameCount())) {
        if (drive_.driverRunning()) sleepFrames();
        return;
    }
    followShip(*ship, controllOf(*ship));
    if (!Bot) fillGauge(), layOutBarsNearby();
    keepScreenSize();
}

void InfoBar::drivenBy(Controll* driver) {
    drive_.drivenBy(driver, parnt.get());
    wakeFrames();  // to sleep, or to carry on alone
}

bool InfoBar::keepUp(const Controll& ship) {
    if (!started() || !drive_.drives(ship) || !drive_.firstIn(engine().frameCount())) return false;
    followShip(ship.object(), &ship);
    if (!Bot) fillGauge(), layOutBarsNearby();
    keepScreenSize();
    // What followShip would do next frame: nothing while the icon is where it belongs.
    const bool iconPlaced = !slowIco || (slowIcoPlaced_ == slowIco && slowIcoShown_ == (ship.slowEffectTime > 0));
    return Bot && !engine().presenting() && iconPlaced;
}

// With no window no one sees where a bar floats: it stays put, and moving it
// (and with it every part of the bar) cost a crowded frame a cache miss per part.
void InfoBar::followShip(const platform::SceneObject& ship, const Controll* c) {
    if (engine().presenting()) {
        const std::uint64_t frame = engine().frameCount();
        const bool lifted = stackLift != 0 && stackedFrame + kStackEvery >= frame;
        const platform::Camera* cam = camera_.get();
        if (lifted && cam) object().setPosition(ship.position() + cam->object().rotation().up() * stackLift);
        else object().setPosition(ship.position());
    }
    if (!c) return;
    const bool slowed = c->slowEffectTime > 0;
    if (slowIcoPlaced_ == slowIco && slowIcoShown_ == slowed) return;  // already where it belongs
    if (!slowIco) return;
    slowIco->setLocalPosition(slowed ? Vec3{} : Vec3{0, kHideHeight, 0});
    slowIcoPlaced_ = slowIco;
    slowIcoShown_ = slowed;
}

// A controller leaves its ship only by sinking it, and it is dead from the
// moment it starts to; the ship is looked at afresh only then, or when it
// never had a controller.
const Controll* InfoBar::controllOf(const platform::SceneObject& ship) {
    const Controll* c = controll_.get();
    if (c && !c->dead() && &c->object() == &ship) return c;
    controll_ = ship.get<Controll>();
    return controll_.get();
}

// The bars of the ships round the player's, nearest the camera first: each
// keeps its place unless it would cover one laid out before it, and then
// climbs above that one. A few ships share a screen, so the pairs are few.
void InfoBar::layOutBarsNearby() {
    // With no window no bar is seen, nor follows its ship: a layout would
    // change nothing anyone reads.
    if (!engine().presenting()) return;
    // A few times a second is enough for bars to keep clear of each other.
    if (engine().frameCount() % kStackEvery != 0 && stackedFrame != 0) return;
    const platform::Camera* cam = camera_.get();
    const auto* physics = engine().service<platform::PhysicsWorld>();
    const platform::SceneObject* own = parnt.get();
    if (!cam || !physics || !own) return;
    std::vector<platform::Collider*>& near = stackNear_;
    physics->overlapSphere(own->position(), kStackReach, platform::layerBit(shipLayer), near);
    const platform::Quat view = cam->object().rotation();
    const Vec3 right = view.right(), up = view.up(), ahead = view.forward();
    const Vec3 eye = cam->object().position();
    std::vector<Placed>& bars = stackBars_;
    bars.clear();
    for (const platform::Collider* c : near) {
        const platform::SceneObject& ship = c->object();
        const Controll* ctrl = c->isTrigger ? ship.get<Controll>() : nullptr;
        InfoBar* bar = ctrl && ctrl->infoBar ? ctrl->infoBar->get<InfoBar>() : nullptr;
        if (!bar || ctrl->dead()) continue;
        const Vec3 at = ship.position() - eye;
        bars.push_back({bar, dot(at, ahead), dot(at, right), dot(at, up)});
    }
    std::sort(bars.begin(), bars.end(), [](const Placed& a, const Placed& b) { return a.depth < b.depth; });
    const float k = screenScale_;
    const std::uint64_t frame = engine().frameCount();
    for (std::size_t i = 0; i < bars.size(); ++i) {
        InfoBar& bar = *bars[i].bar;
        const float width = bar.stackWidth * k, height = bar.stackHeight * k;
        float bottom = bars[i].y + bar.stackBase * k;
        // Climb past every bar laid out before that it would cover; one
        // climb may land it on another, so look again until it is clear.
        for (bool moved = true; moved;) {
            moved = false;
            for (std::size_t j = 0; j < i; ++j) {
                const InfoBar& other = *bars[j].bar;
                const float otherBottom = bars[j].y + other.stackBase * k + other.stackLift;
                const float otherTop = otherBottom + other.stackHeight * k;
                const bool across = std::fabs(bars[i].x - bars[j].x) < (width + other.stackWidth * k) * 0.5f;
                if (across && bottom < otherTop && bottom + height > otherBottom) {
                    bottom = otherTop;
                    moved = true;
                }
            }
        }
        bar.stackLift = bottom - (bars[i].y + bar.stackBase * k);
        bar.stackedFrame = frame;
    }
}

void InfoBar::fillGauge() {
    if (atkDelayScl >= atkDelayTime) return;
    atkDelayScl = std::min(atkDelayScl + engine().deltaTime(), atkDelayTime);
    setScaleX(atkDelay, atkDelayCoef * atkDelayScl);
}

void InfoBar::keepScreenSize() {
    if (!engine().presenting()) return;  // its size on screen matters to no one
    const platform::Camera* cam = camera_.get();
    if (!cam || !cam->isActiveAndEnabled()) {
        camera_ = platform::Camera::main(engine());
        cam = camera_.get();
    }
    if (!cam || cam->orthographic) return;
    const float fov = std::clamp(cam->fieldOfView, 1.0f, 170.0f);
    if (fov != scaledForFov_) {
        scaledForFov_ = fov;
        screenScale_ =
            std::tan(fov * 0.5f / platform::kDegPerRad) / std::tan(kReferenceFieldOfView * 0.5f / platform::kDegPerRad);
    }
    const float k = screenScale_;
    if (!sameBits(object().localScale(), {k, k, k})) object().setLocalScale({k, k, k});
}

void InfoBar::SetAttackDelay(float Delays) {
    atkDelayScl = 0;
    if (Delays > 0) {
        atkDelayCoef = 1 / Delays;
        atkDelayTime = Delays;
        return;
    }
    // No reload to wait for: the gauge reads ready at once instead of
    // staying wherever the last reload left it.
    atkDelayCoef = 0;
    atkDelayTime = 0;
    if (!Bot) setScaleX(atkDelay, 1);
}

void InfoBar::SetHp(float maxHp, float curHp) {
    if (coef == 0 || maxHp != MaxHp) {
        // Without a maximum the bar stays empty rather than dividing by zero.
        coef = maxHp > 0 ? 1 / maxHp : 0;
        MaxHp = maxHp;
    }
    setText(t_hp1, wholeNumber(curHp));
    setText(t_hp2, wholeNumber(curHp));
    float f = coef * curHp;
    if (!std::isfinite(f)) f = 0;
    setScaleX(hp, f);
    if (!(f > 0) || !hpSprite) return;  // empty: the colour stays as it was
    auto* sprite = hpSprite->get<platform::SpriteRenderer>();
    if (!sprite) return;
    sprite->color = f <= kRedBelow ? kRed : f <= kYellowBelow ? kYellow : kGreen;
}

std::string InfoBar::RandomNickname() {
    return randomNickname(engine().random(), profileText(engine(), keys::Nickname));
}

void InfoBar::setNick(const std::string& str) {
    shownName = str;
    setText(t_name1, str);
    setText(t_name2, str);
}

}  // namespace game
