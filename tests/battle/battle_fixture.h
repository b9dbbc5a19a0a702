#pragma once
// A headless match scene: a seeded engine with the services a match uses (an
// in-memory profile, physics, input, silent audio, the match reporter), the
// game's templates registered, and helpers to build ships, shells and barrels
// without a whole arena.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/bullet.h"
#include "battle/cannons.h"
#include "battle/controll.h"
#include "battle/game_manager.h"
#include "battle/info_bar.h"
#include "content/battle_templates.h"
#include "content/scene_catalog.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/store/memory_store.h"
#include "profile/profile_keys.h"
#include "services/match_report.h"

namespace battle_test {

using namespace platform;
using game::Controll;
using game::GameManager;

inline constexpr float kFrame = 1.0f / 60.0f;
inline constexpr const char* kNick = "Test Captain 7";  // not a bot name

// The engine and the services a match expects, as a headless run has them.
struct BattleWorld {
    explicit BattleWorld(std::uint64_t seed = 7) : engine(seed), physics(engine) {
        engine.provide<KeyValueStore>(&store);
        engine.provide<Input>(&input);
        engine.provide<AudioOutput>(&audio);
        engine.provide<game::MatchReporter>(&reporter);
        game::registerContent(engine);
        engine.addSystem(&input);  // after physics: edges are cleared last
        store.setText(game::keys::Nickname, kNick);
    }
    ~BattleWorld() { engine.removeSystem(&input); }
    BattleWorld(const BattleWorld&) = delete;
    BattleWorld& operator=(const BattleWorld&) = delete;

    // Frames at the headless frame time, or exactly one fixed step long.
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(kFrame);
    }
    void fixedFrames(int n) {
        for (int i = 0; i < n; ++i) engine.step(Engine::kFixedStep);
    }
    void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }

    Engine engine;
    PhysicsWorld physics;
    MemoryStore store;
    Input input;
    SilentAudio audio;
    game::MatchReporter reporter;
};

class BattleFixture : public ::testing::Test, protected BattleWorld {
protected:
    // A director in its catalogue role: nothing runs by itself, so tests set
    // the zone and counts they need. Effects are marker objects "fx0".."fx4".
    GameManager& director(float zoneRadial = 1000) {
        auto& dm = engine.createObject("GameManager").add<GameManager>();
        dm.Effects = markerEffects();
        dm.zoneRadial = zoneRadial;
        return dm;
    }
    std::vector<Template> markerEffects() {
        std::vector<Template> out;
        for (std::size_t i = 0; i < game::kEffectKindCount; ++i) {
            const std::string name = "fx" + std::to_string(i);
            engine.templates().add(name, [name](Engine& e) -> SceneObject& { return e.createObject(name); });
            out.push_back(engine.templates().get(name));
        }
        return out;
    }

    // A ship from the real template, placed, not yet started. The test's own
    // statistics: no reload, no movement unless asked.
    Controll& ship(Vec3 at, bool bot, float yaw = 0) {
        SceneObject& o = engine.instantiate(engine.templates().get(game::kShipTemplate), at, Quat::yaw(yaw));
        Controll& c = *o.get<Controll>();
        c.Bot = bot;
        c.speed = 0;
        c.maxHp = 100;
        c.attackRange = 20;
        c.attackDelay = 2;
        if (auto* dm = findDirector()) {
            dm->allPlayers.emplace_back(&o);
            ++dm->numerPlayers;
        }
        return c;
    }

    SceneObject& shell(const std::string& firedBy, Vec3 at, float damage, float slow = 0) {
        SceneObject& o = engine.createObject(firedBy);
        o.setTag("Bullet");
        o.setPosition(at);
        auto& b = o.add<game::Bullet>();
        b.Damage = damage;
        b.slowEffectTime = slow;
        return o;
    }

    SceneObject& barrel(const char* name, Vec3 at) {
        SceneObject& o = engine.createObject(name);
        o.setTag("Item");
        o.setPosition(at);
        return o;
    }

    GameManager* findDirector() const {
        SceneObject* o = engine.find("GameManager");
        return o ? o->get<GameManager>() : nullptr;
    }
    int countNamed(const std::string& name) {
        int n = 0;
        for (const auto& o : engine.activeScene().objects())
            if (o->alive() && o->name() == name) ++n;
        return n;
    }
    static game::Cannons& battery(const Controll& c) { return *c.Cannons->get<game::Cannons>(); }
};

}  // namespace battle_test
