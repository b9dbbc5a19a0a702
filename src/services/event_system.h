#pragma once
// The app-wide event hub: created on first use, never destroyed, the same
// object in every scene. Scene code raises events without knowing who, if
// anyone, listens; a raise with no subscriber does nothing.
//
// A subscription is an (owner, name) pair with its handler. Handlers run in
// subscription order, synchronously, before the raise returns.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

template <class... Args>
class HubEvent {
public:
    using Handler = std::function<void(Args...)>;

    void subscribe(const void* owner, std::string name, Handler handler) {
        subscribers_.push_back({owner, std::move(name), std::move(handler)});
    }
    // Removes the most recently added matching pair; nothing if there is none.
    void unsubscribe(const void* owner, std::string_view name) {
        for (auto it = subscribers_.rbegin(); it != subscribers_.rend(); ++it)
            if (it->owner == owner && it->name == name) {
                subscribers_.erase(std::next(it).base());
                return;
            }
    }
    bool hasSubscribers() const { return !subscribers_.empty(); }
    void raise(Args... args) {
        if (subscribers_.empty()) return;
        const auto current = subscribers_;  // a handler may (un)subscribe
        for (const auto& s : current) s.handler(args...);
    }

private:
    struct Subscriber {
        const void* owner;
        std::string name;
        Handler handler;
    };
    std::vector<Subscriber> subscribers_;
};

// Requests to the ads manager, its only subscriber.
struct AdsEventBus {
    HubEvent<> HideBanner;
};

class EventSystem {
public:
    static EventSystem& Instance();

    AdsEventBus& AdsEvents() { return adsEvents_; }

private:
    EventSystem() = default;
    AdsEventBus adsEvents_;
};

}  // namespace game
