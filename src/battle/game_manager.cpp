/*
 * Runs a match from spawning to the results scene, driven by a few shared counters that onFrame
 * checks. onStart finds the scene objects, then Respawn fills the ship list and the starting count
 * that SetPlayers adjusts. When that count falls to one, or timerEnd is set above zero, onFrame
 * writes the result, waits, and loads the next scene. Texts and buttons are looked up by object
 * name and skipped where the scene lacks them. The lookups at the end keep their answers, by frame
 * or by list contents, so ships asking together share one search.
 */
#include "battle/game_manager.h"

#include <algorithm>

#include "battle/controll.h"
#include "battle/level_progress.h"
#include "battle/ship_fitting.h"
#include "content/balance.h"
#include "platform/core/color.h"
#include "platform/core/engine.h"
#include "platform/render/components.h"
#include "platform/ui/widgets.h"
#include "profile/profile_access.h"
#include "profile/profile_keys.h"
#include "profile/profile_values.h"
#include "results/match_reward.h"
#include "services/analytics_reporter.h"
#include "services/match_report.h"

namespace game {
namespace {

using platform::SceneObject;

constexpr const char* kTutorialScene = "0";
constexpr float kEndSeconds = 2.5f;  // from the end of the match to the results scene

constexpr platform::Color kAutoOn{0, 1, 0, 1};
constexpr platform::Color kAutoOff{1, 0.25f, 0, 1};

std::string arenaName(const std::string& scene) {
    if (scene == "1") return "ice";
    if (scene == "2") return "summer";
    if (scene == "3") return "storm";
    return {};
}

AnalyticsReporter* analyticsReporter(const platform::Engine& engine) {
    SceneObject* host = engine.find(kAnalyticsHostName);
    return host ? host->get<AnalyticsReporter>() : nullptr;
}

// Null when either the object or the component is missing, so callers can skip a label or button
// the scene does not have.
template <class T>
T* widget(const platform::Engine& engine, const char* objectName) {
    SceneObject* o = engine.find(objectName);
    return o ? o->get<T>() : nullptr;
}

}  // namespace

// Each place costs about 11 points: place 5 gives 110 - 55.6 = 54.4, cut to 54.
int progressForPlace(int place) { return static_cast<int>(110.0f + (static_cast<float>(place) / -9.0f) * 100.0f); }

void GameManager::onCreate() {
    registerMethod("ButtonAutoAttack", [this] { ButtonAutoAttack(); });
    registerMethod("ButtonFire", [this] { ButtonFire(); });
}

// ---- set-up ----------------------------------------------------------------------

void GameManager::onStart() {
    if (!GameScene) return;
    platform::Engine& e = engine();
    firstFrame_ = e.frameCount();
    if (auto* reporter = e.service<MatchReporter>()) reporter->matchStarted();

    levelProgress = e.find("levelProgress");
    textLevel = e.find("textLevel");
    Canvas = e.find("Canvas");
    pivotEnemy = e.find("_PivotEnemy");
    levelName = arenaName(e.sceneName());

    if (e.sceneName() != kTutorialScene) {
        auto* store = e.service<platform::KeyValueStore>();
        // Without a store the match is reported as number 1.
        const int count = store ? countArenaMatch(*store) : 1;
        if (auto* analytics = analyticsReporter(e)) analytics->level_start(1, levelName, count);
    }

    // Only the number is set here; the zone's visible scale follows in the first shrinkZone.
    zoneRadial = startRadial;
    if (dangeonZone) dangeonZoneInstance = &e.instantiate(dangeonZone, platform::Vec3{0, 0, 0});
    Respawn();
    if (profileInt(e, keys::Exp) != 0) grandExp = 1;
}

void GameManager::Respawn() {
    platform::Engine& e = engine();
    std::vector<platform::ObjectRef> points;
    for (SceneObject* point : e.findAllWithTag("Respawn")) points.emplace_back(point);
    const int n = static_cast<int>(points.size());

    // Spawn points in random order; the first ship is the player's.
    for (int i = n; i >= 1;) {
        // Draws until it hits a point still there, so i falls only when a ship has been placed and
        // each point gets exactly one. That is why i == n marks the first ship.
        const platform::ObjectRef& point = points[static_cast<std::size_t>(e.random().rangeInt(0, n))];
        if (!point) continue;  // used: spawn points are destroyed at once
        SceneObject& ship = e.instantiate(ShipController, point->position());
        if (i == n) {
            Character = &ship;
            ship.add<SetShipSettings>();
        } else {
            // Must be set in the spawning frame, because the ship's InfoBar and EnemyArrow read it
            // in their onStart.
            if (auto* c = ship.get<Controll>()) c->Bot = true;
            ship.add<SetShipSettingsBot>();
        }
        e.destroyImmediate(*point);
        --i;
    }

    allPlayers.clear();
    // Gathered by tag rather than in the loop above, so ships with this tag that already stand in
    // the scene count too.
    for (SceneObject* ship : e.findAllWithTag("Player")) allPlayers.emplace_back(ship);
    SetPlayers(static_cast<int>(allPlayers.size()));
}

// ---- every frame -------------------------------------------------------------------

void GameManager::onFrame() {
    if (!GameScene) return;
    const float dt = engine().deltaTime();
    timer += dt;
    shrinkZone(dt);
    // Without the endStart test this would restart the wait every frame, and the results scene
    // would never load.
    if (numerPlayers <= 1 && !endStart) timerEnd = 0.01f;
    if (timerEnd > 0 && !Tutorial) {
        if (!endStart) LevelFinish("SaveParams");
        endStart = true;
        timerEnd += dt;
        if (timerEnd > kEndSeconds) LevelFinish("EndScene");
    }
}

void GameManager::shrinkZone(float dt) {
    // Returns before any scale is written, so a startRadial no greater than minRadial leaves the
    // zone and the pivot at their own scale.
    if (zoneRadial <= minRadial) return;
    zoneRadial -= dt * speedZone;  // the last step may end a little below minRadial
    const platform::Vec3 scale{zoneRadial, 1, zoneRadial};
    if (dangeonZoneInstance) dangeonZoneInstance->setLocalScale(scale);
    if (pivotEnemy) pivotEnemy->setLocalScale(scale);
}

// ---- counts and experience ------------------------------------------------------------

void GameManager::SetPlayers(int n) {
    // n is a change, not a new total; Respawn can pass its full count because numerPlayers starts
    // at zero.
    numerPlayers += n;
    setText("t_players", std::to_string(numerPlayers));
}

void GameManager::SetKills(int n) {
    numerKills += n;
    setText("t_kills", std::to_string(numerKills));
}

void GameManager::GetExp(float ex) {
    if (Tutorial) return;
    // The fall is linear, not compounded, and stops at the floor: a fall of 10 percent would give
    // 0.7 at level 3, if the floor is lower.
    const float multiplier =
        std::max(1.0f + static_cast<float>(level) * -balance::levelExpFallPercent / 100.0f, balance::levelExpFloor);
    engine().log().debug("exp multiplier " + std::to_string(multiplier));
    exp += multiplier * ex;
    auto* bar = levelProgress ? levelProgress->get<LevelProgress>() : nullptr;
    // With the flag set the amount does not matter: even a gain of 0 goes on to levelUp.
    if (grandExp >= 1) {
        exp = 110;
    } else if (exp < balance::levelExp) {
        if (bar) bar->SetFill(exp / balance::levelExp);
        return;
    }
    levelUp();
    if (bar) bar->SetFill(0);
}

void GameManager::levelUp() {
    exp = 0;  // any surplus is lost
    ++level;
    if (auto* caption = textLevel ? textLevel->get<platform::Text>() : nullptr)
        caption->text = "LEVEL " + std::to_string(level);
    // The level and its caption have already advanced, so a scene without a panel still levels up.
    if (!SkillPanel) return;
    platform::Engine& e = engine();
    SceneObject& panel = Canvas ? e.instantiate(SkillPanel, Canvas->position()) : e.instantiate(SkillPanel);
    if (Canvas) panel.setParent(Canvas.get());
    // Local values are relative to the parent, so these resets have to follow setParent.
    panel.setLocalScale({1, 1, 1});
    panel.setLocalPosition({0, 0, 0});
}

// ---- the end ---------------------------------------------------------------------------

void GameManager::LevelFinish(const std::string& stage) {
    if (stage == "SaveParams") saveParams();
    else if (stage == "EndScene") engine().loadScene("Reward");
    else if (stage == "EndTutorial") engine().loadScene("1");
}

void GameManager::saveParams() {
    platform::Engine& e = engine();
    // Zero afloat counts as one, so the place is never 0. With one afloat, a living player gets 1
    // and a sunk one 2; with three afloat, the place is 3 either way.
    const int afloat = std::max(numerPlayers, 1);
    // A ship sunk this very frame still has its object: ask its controller.
    const auto* player = Character ? Character->get<Controll>() : nullptr;
    const bool alive = player && !player->dead();
    // A sunk player has already taken itself off the count, so it is at least second.
    const int place = (afloat > 2 || alive) ? afloat : 2;
    if (auto* store = e.service<platform::KeyValueStore>()) recordMatchResult(*store, place, numerKills);

    // Leaving outranks the place: a player who leaves as the last one afloat is recorded as
    // "leave", though progress is still 100.
    const std::string winlose = leave == 1 ? "leave" : (place < 2 ? "win" : "lose");
    const int progress = place < 2 ? 100 : progressForPlace(place);
    if (e.sceneName() != kTutorialScene)
        if (auto* analytics = analyticsReporter(e))
            analytics->level_finish(1, levelName, checkedLevelCount(profileStore(e)), winlose, progress,
                                    static_cast<int>(timer), 0);

    if (auto* reporter = e.service<MatchReporter>()) {
        MatchResult result;
        result.scene = e.sceneName();
        result.arena = levelName;
        result.place = place;
        result.kills = numerKills;
        // The raw count, which can be 0 if the last ships sink together, while the place is worked
        // out from at least 1.
        result.ships = numerPlayers;
        result.result = winlose;
        result.seconds = timer;
        result.frames = e.frameCount() - firstFrame_;
        result.level = level;
        reporter->matchFinished(std::move(result));
    }
}

// ---- automatic fire and the fire button --------------------------------------------------

void GameManager::CheckAuto() {
    // The stored setting is the source for the ship, the caption and the colours, so this must run
    // again after the setting changes. A value other than 1 means off.
    platform::Engine& e = engine();
    const bool on = profileInt(e, keys::Auto) == 1;
    if (auto* player = Character ? Character->get<Controll>() : nullptr) player->AutoAttack = on;
    setText("textAuto", on ? "ON" : "OFF");
    const platform::Color colour = on ? kAutoOn : kAutoOff;
    if (auto* t = widget<platform::Text>(e, "textAuto")) t->color = colour;
    if (auto* t = widget<platform::Text>(e, "Textaaa")) t->color = colour;
    if (auto* image = widget<platform::Image>(e, "ButtonAuto")) image->color = colour;
}

void GameManager::ButtonAutoAttack() {
    const auto* player = Character ? Character->get<Controll>() : nullptr;
    // With no ship left the toggle still flips the stored setting.
    const bool isOn = player ? player->AutoAttack : profileInt(engine(), keys::Auto) == 1;
    // Stored first, because CheckAuto reads the setting back from the profile.
    setProfileInt(engine(), keys::Auto, isOn ? 0 : 1);
    CheckAuto();
}

void GameManager::ButtonFire() {
    if (auto* player = Character ? Character->get<Controll>() : nullptr) player->DoFire();
}

void GameManager::setText(const char* objectName, const std::string& text) const {
    if (auto* t = widget<platform::Text>(engine(), objectName)) t->text = text;
}

// ---- lookups shared by the ships ---------------------------------------------------------

platform::Camera* GameManager::mainCamera() {
    // cameraFrame_ starts at kNotYet, which no real frame number reaches, so the first call does
    // search.
    if (cameraFrame_ != engine().frameCount()) {
        cameraFrame_ = engine().frameCount();
        camera_ = platform::Camera::main(engine());
    }
    return camera_.get();
}

// The returned reference is to the member itself, which is refilled by the first call in a later
// frame; a caller that needs the list for longer must copy it.
const std::vector<platform::ObjectRef>& GameManager::waypoints() {
    if (waypointsFrame_ != engine().frameCount()) {
        waypointsFrame_ = engine().frameCount();
        waypoints_.clear();
        for (SceneObject* pivot : engine().findAllWithTag("Pivot")) waypoints_.emplace_back(pivot);
    }
    return waypoints_;
}

// Rebuilds only when the list differs from the copy kept of the last one indexed. Shared ownership
// keeps an earlier index alive for ships still holding it.
std::shared_ptr<const ShipIndex> GameManager::shipIndex(const ShipList& ships) {
    if (!shipIndex_ || !(indexedShips_ == ships)) {
        indexedShips_ = ships;
        shipIndex_ = indexShips(ships.ships());
    }
    return shipIndex_;
}

}  // namespace game
