/*
 * Drives the hangar screen through scene objects found by name, leaving out the part of one that
 * is missing. onCreate prepares the profile first, because onStart reads gold, nickname, sound and
 * hull from it. StartGame advances the start counter, then loads the match scene itself or passes
 * the scene's name to a hint card.
 */
#include "hangar/start_screen.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/game_manager.h"
#include "hangar/mini_tutor.h"
#include "hangar/sound_setting.h"
#include "platform/core/engine.h"
#include "platform/render/components.h"
#include "platform/ui/widgets.h"
#include "profile/hangar_setup.h"
#include "profile/profile_access.h"
#include "profile/profile_keys.h"
#include "profile/start_counts.h"

namespace game {
namespace {

using platform::SceneObject;

// Null for a missing object as well as a missing component, so callers need one check for both.
template <class T>
T* widget(const platform::Engine& engine, const char* objectName) {
    SceneObject* o = engine.find(objectName);
    return o ? o->get<T>() : nullptr;
}

constexpr float kMutedAlpha = 0.3f;

// How far a model reaches from `from`, over the bounds of every mesh in it.
float reachOf(const SceneObject& root, platform::Vec3 from) {
    std::vector<platform::MeshRenderer*> renderers;
    root.getAllInChildren(renderers);
    float reach = 0;
    for (const platform::MeshRenderer* r : renderers) {
        if (!r->mesh) continue;
        const SceneObject& o = r->object();
        const platform::Vec3 s = o.lossyScale();
        // The largest axis keeps the bounding sphere around the mesh under uneven scaling, and the
        // absolute value allows for mirrored axes: (1, -2, 1) gives 2.
        const float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
        const platform::Vec3 centre = o.worldMatrix().transformPoint(r->mesh->boundsCenter);
        // A centre 3 units away with radius 2 at scale 1.5 reaches 3 + 3 = 6.
        reach = std::max(reach, platform::distance(centre, from) + r->mesh->boundsRadius * scale);
    }
    return reach;
}

}  // namespace

void StartScreen::onCreate() {
    registerMethod("StartGame", [this] { StartGame(); });
    registerMethod("ButtonSounds", [this] { ButtonSounds(); });
    if (auto* store = engine().service<platform::KeyValueStore>()) hangarSetup(*store, engine().random());
}

void StartScreen::onStart() {
    setText("t_gold", std::to_string(profileInt(engine(), keys::Gold)));
    setText("t_nickname", profileText(engine(), keys::Nickname));
    applySoundSetting(engine());
    showSoundState();
    showSelectedHull();
}

void StartScreen::StartGame() {
    if (starting_) return;
    starting_ = true;
    auto* store = engine().service<platform::KeyValueStore>();
    // Without a store no count can be kept, so the match is the one for count 0.
    const int scene = store ? advanceStartCounts(*store) : matchSceneOf(0);
    if (auto* play = widget<platform::Button>(engine(), "b_play")) play->interactable = false;

    if (!miniTutor) {  // a scene without a card still starts the match
        engine().loadScene(std::to_string(scene));
        return;
    }
    SceneObject& card = engine().instantiate(miniTutor);
    card.setParent(engine().find("Canvas"), false);
    if (auto* tutor = card.getInChildren<MiniTutor>()) tutor->level = std::to_string(scene);
}

void StartScreen::ButtonSounds() {
    toggleSoundSetting(engine());
    // Reads the setting back from the profile, so the button shows what is stored.
    showSoundState();
}

// The button fades while the sound is off, keeping its own colour.
void StartScreen::showSoundState() {
    const bool muted = soundMuted(engine());
    if (auto* image = widget<platform::Image>(engine(), "b_sounds")) image->color.a = muted ? kMutedAlpha : 1.0f;
    setText("t_sounds", muted ? "SOUND OFF" : "SOUND ON");
}

// The selected hull on show, from the catalogue the hangar's director holds.
void StartScreen::showSelectedHull() {
    SceneObject* anchor = engine().find("ShipResp");
    const auto* director = widget<GameManager>(engine(), "GameManager");
    if (!anchor || !director || director->skinShip.empty()) return;
    const int last = static_cast<int>(director->skinShip.size()) - 1;
    // The empty catalogue was ruled out above, so the range is valid. With six hulls a stored 9
    // shows hull 5, and a negative value hull 0.
    const int hull = std::clamp(profileInt(engine(), keys::CurShips), 0, last);
    const platform::Template& model = director->skinShip[static_cast<std::size_t>(hull)];
    if (!model) return;
    SceneObject& ship = engine().instantiate(model);
    ship.setParent(anchor, false);
    // Measured after parenting, since the reach is taken in world space and depends on the
    // anchor's place and scale.
    const float reach = reachOf(ship, anchor->position());
    // Only shrinks: with a limit of 3, a reach of 4 multiplies the scale by 0.75, and a reach of 2
    // changes nothing.
    if (showcaseReach > 0 && reach > showcaseReach) ship.setLocalScale(ship.localScale() * (showcaseReach / reach));
}

void StartScreen::setText(const char* objectName, const std::string& text) const {
    if (auto* t = widget<platform::Text>(engine(), objectName)) t->text = text;
}

}  // namespace game
