#pragma once
// A banner switch placed on objects of any scene: 2 s after its object is
// enabled it asks, through the hub, for the banner to be shown (callBanner)
// or hidden (DestroyBanner, used only when callBanner is off).
#include "platform/core/behaviour.h"

namespace game {

class BannerAd : public platform::Behaviour {
public:
    bool callBanner = false;
    bool DestroyBanner = false;

    void onCreate() override;
    void onEnable() override;
    void CallOrDestroyBanner();
};

}  // namespace game
