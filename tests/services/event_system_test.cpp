/*
 * Checks how events deliver a raise: in subscription order, with the argument, to handlers keyed
 * by an owner and a name. The fixture gives each test a new engine, and the tests fetch events
 * through it on every use instead of keeping them. Handlers append to a shared list or bump a
 * counter, and that record is compared after raising. The last test builds two engines of its own
 * to show that events are separate per engine.
 */
#include "services/event_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace {

using game::EventSystem;
using platform::Behaviour;
using platform::Engine;

// Has no behaviour of its own; it only gives a subscription an owner to be keyed by.
struct Owner : Behaviour {};

class EventSystemTest : public ::testing::Test {
protected:
    Owner& owner(const char* name) { return engine.createObject(name).add<Owner>(); }
    game::HubEvent<const std::string&>& event() { return EventSystem::Instance(engine).AdsEvents().ShowRewarded; }

    Engine engine;
    std::vector<std::string> calls;
};

TEST_F(EventSystemTest, RaisingWithNoSubscriberDoesNothing) {
    EXPECT_FALSE(event().hasSubscribers());
    event().raise("x2");
    EventSystem::Instance(engine).MainEvents().ExitEditing.raise(true);
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventSystemTest, HandlersRunInSubscriptionOrderWithTheArgument) {
    Owner& a = owner("a");
    Owner& b = owner("b");
    // b subscribes first although a was created first, and a's handler sits between b's two, so
    // ordering by creation or grouping by owner would give a different list.
    event().subscribe(b, "first", [&](const std::string& p) { calls.push_back("b first " + p); });
    event().subscribe(a, "second", [&](const std::string& p) { calls.push_back("a second " + p); });
    event().subscribe(b, "third", [&](const std::string& p) { calls.push_back("b third " + p); });
    event().raise("gold");
    EXPECT_EQ(calls, (std::vector<std::string>{"b first gold", "a second gold", "b third gold"}));
}

TEST_F(EventSystemTest, APairAddedTwiceRunsTwiceAndUnsubscribingRemovesTheLatest) {
    Owner& a = owner("a");
    event().subscribe(a, "h", [&](const std::string&) { calls.push_back("older"); });
    event().subscribe(a, "h", [&](const std::string&) { calls.push_back("newer"); });
    event().raise("x2");
    EXPECT_EQ(calls, (std::vector<std::string>{"older", "newer"}));

    calls.clear();
    event().unsubscribe(a, "h");
    event().raise("x2");
    EXPECT_EQ(calls, (std::vector<std::string>{"older"}));

    calls.clear();
    // Two subscriptions take two removals: the first took "newer", this one takes "older" and
    // leaves the event empty.
    event().unsubscribe(a, "h");
    event().unsubscribe(a, "h");  // no longer there: nothing changes
    event().unsubscribe(owner("stranger"), "h");
    event().raise("x2");
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventSystemTest, AHandlerUnsubscribedDuringARaiseIsSkippedForTheRestOfIt) {
    Owner& a = owner("a");
    Owner& b = owner("b");
    event().subscribe(a, "h", [&](const std::string&) {
        calls.push_back("a");
        // a subscribed first, so b's handler is still waiting when this runs; a raise that called
        // everyone subscribed at its start would record "a", "b".
        event().unsubscribe(b, "h");
    });
    event().subscribe(b, "h", [&](const std::string&) { calls.push_back("b"); });
    event().raise("x2");
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
}

TEST_F(EventSystemTest, AnOwnerDestroyedWithoutUnsubscribingLeavesNoHandler) {
    Owner& a = owner("a");
    int runs = 0;
    EventSystem::Instance(engine).AdsEvents().HideBanner.subscribe(a, "h", [&] { ++runs; });
    // Destroys at once, so the owner is already gone at the raise below; `a` must not be used
    // after this.
    engine.destroyImmediate(a.object());
    EventSystem::Instance(engine).AdsEvents().HideBanner.raise();
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(EventSystem::Instance(engine).AdsEvents().HideBanner.hasSubscribers());
}

TEST(EventSystemEngines, TwoEnginesNeverShareHandlers) {
    Engine first, second;
    int runs = 0;
    Owner& a = first.createObject("a").add<Owner>();
    EventSystem::Instance(first).AdsEvents().HideBanner.subscribe(a, "h", [&] { ++runs; });
    EventSystem::Instance(second).AdsEvents().HideBanner.raise();
    EXPECT_EQ(runs, 0);
    // Shows the handler was live all along, so the zero above comes from the engines being
    // separate.
    EventSystem::Instance(first).AdsEvents().HideBanner.raise();
    EXPECT_EQ(runs, 1);
    EXPECT_NE(&EventSystem::Instance(first), &EventSystem::Instance(second));
    EXPECT_EQ(&EventSystem::Instance(first), &EventSystem::Instance(first));
}

}  // namespace
