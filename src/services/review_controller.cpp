#include "services/review_controller.h"

#include "platform/core/engine.h"

namespace game {
namespace {

// What one asynchronous call ended with. Shared with the completion, so that
// a completion delivered after the controller is gone writes only here.
struct Outcome {
    bool done = false;
    int error = platform::kReviewNoError;
    platform::ReviewInfo info;
};

}  // namespace

void RewieController::onCreate() {
    registerMethod("ShowTheReview", [this] { ShowTheReview(); });
}

void RewieController::onStart() { invoke("ShowTheReview", kDelaySeconds); }

void RewieController::ShowTheReview() { startRoutine(StartTheReview()); }

platform::Routine RewieController::StartTheReview() {
    auto* service = engine().service<platform::ReviewService>();
    if (!service) co_return;
    _reviewManager = service->createClient();

    auto request = std::make_shared<Outcome>();
    _reviewManager->requestReviewFlow([request](int error, const platform::ReviewInfo& info) {
        request->done = true;
        request->error = error;
        request->info = info;
    });
    // Named awaiters over plain pointers: the outcomes live in this frame as
    // long as the conditions do, and GCC 12 destroys a temporary awaiter's
    // captures twice.
    platform::WaitUntil requestDone{[r = request.get()] { return r->done; }};
    co_await requestDone;
    // No store, no prompt, or any other failure: nothing is shown, logged or retried.
    if (request->error != platform::kReviewNoError) co_return;

    auto launch = std::make_shared<Outcome>();
    _reviewManager->launchReviewFlow(request->info, [launch](int error) {
        launch->done = true;
        launch->error = error;
    });
    // The launch's outcome is not looked at: the game carries on either way.
    platform::WaitUntil launchDone{[l = launch.get()] { return l->done; }};
    co_await launchDone;
}

}  // namespace game
