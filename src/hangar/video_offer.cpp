/*
 * Each frame allows presses on this object's button only while a rewarded ad is ready and none is
 * showing.
 */
#include "hangar/video_offer.h"

#include "platform/core/scene_object.h"
#include "platform/ui/widgets.h"
#include "services/game_data.h"

namespace game {

void VideoOffer::onFrame() {
    auto* button = object().get<platform::Button>();
    if (!button) return;
    const GameData& data = GameData::Instance(engine());
    button->interactable = data.IsRewardedAdReady() && !data.IsAdShowing;
}

}  // namespace game
