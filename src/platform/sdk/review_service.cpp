/*
 * Answers both review calls with the no-store code by posting to the completion queue, which the
 * client holds by reference and which must therefore outlive it.
 */
#include "platform/sdk/review_service.h"

#include <utility>

namespace platform {
namespace {

class NoStoreClient final : public ReviewClient {
public:
    explicit NoStoreClient(CompletionQueue& completions) : completions_(completions) {}

    void requestReviewFlow(RequestDone done) override {
        // The info is a temporary that lives only while the callback runs; a callback that needs
        // it later must copy it.
        completions_.post(life_, [done = std::move(done)] { done(kReviewNoStore, ReviewInfo{}); });
    }
    void launchReviewFlow(const ReviewInfo&, LaunchDone done) override {
        completions_.post(life_, [done = std::move(done)] { done(kReviewNoStore); });
    }

private:
    CompletionQueue& completions_;
    // The guard of every completion this client posts; it goes with the client.
    std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
};

}  // namespace

std::unique_ptr<ReviewClient> NoStoreReviewService::createClient() {
    return std::make_unique<NoStoreClient>(completions_);
}

}  // namespace platform
