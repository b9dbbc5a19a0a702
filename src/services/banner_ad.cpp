/*
 * Raises one show or hide request on the hub a fixed delay after each enable, through a method
 * registered by name so that invoke can find it.
 */
#include "services/banner_ad.h"

#include "content/balance.h"
#include "services/event_system.h"

namespace game {

void BannerAd::onCreate() {
    registerMethod("CallOrDestroyBanner", [this] { CallOrDestroyBanner(); });
}

void BannerAd::onEnable() { invoke("CallOrDestroyBanner", balance::bannerSwitchDelay); }

void BannerAd::CallOrDestroyBanner() {
    AdsEventBus& ads = EventSystem::Instance(engine()).AdsEvents();
    if (callBanner) ads.ShowBanner.raise();
    else if (DestroyBanner) ads.HideBanner.raise();
}

}  // namespace game
