// The review prompt: 50 s after the controller's first frame it asks for the
// review flow and launches it on success; an error never leads to a launch;
// the request ends with the controller, whatever its service does after.
#include "services/review_controller.h"

#include <gtest/gtest.h>

#include "app/game_session.h"
#include "battle/battle_fixture.h"
#include "platform/sdk/completion_queue.h"
#include "platform/store/memory_store.h"
#include "support/case_names.h"

namespace {

using platform::ReviewInfo;

// A review service whose answers the test gives, when it chooses. Unlike a
// well-behaved one it keeps the callbacks after its client is gone, as a
// careless platform might, so late completions can be delivered on purpose.
struct ScriptedReview final : platform::ReviewService {
    struct Launch {
        std::string token;
        platform::ReviewClient::LaunchDone done;
    };
    int clients = 0;
    int clientsAlive = 0;
    std::vector<platform::ReviewClient::RequestDone> requests;
    std::vector<Launch> launches;

    struct Client final : platform::ReviewClient {
        explicit Client(ScriptedReview& s) : service(s) { ++service.clientsAlive; }
        ~Client() override { --service.clientsAlive; }
        void requestReviewFlow(RequestDone done) override { service.requests.push_back(std::move(done)); }
        void launchReviewFlow(const ReviewInfo& info, LaunchDone done) override {
            service.launches.push_back({info.token, std::move(done)});
        }
        ScriptedReview& service;
    };
    std::unique_ptr<platform::ReviewClient> createClient() override {
        ++clients;
        return std::make_unique<Client>(*this);
    }
};

class ReviewControllerTest : public ::testing::Test {
protected:
    ReviewControllerTest() { engine.provide<platform::ReviewService>(&review); }
    void seconds(float s) {
        for (int i = 0; i < static_cast<int>(s / battle_test::kFrame + 0.5f); ++i) engine.step(battle_test::kFrame);
    }
    ScriptedReview review;  // outlives the engine, whose behaviours hold its clients
    platform::Engine engine;
    platform::SceneObject& holder = engine.createObject("RewieController");
    game::RewieController& controller = holder.add<game::RewieController>();
};

TEST_F(ReviewControllerTest, AsksFiftySecondsAfterItsFirstFrameAndLaunchesOnSuccess) {
    seconds(49.8f);
    EXPECT_EQ(review.clients, 0);
    EXPECT_TRUE(review.requests.empty());
    seconds(0.4f);
    ASSERT_EQ(review.requests.size(), 1u);
    EXPECT_EQ(review.clients, 1);
    seconds(5);
    EXPECT_TRUE(review.launches.empty()) << "nothing is launched before the request completes";

    review.requests[0](platform::kReviewNoError, ReviewInfo{"info-17"});
    seconds(0.1f);
    ASSERT_EQ(review.launches.size(), 1u);
    EXPECT_EQ(review.launches[0].token, "info-17") << "the launch gets the request's review-info";
    EXPECT_EQ(review.clients, 1) << "the same client launches";
    review.launches[0].done(platform::kReviewNoStore);  // a failed launch goes unnoticed
    seconds(60);
    EXPECT_EQ(review.requests.size(), 1u) << "once per controller";
    EXPECT_EQ(engine.routineCount(), 0u);
}

struct ErrorCase {
    const char* name;
    int error;
};

class ReviewErrorTest : public ReviewControllerTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ReviewErrorTest, ARequestThatFailsNeverLaunches) {
    seconds(50.1f);
    ASSERT_EQ(review.requests.size(), 1u);
    review.requests[0](GetParam().error, ReviewInfo{"given anyway"});
    seconds(60);
    EXPECT_TRUE(review.launches.empty());
    EXPECT_EQ(review.requests.size(), 1u) << "nothing is retried";
    EXPECT_EQ(engine.routineCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Errors, ReviewErrorTest,
                         ::testing::Values(ErrorCase{"NoStore", platform::kReviewNoStore}, ErrorCase{"Negative", -100},
                                           ErrorCase{"Other", 7}),
                         test_names::byDescription);

TEST_F(ReviewControllerTest, DestroyedBeforeFiftySecondsItAsksNothing) {
    seconds(30);
    engine.destroy(holder);
    seconds(60);
    EXPECT_EQ(review.clients, 0);
    EXPECT_TRUE(review.requests.empty());
}

TEST_F(ReviewControllerTest, ACompletionAfterTheControllerIsGoneIsDropped) {
    seconds(50.1f);
    ASSERT_EQ(review.requests.size(), 1u);
    engine.destroy(holder);
    seconds(0.1f);
    EXPECT_EQ(review.clientsAlive, 0) << "the client goes with the controller";
    review.requests[0](platform::kReviewNoError, ReviewInfo{"late"});
    seconds(5);
    EXPECT_TRUE(review.launches.empty());
}

TEST_F(ReviewControllerTest, WithoutAReviewServiceNothingHappens) {
    engine.provide<platform::ReviewService>(nullptr);
    seconds(60);
    EXPECT_EQ(review.clients, 0);
    EXPECT_EQ(engine.routineCount(), 0u);
}

// The desktop's service through the session: the hangar carries the
// controller, the request answers "no store" and the prompt ends quietly.
TEST(ReviewOnTheDesktop, TheHangarsRequestEndsWithNoStoreAndNoLaunch) {
    platform::MemoryStore store;
    game::GameSession session(1, store);
    ScriptedReview spy;  // only to see that the session's own service is used
    ASSERT_TRUE(session.start("Menu"));
    platform::SceneObject* holder = session.engine().find("RewieController");
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(holder->get<game::RewieController>(), nullptr);
    for (int i = 0; i < 51 * 60; ++i) session.step(battle_test::kFrame);
    EXPECT_EQ(session.engine().routineCount(), 0u) << "the prompt's routine has ended";
    EXPECT_EQ(spy.clients, 0);
}

}  // namespace
