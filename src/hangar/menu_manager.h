#pragma once
// The hangar's controller, on the scene object "MenuManager". It prepares the
// profile when the hangar opens, switches between the panels and camera
// views, keeps the gold label, the sound switch and the nickname, lights the
// purchase arrows when a hull or captain is affordable, shows short messages
// through the popup and starts a match through the loading hint card. The
// showcase of the selected hull and captain (menu_showcase.cpp) and the
// purchase of a skin belong to it too.
//
// Scene objects it looks up by name: "upgradeArrowS1", "upgradeArrowS2",
// "upgradeArrowC1", "upgradeArrowC2" (the arrows), "ShipResp" and
// "CapitanResp" (showcase anchors), "t_gold" (text), "b_sounds" (the sound
// button's image), "InputField", "InfoText" (the popup), "Canvas",
// "GameManager" (the catalogue), "b_play" and "s_coins". The click sound is
// the AudioSource on its own object. A missing one is logged and skipped.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "profile/nickname_codes.h"

namespace game {

class GameManager;

class MenuManager : public platform::Behaviour {
public:
    // The price that means no unowned skin is known; every price is below it.
    static constexpr int kNoPrice = 9999;
    // How far up a shop panel is moved to hide it while it stays active.
    static constexpr float kHiddenRise = 9999;
    static constexpr float kArrowsAfter = 0.5f;  // seconds before the arrows follow the gold

    // Scene references.
    platform::ObjectRef MainScene;  // the main hangar panel
    platform::ObjectRef Ships;      // the hull shop panel
    platform::ObjectRef Cannons;    // the cannon panel
    platform::ObjectRef Capitan;    // the captain shop panel
    platform::ObjectRef ButtonBuy;  // carries the ButtonBuy behaviour
    platform::ObjectRef StatsShip;  // the upgrade rows of the selected hull
    platform::ObjectRef ContentShip;
    platform::ObjectRef ContentCapitan;
    platform::Template UpgradeWindow;
    platform::Template miniTutor;
    // The camera's place in each view.
    platform::Vec3 mainView{-1, 43, -36};
    platform::Vec3 shipsView{-5.9f, 41, -36};
    platform::Vec3 cannonsView{-6.5f, 45, -36};
    platform::Vec3 capitanView{-40, 45, -36};
    NicknameCodeSettings codes;

    // Running state others read.
    int minShipPrice = kNoPrice;
    int minCapitanPrice = kNoPrice;
    std::string curMode = "None";  // "None", "Main", "Ships" or "Capitan"

    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    void ButtonMenu(const std::string& bName);
    void ButtonSounds();
    void ChangeNickname();
    // Only the first press counts: a second one would skip an arena.
    void StartGame();
    // Adds gld to the gold through the checked add (when not 0), then shows it.
    void SetGold(int gld);
    void InfoText(const std::string& t, int clr);
    void AnactiveAll();

    // The showcase.
    void RespShip(int ship);
    void RespCapitan(int cap);
    void RefreshShipColor(int num);
    void RefreshCapitanColor(int num);

    // Records a purchase in one group of writes: ownership, selection and
    // the price taken off the gold. Only once the group has landed does the
    // cell turn owned and the unlock get reported; false when it did not.
    bool BuySkin(const std::string& prefName, const std::string& sType, int price);

    // The stored selection, read as 0 when it is outside the catalogue or
    // names a skin the profile does not own.
    int selectedShip() const;
    int selectedCapitan() const;
    const GameManager* catalogue() const;
    void playClick() const;
    void playCoins() const;
    bool starting() const { return starting_; }

private:
    void moveCamera(platform::Vec3 at) const;
    void showPanel(const platform::ObjectRef& panel) const;
    void hidePanel(const platform::ObjectRef& panel) const;
    void refreshArrows();
    void showSoundState() const;
    void markCell(const platform::ObjectRef& grid, const std::string& name) const;

    platform::ObjectRef ShipResp, CapitanResp, modelShip, capitanPlace;
    platform::ObjectRef uaS1, uaS2, uaC1, uaC2;
    float timerPrice = 0;
    float menuY = 0;
    bool starting_ = false;
};

// The MenuManager of the loaded hangar, or null.
MenuManager* findMenuManager(const platform::Engine& engine);

}  // namespace game
