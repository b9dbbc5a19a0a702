#pragma once
// The platform's in-app review service: a client asks for the review flow,
// which ends with an error code and, on success, the review-info that
// launching the flow needs; launching ends with an error code alone. Both
// calls return at once and complete later, on the frame thread. Whether a
// prompt is really shown is the service's own decision.
#include <functional>
#include <memory>
#include <string>

#include "platform/sdk/completion_queue.h"

namespace platform {

// The service's error codes; 0 alone means no error.
inline constexpr int kReviewNoError = 0;
inline constexpr int kReviewNoStore = 1;  // no application store on this device

// What a successful request hands to the launch. Opaque to the caller.
struct ReviewInfo {
    std::string token;
};

class ReviewClient {
public:
    using RequestDone = std::function<void(int error, const ReviewInfo& info)>;
    using LaunchDone = std::function<void(int error)>;
    // Destroying a client drops the completions it still waits for.
    virtual ~ReviewClient() = default;
    virtual void requestReviewFlow(RequestDone done) = 0;
    virtual void launchReviewFlow(const ReviewInfo& info, LaunchDone done) = 0;
};

class ReviewService {
public:
    virtual ~ReviewService() = default;
    virtual std::unique_ptr<ReviewClient> createClient() = 0;
};

// The desktop has no application store: every request and launch completes,
// on the next frame pass, with kReviewNoStore.
class NoStoreReviewService final : public ReviewService {
public:
    explicit NoStoreReviewService(CompletionQueue& completions) : completions_(completions) {}
    std::unique_ptr<ReviewClient> createClient() override;

private:
    CompletionQueue& completions_;
};

}  // namespace platform
