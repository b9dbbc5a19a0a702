#pragma once
// The status bar that floats over a ship: hit points as a bar and a number,
// the ship's name, a slowed-state icon and, on the player's ship only, the
// reload gauge. It also hands out the random names bots sail under.
//
// The bar starts as a direct child of its ship and registers itself as that
// ship controller's `infoBar` the moment it is created, so the ship finds it
// at its own set-up. On its first frame it leaves the ship for the scene root,
// so it never turns with the hull, and follows the ship's position from then
// on. It removes itself on the first frame its ship is gone.
#include <cstdint>
#include <string>
#include <vector>

#include "battle/ship_driven.h"
#include "platform/core/behaviour.h"
#include "platform/core/color.h"
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"
#include "platform/render/components.h"

namespace platform {
class Collider;
}

namespace game {

class Controll;

class InfoBar : public platform::Behaviour {
    // What its every frame reads comes first, next to the behaviour's own
    // fields: with a thousand ships the frame waits on memory more than it
    // computes.
    ShipDriven drive_;

public:
    bool Bot = false;

private:
    bool slowIcoShown_ = false;
    // Finding the main camera walks every object in the scene; every ship's
    // bar asks each frame, so it keeps the answer while the camera lasts.
    platform::Handle<platform::Camera> camera_;
    // The scale for the field of view it was last worked out for; the view
    // changes only with the attack range.
    float scaledForFov_ = -1;
    float screenScale_ = 1;

public:
    // Set by the template. A bar at rest (see keepUp) that is given another
    // icon places it at its ship's next change of slowed state.
    platform::ObjectRef slowIco;

private:
    // Where the slowed icon was last put; only the bar places it, so it
    // is moved again only when the slowed state or the icon changes.
    platform::ObjectRef slowIcoPlaced_;

public:
    // Hidden markers are moved this far up rather than switched off.
    static constexpr float kHideHeight = 999;
    // Hit-point fractions where the bar turns yellow, then red.
    static constexpr float kYellowBelow = 0.5f;
    static constexpr float kRedBelow = 0.2f;
    static constexpr platform::Color kGreen{0, 1, 0, 1};
    static constexpr platform::Color kYellow{1, 0.8f, 0, 1};
    static constexpr platform::Color kRed{1, 0, 0, 1};
    // The field of view the bar's authored size reads best at; wider views
    // (a longer attack range) scale the bar up so it keeps its screen size.
    static constexpr float kReferenceFieldOfView = 25;

    // Scene references, set by the template.
    platform::ObjectRef hp;        // hit-point bar; local x scale = hit-point fraction
    platform::ObjectRef atkDelay;  // reload gauge; its parent is the gauge frame
    platform::ObjectRef t_hp1, t_hp2;
    platform::ObjectRef t_name1, t_name2;
    platform::ObjectRef hpSprite;  // colour follows the hit-point fraction

    // Ships close together would pile their bars into one unreadable stack:
    // with a window, the player's bar lays out the bars round it, the nearest
    // to the camera first, and lifts each that would cover one already laid
    // out until it clears it. Its size on the screen, in its own units, as
    // the template builds it, from the lowest gauge to the top of the name.
    float stackWidth = 7.2f;
    float stackHeight = 3.8f;
    float stackBase = 3.3f;  // from the ship's position up to the bottom of the bar
    int shipLayer = 8;       // where the ships' trigger volumes are found
    // How far it is lifted, in world units along the camera's up, and the
    // frame that said so; a bar not laid out of late sits at its ship.
    float stackLift = 0;
    std::uint64_t stackedFrame = 0;

    float MaxHp = 0;
    float coef = 0;  // 1 / MaxHp; 0 until the first hit-point update
    float atkDelayCoef = 0;
    float atkDelayScl = 0;
    float atkDelayTime = 0;
    platform::ObjectRef parnt;
    std::string shownName;  // the name on the bar, for readers that do not draw

    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    // Its ship's controller keeps it up to date from its own frame (see
    // ShipDriven): one call per ship, not two. True when the bar rests: with
    // no window, a bot's bar has nothing to do in the frames after until
    // the ship is slowed or stops being slowed, so the controller need not
    // call it (nor wait on its memory) meanwhile.
    void drivenBy(Controll* driver);
    bool keepUp(const Controll& ship);

    void SetHp(float maxHp, float curHp);
    // Restarts the reload gauge for a reload of Delays seconds.
    void SetAttackDelay(float Delays);
    // A random bot name.
    std::string RandomNickname();
    void setNick(const std::string& str);

private:
    void followShip(const platform::SceneObject& ship, const Controll* c);
    void fillGauge();
    void keepScreenSize();
    const Controll* controllOf(const platform::SceneObject& ship);
    void layOutBarsNearby();

    // The ship's controller, read every frame for the slowed icon.
    platform::Handle<Controll> controll_;
    // Ships this near the player's are laid out: about a screen's worth.
    static constexpr float kStackReach = 45;
    static constexpr std::uint64_t kStackEvery = 4;  // frames between layouts
    std::vector<platform::Collider*> stackNear_;
    struct Placed {
        InfoBar* bar;
        float depth, x, y;  // along the view; across and up the screen, in world units
    };
    std::vector<Placed> stackBars_;
};

}  // namespace game
