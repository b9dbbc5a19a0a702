#pragma once
// The skin shop: a grid of cells per kind (hulls, captains), one per
// catalogue entry, each with its icon and, until owned, its price. Pressing a
// cell shows that skin; an owned one is selected at once, an unowned one is
// offered on the buy button. The cells also keep the cheapest price still
// for sale, which lights the purchase arrows.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace game {

class MenuManager;

// On each grid's content object ("ContentShip", "ContentCapitan").
class FillGrid : public platform::Behaviour {
public:
    platform::Template cellTemplate;  // carries OnGridButton and an image
    bool Ships = false;
    bool Capitan = false;
    // Where the cells go: this many a row, each `cellStep` from the last (reference pixels).
    int columns = 3;
    platform::Vec2 cellStep{230, 250};

    void onStart() override { Populate(); }
    void Populate();

private:
    int numberToCreate = 0;
};

class OnGridButton : public platform::Behaviour {
public:
    static constexpr float kScanAfter = 0.5f;  // seconds before the cell joins the cheapest-price scan

    platform::ObjectRef Icon;         // image showing the icon
    platform::ObjectRef Price;        // price text; its parent is the price badge
    platform::ObjectRef CannonPanel;  // the hull's cannon capacity
    platform::ObjectRef MaxCannon;    // text inside CannonPanel
    platform::ObjectRef Title;        // the skin's name, where it has one
    int price = 0;
    std::string icon;
    bool Ship = false;
    bool Capitan = false;
    int Num = 0;
    std::string prefName;

    void onCreate() override;
    void onFrame() override;
    void SetButtonElements(const std::string& PrefName, int num);
    void ButtonPress();
    // Turns the cell into an owned one; the purchase has already been saved.
    void DelPrice();
    bool owned() const { return buy; }

private:
    bool buy = false;
    float timer = 0;
};

// On the buy button, which MenuManager.ButtonBuy refers to.
class ButtonBuy : public platform::Behaviour {
public:
    platform::ObjectRef textPrice;
    std::string PrefName;
    std::string skin_name;  // "ship" or "capitan"
    int Price = 0;

    void onCreate() override;
    void SetPrice();
    // Buys the skin on offer, or says why not. A skin already owned is never
    // charged again, however many presses arrive.
    void TryBuy();
};

}  // namespace game
