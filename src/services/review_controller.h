#pragma once
// The in-app review prompt: kDelaySeconds after its first frame the
// controller asks the platform's review service for the review flow and, if
// that succeeds, launches it. Whether a prompt really shows, and how often,
// is the service's decision; the game remembers nothing about it.
//
// The request ends with the controller: once its object is gone (a scene
// change), nothing more happens, and a completion arriving later is dropped.
#include <memory>

#include "platform/core/behaviour.h"
#include "platform/sdk/review_service.h"

namespace game {

class RewieController : public platform::Behaviour {
public:
    static constexpr float kDelaySeconds = 50;

    void onCreate() override;
    void onStart() override;
    // Starts StartTheReview; called by name kDelaySeconds after the first frame.
    void ShowTheReview();

private:
    platform::Routine StartTheReview();

    // Created when the request starts and kept afterwards; its pending
    // completions go with it.
    std::unique_ptr<platform::ReviewClient> _reviewManager;
};

}  // namespace game
