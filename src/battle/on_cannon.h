#pragma once
// One cannon of a ship's battery: it turns toward the ship's target, tells
// whether the target lies in its firing arc, and fires volleys of shells.
// Main cannons (named "1" to "10") turn to any side; chain-shot cannons
// (bow) and mine droppers (stern) fire only within angleCannon of their arc.
#include "platform/audio/audio.h"
#include "platform/core/behaviour.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace game {

class Controll;
class GameManager;

// Seconds a cannon waits when idle; any order restarts the countdown.
inline constexpr float kCannonIdle = 99999;
// A battery has main cannons "1" to "10" and up to five of each other kind.
inline constexpr int kMaxMainCannons = 10;
inline constexpr int kMaxOtherCannons = 5;

class OnCannon : public platform::Behaviour {
public:
    platform::Template bullet;         // the shell this cannon fires (a Bullet once made)
    platform::ObjectRef targetPlayer;  // set by the battery; empty when none
    bool Cnippel = false;              // bow chain-shot cannon (Controll::cnippel: the ship has any)
    bool BackMine = false;             // stern mine dropper (Controll::backMine: the ship has any)
    float angleCannon = 45;            // half-width of the bow or stern arc, degrees
    int NumOtherCannon = 1;            // ordinal among its kind, 1 to 5

    bool shotWide = false;          // a fire order is accepted now (off screen: as of the last aim)
    platform::ObjectRef ship;       // the battery's parent
    float bulletGravity = 0;        // sink coefficient for this volley's shells
    float shotTimer = kCannonIdle;  // seconds to the next shot
    float accuracy = 0;             // spread of this volley, plus or minus degrees
    int numShot = 0;                // shots left in the volley
    bool sounds = false;            // on screen: only then the shot is heard

    void onStart() override;
    void onFrame() override;
    void onBecameVisible() override {
        sounds = true;
        wakeFrames();
    }
    void onBecameInvisible() override { sounds = false; }

    // The battery's new target, or none. Also wakes the cannon.
    void SetTarget(platform::ObjectRef target);
    // For the ship, when the target the battery was given has gone.
    void targetGone() { wakeFrames(); }
    // Starts a volley if the target is in the arc; otherwise nothing.
    void Fire();
    // Fires one shell now.
    void DoShot();

private:
    bool isMain() const { return !Cnippel && !BackMine; }
    bool keptOn(const Controll& c) const;
    void aim(float dt);
    void runVolley(float dt);
    bool waitsForOrders() const;

    platform::Handle<Controll> controll_;
    platform::Handle<GameManager> director_;
    platform::Handle<platform::AudioSource> sound_;
    // A shot is heard only while its cannon is on a screen, so the volume
    // comes from a stream of its own: drawn from the match's, it would make
    // a run drawn on a screen play another match than one without.
    platform::Random soundRandom_{kShotSoundStream};
    static constexpr std::uint64_t kShotSoundStream = 0x5017D5EEDull;
    float arcAngle_ = -1;  // angleCannon the cosine below was taken for
    float arcCos_ = 1;
};

}  // namespace game
