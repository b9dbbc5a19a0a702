#pragma once
// The app-wide event hub: one per engine, made on first use and destroyed
// with the engine, the same object in every scene. Scene code raises events
// without knowing who, if anyone, listens; a raise with no subscriber does
// nothing.
//
// A subscription is an (owner, handler name) pair; the owner is a behaviour,
// held through a handle, so an owner destroyed without unsubscribing leaves
// nothing behind that could run. Handlers run in subscription order,
// synchronously, before the raise returns; one unsubscribed by an earlier
// handler of the same raise is skipped.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace platform {
class Engine;
}

namespace game {

template <class... Args>
class HubEvent {
public:
    using Handler = std::function<void(Args...)>;

    void subscribe(platform::Behaviour& owner, std::string name, Handler handler) {
        subscribers_.push_back(std::make_shared<Subscriber>(
            Subscriber{platform::Handle<platform::Behaviour>(&owner), std::move(name), std::move(handler)}));
    }
    // Removes the most recently added matching pair; nothing if there is none.
    void unsubscribe(const platform::Behaviour& owner, std::string_view name) {
        for (auto it = subscribers_.rbegin(); it != subscribers_.rend(); ++it) {
            Subscriber& s = **it;
            if (s.owner.get() == &owner && s.name == name) {
                s.removed = true;
                subscribers_.erase(std::next(it).base());
                return;
            }
        }
    }
    // Live subscriptions (those of destroyed owners are not counted).
    std::size_t subscriberCount() const {
        std::size_t n = 0;
        for (const auto& s : subscribers_) n += s->owner ? 1 : 0;
        return n;
    }
    bool hasSubscribers() const { return subscriberCount() > 0; }

    void raise(Args... args) {
        dropGoneOwners();
        if (subscribers_.empty()) return;
        const auto current = subscribers_;  // a handler may (un)subscribe
        for (const auto& s : current)
            if (!s->removed && s->owner) s->handler(args...);
    }

private:
    struct Subscriber {
        platform::Handle<platform::Behaviour> owner;
        std::string name;
        Handler handler;
        bool removed = false;
    };
    void dropGoneOwners() {
        std::erase_if(subscribers_, [](const std::shared_ptr<Subscriber>& s) { return !s->owner; });
    }
    std::vector<std::shared_ptr<Subscriber>> subscribers_;
};

// Requests to the ads manager, its only subscriber, in declaration order.
struct AdsEventBus {
    HubEvent<> InitAds;
    HubEvent<> AdsInitialized;
    HubEvent<const std::string&> ShowInterstitial;  // placement
    HubEvent<const std::string&> ShowRewarded;      // placement: "gold" or "x2"
    HubEvent<> HideBanner;
    HubEvent<> ShowBanner;
};

struct MainEventBus {
    // An interstitial shown on leaving an editing screen has closed: true when
    // the player left with "done", false with the back button.
    HubEvent<bool> ExitEditing;
};

class EventSystem {
public:
    // The hub of this engine.
    static EventSystem& Instance(platform::Engine& engine);

    AdsEventBus& AdsEvents() { return adsEvents_; }
    MainEventBus& MainEvents() { return mainEvents_; }

private:
    AdsEventBus adsEvents_;
    MainEventBus mainEvents_;
};

}  // namespace game
