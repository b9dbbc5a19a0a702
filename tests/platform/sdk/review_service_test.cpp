// Completions of service calls reach the game in the engine's frame pass,
// never inside the call, and not at all once their guard is gone; the
// desktop's review service answers "no store".
#include "platform/sdk/review_service.h"

#include <gtest/gtest.h>

#include "platform/sdk/completion_queue.h"

namespace {

using platform::CompletionQueue;

TEST(CompletionQueue, RunsInPostingOrderOnTheFramePassOnly) {
    platform::Engine engine;
    CompletionQueue queue;
    engine.addSystem(&queue);
    // The value is never used; what counts is how long the pointer's owner lives.
    auto guard = std::make_shared<int>(0);
    std::vector<int> ran;
    queue.post(guard, [&] { ran.push_back(1); });
    queue.post(guard, [&] { ran.push_back(2); });
    EXPECT_TRUE(ran.empty()) << "nothing runs inside the call that posts";
    engine.step(0.02f);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    engine.step(0.02f);
    EXPECT_EQ(ran.size(), 2u) << "each runs once";
    // The engine was given a pointer to the queue, and the queue, declared later, is destroyed
    // first; without this line the engine would be left with a pointer to a dead object.
    engine.removeSystem(&queue);
}

TEST(CompletionQueue, DropsACompletionWhoseGuardIsGone) {
    CompletionQueue queue;
    auto kept = std::make_shared<int>(0);
    auto released = std::make_shared<int>(0);
    std::vector<std::string> ran;
    queue.post(released, [&] { ran.push_back("released"); });
    queue.post(kept, [&] { ran.push_back("kept"); });
    // The only owner lets go between posting and delivery. That drops the completion only as long
    // as the queue does not itself keep the guard alive.
    released.reset();
    queue.deliver();
    EXPECT_EQ(ran, (std::vector<std::string>{"kept"}));
}

TEST(CompletionQueue, ACompletionThatReleasesALaterOnesGuardDropsIt) {
    CompletionQueue queue;
    auto later = std::make_shared<int>(0);
    bool laterRan = false;
    // The first completion gives up the guard they share while the pass is running, so guards have
    // to be checked one by one as each turn comes, not all at the start.
    queue.post(later, [&] { later.reset(); });
    queue.post(std::weak_ptr<int>(later), [&] { laterRan = true; });
    queue.deliver();
    EXPECT_FALSE(laterRan);
}

TEST(CompletionQueue, OnePostedWhileDeliveringWaitsForTheNextPass) {
    CompletionQueue queue;
    auto guard = std::make_shared<int>(0);
    int second = 0;
    // The inner post happens in the middle of a delivery. Running until the queue is empty would
    // call it at once, and a completion that keeps posting could then hold up the frame forever.
    queue.post(guard, [&] { queue.post(guard, [&] { ++second; }); });
    queue.deliver();
    EXPECT_EQ(second, 0);
    EXPECT_EQ(queue.pending(), 1u);
    queue.deliver();
    EXPECT_EQ(second, 1);
}

TEST(NoStoreReviewService, RequestAndLaunchBothAnswerNoStoreOnTheNextPass) {
    CompletionQueue queue;
    platform::NoStoreReviewService service(queue);
    auto client = service.createClient();
    // -1 stands for "not answered yet".
    int requestError = -1, launchError = -1;
    client->requestReviewFlow([&](int error, const platform::ReviewInfo&) { requestError = error; });
    // The info is a default one, not the result of a request: without a store the answer is the
    // same either way.
    client->launchReviewFlow(platform::ReviewInfo{}, [&](int error) { launchError = error; });
    EXPECT_EQ(requestError, -1) << "asynchronous: nothing is answered inside the call";
    queue.deliver();
    EXPECT_EQ(requestError, platform::kReviewNoStore);
    EXPECT_EQ(launchError, platform::kReviewNoStore);
    EXPECT_NE(platform::kReviewNoStore, platform::kReviewNoError);
}

TEST(NoStoreReviewService, AClientDestroyedWithARequestPendingHearsNothing) {
    CompletionQueue queue;
    platform::NoStoreReviewService service(queue);
    bool answered = false;
    // The client is a temporary and is gone at the end of this statement, before deliver() runs.
    service.createClient()->requestReviewFlow([&](int, const platform::ReviewInfo&) { answered = true; });
    queue.deliver();
    EXPECT_FALSE(answered);
}

}  // namespace
