#pragma once
// The results screen: shows the last match's place and kills, pays its gold
// into the profile on the first frame, pays the doubled amount on top after
// a doubling video, and leads back to the hangar or on to the next arena.
//
// Scene objects it looks up by name: "t_kills", "t_place", "t_gold" (this
// match's gold), "t_status" (set to "YOU LOSE" on a loss, left as the scene
// has it on a win), "b_next" (destroyed on a loss), "b_tryagain" (destroyed
// on a win); and, for the look, "t_goldCount" (the count-up of this match's
// gold), "t_goldTotal" (the player's total) and "ResultCard" (tinted by the
// result). The click is the AudioSource on its own object.
#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/core/handle.h"

namespace game {

class RewardScene : public platform::Behaviour {
public:
    // The results screen loaded last, through a handle: false once it is gone.
    static platform::Handle<RewardScene>& self(platform::Engine& engine);

    // What a doubling video started now is owed: the screen it was started
    // from, and the doubled amount due at that moment.
    struct DoublingClaim {
        platform::Handle<RewardScene> screen;
        int amount = 0;
        bool open() const { return amount > 0; }
    };
    static DoublingClaim claimDoubling(platform::Engine& engine);
    // Pays a claim once its video has been watched: through the screen while
    // it is up, straight into the profile once the player has left it.
    static void payDoubling(platform::Engine& engine, DoublingClaim& claim);

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onDestroy() override;

    // Pays the doubled amount; at most once per visit.
    void rewardPlayerx2();
    void ButtonMainMenu();
    void ButtonNext();
    // Shows the player's gold total in its own label.
    void showTotalGold(int total);

    int paid() const { return paid_; }
    bool doubled() const { return doubled_; }

private:
    void setText(const char* objectName, const std::string& text) const;
    void styleFor(bool win);
    bool leave();

    int paid_ = 0;          // base amount paid on the first frame
    bool doubled_ = false;  // the doubled amount has been paid this visit
    bool leaving_ = false;  // a button has already sent the player on
    float counted_ = 0;     // the count-up's value now
    int countTarget_ = 0;
};

// A rewarded-ad button: asks the ads manager, through the hub, for a video.
class RW : public platform::Behaviour {
public:
    platform::ObjectRef RwButtonl;  // the button whose interactable state this switches; may be empty

    void onCreate() override;
    void onEnable() override;
    // A video paying 150 gold.
    void ShowRWad();
    // The doubling video; the button goes off whether or not one could be
    // shown, so the doubling is asked for once per visit.
    void Showx2RW();
};

}  // namespace game
