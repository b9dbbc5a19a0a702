/*
 * Plays adverts without an ad network: the ad objects given to the game forward their calls to one
 * shared Core, which draws outcomes from a seeded random source and builds banners and full-screen
 * cards from engine UI objects. Notifications are queued with a due time and fired by a pass that
 * runs after frames and while paused. Ad objects hold the Core weakly and name their entry by id;
 * queued ad callbacks look that id up again and do nothing once the ad is removed. At most one
 * card is up at a time, and showing it pauses the engine.
 */
#include "platform/sdk/house_ads.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/ui/widgets.h"

namespace platform {
namespace {

constexpr int kCardSortingOrder = 1000;  // above every screen of the product
// Lower than the card's order, so a full-screen ad covers a banner that is still up.
constexpr int kBannerSortingOrder = 900;
constexpr Vec2 kBannerSize{640, 100};                // the standard banner's shape, in reference pixels
constexpr Color kCardShade{0.02f, 0.04f, 0.08f, 1};  // a full-screen ad hides the screen beneath

// An ad goes from Idle to Loading, then to Loaded or Failed. A full-screen ad goes on to Showing
// and Done, or straight from Loaded to Done when the show fails by chance. A banner stays Loaded
// while its strip is up. Loading may start again from every state but Loading and Showing.
enum class AdState { Idle, Loading, Loaded, Failed, Showing, Done };

SceneObject& uiChild(Engine& engine, const char* name, SceneObject& parent, Vec2 anchor, Vec2 offset, Vec2 size) {
    SceneObject& o = engine.createObject(name, &parent);
    auto& rect = o.add<UiRect>();
    // Anchor and pivot share one point, so the offset runs between matching corners: {1, 1} with
    // {-36, -36} puts the child's corner 36 units in from the same corner of its parent.
    rect.anchor = rect.pivot = anchor;
    rect.offset = offset;
    rect.size = size;
    return o;
}

Text& label(SceneObject& o, std::string text, float size) {
    auto& t = o.add<Text>();
    t.text = std::move(text);
    t.fontSize = size;
    t.bold = true;
    t.outline = 3;
    return t;
}

}  // namespace

struct HouseAds::Core {
    struct Ad {
        HouseAdKind kind = HouseAdKind::Banner;
        AdState state = AdState::Idle;
        bool hidden = false;  // banners: asked to hide
        ObjectRef view;       // banners: the strip, once loaded
        // The create call sets the one of these three that matches `kind`. They do not own: the ad
        // object removes this entry in its destructor, before the pointer could dangle.
        BannerView* banner = nullptr;
        InterstitialAd* interstitial = nullptr;
        RewardedAd* rewarded = nullptr;
    };
    struct Pending {
        double due = 0;
        // Breaks ties between equal due times and tells deliver() which entries were queued during
        // its own pass.
        std::uint64_t seq = 0;
        std::function<void()> fire;
    };

    Engine& engine;
    Random random;
    HouseAdsSettings settings;
    HouseAdDecorator decorator;
    // Pointers from find() survive the adding of other ads, since an unordered_map does not move
    // its elements; erasing the ad itself ends them.
    std::unordered_map<std::uint64_t, Ad> ads;
    std::deque<Pending> pending;
    // Ids start at 1, which leaves 0 free to mean "no card" in cardAd.
    std::uint64_t nextId = 1, nextSeq = 0;
    int made = 0;
    // The full-screen card up now.
    std::uint64_t cardAd = 0;
    ObjectRef card;
    Handle<HouseAdCard> cardState;
    Handle<Text> countdown;
    Handle<Image> progress;
    ObjectRef closeButton;
    double cardShownAt = 0;

    Core(Engine& e, std::uint64_t seed, HouseAdsSettings s) : engine(e), random(seed), settings(std::move(s)) {}

    Ad* find(std::uint64_t id) {
        auto it = ads.find(id);
        return it == ads.end() ? nullptr : &it->second;
    }
    // Runs on unscaled time, so waits go on while the game is paused. A negative delay counts as
    // 0, and even 0 waits for a pass, so callers are not called back from inside their own call.
    void later(float seconds, std::function<void()> fire) {
        pending.push_back({engine.unscaledTime() + std::max(0.0f, seconds), nextSeq++, std::move(fire)});
        std::stable_sort(pending.begin(), pending.end(), [](const Pending& a, const Pending& b) {
            return a.due < b.due || (a.due == b.due && a.seq < b.seq);
        });
    }
    // Delivers what is due, in order; what those deliveries queue waits for the next pass.
    void deliver() {
        const std::uint64_t passStart = nextSeq;
        // The small tolerance keeps rounding from holding a due entry back. Without the seq check,
        // an owner that reloads from failedToLoad with a load time of 0 could keep this loop
        // running forever.
        while (!pending.empty() && pending.front().due <= engine.unscaledTime() + 1e-9 &&
               pending.front().seq < passStart) {
            // Taken off the queue before it runs, because the callback may call later(), which
            // adds to the deque and sorts it again.
            Pending p = std::move(pending.front());
            pending.pop_front();
            if (p.fire) p.fire();
        }
    }

    std::uint64_t add(HouseAdKind kind) {
        const std::uint64_t id = nextId++;
        Ad ad;
        ad.kind = kind;
        ads.emplace(id, std::move(ad));
        ++made;
        return id;
    }
    // Callbacks already queued for this ad stay in the queue but find no entry and do nothing. If
    // its card is up, the card comes down and the engine resumes, with no closed notification.
    void remove(std::uint64_t id) {
        Ad* ad = find(id);
        if (!ad) return;
        if (SceneObject* v = ad->view.get()) engine.destroyImmediate(*v);
        if (cardAd == id) takeDownCard();
        ads.erase(id);
    }

    // ---- loading -------------------------------------------------------------------

    void load(std::uint64_t id) {
        Ad* ad = find(id);
        // A second call during a load is ignored, so one request gets one answer.
        if (!ad || ad->state == AdState::Loading || ad->state == AdState::Showing) return;
        ad->state = AdState::Loading;
        // Every chance is drawn now, in a fixed order, whatever the outcome.
        const bool failed = random.value() < settings.failureRate;
        const bool filled = random.value() < settings.fillRate;
        const Device* device = engine.service<Device>();
        const bool online = !settings.offline && (!device || device->networkReachable());
        // The outcome is settled here and only announced after loadSeconds, so a connection lost
        // or regained meanwhile changes nothing. Being offline outranks an internal error, which
        // outranks no fill.
        std::string error;
        if (!online) error = "Network error: no connection";
        else if (failed) error = "Internal error";
        else if (!filled) error = "No fill";
        later(settings.loadSeconds, [this, id, error] { finishLoad(id, error); });
    }

    void finishLoad(std::uint64_t id, const std::string& error) {
        Ad* ad = find(id);
        if (!ad || ad->state != AdState::Loading) return;
        ad->state = error.empty() ? AdState::Loaded : AdState::Failed;
        // The strip is built before the owner is told, so visible() and hide() already act on it
        // inside the loaded callback.
        if (ad->kind == HouseAdKind::Banner && error.empty()) showStrip(id);
        const AdNotifications* n = notifications(*ad);
        if (!n) return;
        if (error.empty()) {
            // Runs a copy, since the callback may destroy its own ad object and with it the stored
            // function.
            if (auto cb = n->loaded) cb();
        } else if (auto cb = n->failedToLoad) {
            cb(AdError{error});
        }
    }

    const AdNotifications* notifications(const Ad& ad) const {
        if (ad.banner) return &ad.banner->notify;
        if (ad.interstitial) return &ad.interstitial->notify;
        if (ad.rewarded) return &ad.rewarded->notify;
        return nullptr;
    }

    // ---- the banner strip -------------------------------------------------------------

    void showStrip(std::uint64_t id) {
        Ad* ad = find(id);
        if (!ad) return;
        SceneObject& strip = engine.createObject("HouseAdBanner");
        auto& canvas = strip.add<Canvas>();
        canvas.sortingOrder = kBannerSortingOrder;
        strip.add<UiRect>().stretch = true;
        SceneObject& body = uiChild(engine, "BannerBody", strip, {0, 1}, {0, 0}, kBannerSize);
        auto& image = body.add<Image>();
        image.color = kCardShade;
        // The strip's backdrop lets presses through to what lies beneath.
        image.raycastTarget = false;
        if (decorator) decorator(engine, body, HouseAdKind::Banner, random);
        engine.keepAcrossLoads(strip);
        // Applies a hide() made before the strip existed.
        strip.setActive(!ad->hidden);
        ad->view = &strip;
    }

    void setBannerHidden(std::uint64_t id, bool hidden) {
        Ad* ad = find(id);
        if (!ad) return;
        ad->hidden = hidden;
        if (SceneObject* v = ad->view.get()) v->setActive(!hidden);
    }

    // ---- full-screen cards -----------------------------------------------------------------

    // False (with the reason) when the ad cannot go on screen now.
    bool showFullScreen(std::uint64_t id, std::string& why) {
        Ad* ad = find(id);
        if (!ad || ad->state != AdState::Loaded) {
            why = "Ad not ready";
            return false;
        }
        if (card) {
            why = "Another ad is showing";
            return false;
        }
        // Drawn only once the ad could really be shown. The two refusals above leave the state
        // alone, so a Loaded ad can be tried again later; this one uses the ad up, and it must be
        // loaded anew.
        if (random.value() < settings.showFailureRate) {
            why = "Ad failed to show";
            ad->state = AdState::Done;
            return false;
        }
        ad->state = AdState::Showing;
        buildCard(id, ad->kind);
        engine.setPaused(true);
        later(0, [this, id] {
            if (Ad* a = find(id); a && notifications(*a))
                if (auto cb = notifications(*a)->opening) cb();
        });
        return true;
    }

    void buildCard(std::uint64_t id, HouseAdKind kind) {
        SceneObject& root = engine.createObject(kHouseAdCardName);
        root.add<Canvas>().sortingOrder = kCardSortingOrder;
        root.add<UiRect>().stretch = true;
        root.add<Image>().color = kCardShade;  // catches every press meant for the game beneath
        auto& state = root.add<HouseAdCard>();
        state.kind = kind;
        state.remaining = kind == HouseAdKind::Rewarded ? settings.videoSeconds : 0;
        // Runs before the close button and progress bar exist, so a decorator going through the
        // card's children does not meet them.
        if (decorator) decorator(engine, root, kind, random);

        SceneObject& close = uiChild(engine, kHouseAdCloseName, root, {1, 1}, {-36, -36}, {120, 120});
        auto& disc = close.add<Image>();
        disc.sprite = "circle";
        disc.color = {0.1f, 0.1f, 0.12f, 0.85f};
        close.add<Button>().addHandler([this, id] { closeCard(id); });
        label(uiChild(engine, "Text", close, {0.5f, 0.5f}, {}, {120, 120}), "X", 64);
        // Stays off until updateCard() finds the card closable.
        close.setActive(false);

        if (kind == HouseAdKind::Rewarded) {
            SceneObject& bar = uiChild(engine, "AdProgress", root, {0.5f, 0}, {0, 40}, {1600, 24});
            auto& back = bar.add<Image>();
            back.color = {1, 1, 1, 0.2f};
            back.cornerRadius = 12;
            SceneObject& fill = uiChild(engine, "AdProgressFill", bar, {0, 0.5f}, {}, {1600, 24});
            auto& fillImage = fill.add<Image>();
            fillImage.color = {1, 0.8f, 0.25f, 1};
            fillImage.fill = FillMethod::Horizontal;
            fillImage.fillAmount = 0;
            fillImage.cornerRadius = 12;
            // Set for rewarded cards only; on an interstitial this handle and `countdown` stay
            // empty and updateCard() passes them over.
            progress = &fillImage;
            Text& t = label(uiChild(engine, "t_adCountdown", root, {0, 1}, {40, -40}, {700, 90}), "", 54);
            t.align = TextAlign::Left;
            countdown = &t;
        }
        engine.keepAcrossLoads(root);
        card = &root;
        cardState = &state;
        closeButton = &close;
        cardAd = id;
        cardShownAt = engine.unscaledTime();
        // Gives the card its right look before the first pass. A video of length 0 finishes inside
        // this call, and finishVideo() reads cardState and cardAd, so the fields above must be set
        // first.
        updateCard();
    }

    void updateCard() {
        HouseAdCard* state = cardState.get();
        if (!state) return;
        const float elapsed = static_cast<float>(engine.unscaledTime() - cardShownAt);
        if (state->kind == HouseAdKind::Rewarded) {
            // Keeps the division below valid when videoSeconds is 0.
            const float length = std::max(settings.videoSeconds, 1e-3f);
            // With a 15 s video and 4.2 s gone, 10.8 s remain: the bar is 0.28 full and the label,
            // rounded up, says 11, so it does not reach 0 before the end.
            state->remaining = std::max(0.0f, settings.videoSeconds - elapsed);
            if (Image* p = progress.get()) p->fillAmount = std::min(1.0f, elapsed / length);
            // The `finished` flag, set in finishVideo(), limits a card to one reward however many
            // passes follow.
            if (!state->finished && elapsed >= settings.videoSeconds) finishVideo();
            if (Text* t = countdown.get())
                t->text = state->finished
                              ? "Reward earned!"
                              : "Reward in " + std::to_string(static_cast<int>(std::ceil(state->remaining))) + " s";
            // With a 15 s video and a skipDelay of 5, closing at 6 s is allowed but earns nothing,
            // as only finishVideo() queues a reward. If skipDelay is longer than the video, the
            // end of the video opens the button instead.
            state->closable = state->finished || elapsed >= settings.skipDelay;
        } else {
            state->closable = elapsed >= settings.closeDelay;
        }
        if (SceneObject* close = closeButton.get())
            if (close->activeSelf() != state->closable) close->setActive(state->closable);
    }

    void finishVideo() {
        cardState->finished = true;
        // Copied because taking the card down resets cardAd. The reward depends on the ad's entry
        // and not on the card, so one already earned still arrives after the card closes.
        const std::uint64_t id = cardAd;
        const AdReward reward{settings.rewardType, settings.rewardAmount};
        later(0, [this, id, reward] {
            if (Ad* a = find(id); a && a->rewarded)
                if (auto cb = a->rewarded->userEarnedReward) cb(reward);
        });
    }

    void closeCard(std::uint64_t id) {
        if (cardAd != id) return;
        // This destroys the button whose handler may be calling, so the code after it uses only
        // the Core and its own copy of the id.
        takeDownCard();
        if (Ad* a = find(id)) a->state = AdState::Done;
        later(0, [this, id] {
            if (Ad* a = find(id); a && notifications(*a))
                if (auto cb = notifications(*a)->closed) cb();
        });
    }

    // Leaves the ad's state to the caller: closeCard() marks it Done, remove() erases it.
    void takeDownCard() {
        if (SceneObject* c = card.get()) engine.destroyImmediate(*c);
        card.reset();
        cardState.reset();
        countdown.reset();
        progress.reset();
        closeButton.reset();
        cardAd = 0;
        engine.setPaused(false);
    }

    void pass() {
        // The card comes first so that a reward it queues goes out in the same pass: deliver()
        // reads nextSeq only when it starts.
        updateCard();
        deliver();
    }
};

// ---- the ad objects ------------------------------------------------------------------------

namespace {

using CoreRef = std::weak_ptr<HouseAds::Core>;

// Calls `fn` on the back-end if it still exists.
template <class F>
void withCore(const CoreRef& ref, F&& fn) {
    // An ad object may outlive the back-end; its calls then do nothing and its queries answer
    // false. The lock also keeps the Core alive until `fn` returns.
    if (auto core = ref.lock()) fn(*core);
}

// What every house ad object does the same way: it names its entry in the
// back-end, loads it, and removes it when destroyed or dropped.
template <class Interface>
class HouseAdObject : public Interface {
public:
    HouseAdObject(CoreRef core, std::uint64_t id) : core_(std::move(core)), id_(id) {}
    // Harmless after an explicit destroy(), because the id is no longer found. It is qualified
    // since virtual dispatch in a destructor stops at this class anyway.
    ~HouseAdObject() override { HouseAdObject::destroy(); }
    void loadAd() override {
        withCore(core_, [&](HouseAds::Core& c) { c.load(id_); });
    }
    void destroy() override {
        withCore(core_, [&](HouseAds::Core& c) { c.remove(id_); });
    }

protected:
    bool loadedNow() const {
        bool loaded = false;
        withCore(core_, [&](HouseAds::Core& c) {
            if (auto* ad = c.find(id_)) loaded = ad->state == AdState::Loaded;
        });
        return loaded;
    }

    CoreRef core_;
    std::uint64_t id_;
};

class HouseBanner final : public HouseAdObject<BannerView> {
public:
    using HouseAdObject::HouseAdObject;
    void show() override {
        withCore(core_, [&](HouseAds::Core& c) { c.setBannerHidden(id_, false); });
    }
    void hide() override {
        withCore(core_, [&](HouseAds::Core& c) { c.setBannerHidden(id_, true); });
    }
    bool visible() const override {
        bool shown = false;
        withCore(core_, [&](HouseAds::Core& c) {
            // False until the strip has been built, even after show().
            if (auto* ad = c.find(id_)) shown = ad->view && ad->view->activeSelf();
        });
        return shown;
    }
};

class HouseInterstitial final : public HouseAdObject<InterstitialAd> {
public:
    using HouseAdObject::HouseAdObject;
    bool isLoaded() const override { return loadedNow(); }
    void show() override {
        withCore(core_, [&](HouseAds::Core& c) {
            // InterstitialAd has no callback for a failed show, so the reason ends here.
            std::string why;
            c.showFullScreen(id_, why);
        });
    }
};

class HouseRewarded final : public HouseAdObject<RewardedAd> {
public:
    using HouseAdObject::HouseAdObject;
    bool isLoaded() const override { return loadedNow(); }
    void show() override {
        withCore(core_, [&](HouseAds::Core& c) {
            std::string why;
            if (c.showFullScreen(id_, why)) return;
            const std::uint64_t id = id_;
            // Captures the id and not `this`, as the ad object may be gone when it fires. The
            // reference to the Core holds because this entry sits in that Core's own queue.
            c.later(0, [&c, id, why] {
                if (auto* ad = c.find(id); ad && ad->rewarded)
                    if (auto cb = ad->rewarded->failedToShow) cb(AdError{why});
            });
        });
    }
};

}  // namespace

// ---- the back-end -----------------------------------------------------------------------------

HouseAds::HouseAds(Engine& engine, std::uint64_t seed, HouseAdsSettings settings)
    : core_(std::make_shared<Core>(engine, seed, std::move(settings))) {
    engine.addSystem(this);
}

HouseAds::~HouseAds() {
    core_->engine.removeSystem(this);
    // The card and the strips are engine objects kept across scene loads, so they are destroyed by
    // hand. The Core refers to the engine, which must therefore outlive this object.
    if (SceneObject* c = core_->card.get()) core_->engine.destroyImmediate(*c);
    for (auto& [id, ad] : core_->ads)
        if (SceneObject* v = ad.view.get()) core_->engine.destroyImmediate(*v);
    if (core_->card) core_->engine.setPaused(false);
}

void HouseAds::setDecorator(HouseAdDecorator decorator) { core_->decorator = std::move(decorator); }
// Hands out the live settings: a changed videoSeconds affects a card already up, while a changed
// loadSeconds affects only later loads.
HouseAdsSettings& HouseAds::settings() { return core_->settings; }

// Reports ready after initSeconds, even when offline. Loading does not wait for it: an ad may be
// loaded before `done` has run.
void HouseAds::initialize(std::function<void(const AdsInitStatus&)> done) {
    core_->later(core_->settings.initSeconds, [done] {
        if (done) done(AdsInitStatus{});
    });
}

// The ad-unit id, size and position are ignored: each strip gets the standard size in the top-left
// corner.
std::unique_ptr<BannerView> HouseAds::createBanner(const std::string&, AdSize, AdPosition) {
    const std::uint64_t id = core_->add(HouseAdKind::Banner);
    auto banner = std::make_unique<HouseBanner>(core_, id);
    // Set before the banner is handed out, so no load can finish without an owner to notify.
    core_->find(id)->banner = banner.get();
    return banner;
}

std::unique_ptr<InterstitialAd> HouseAds::createInterstitial(const std::string&) {
    const std::uint64_t id = core_->add(HouseAdKind::Interstitial);
    auto ad = std::make_unique<HouseInterstitial>(core_, id);
    core_->find(id)->interstitial = ad.get();
    return ad;
}

std::unique_ptr<RewardedAd> HouseAds::createRewarded(const std::string&) {
    const std::uint64_t id = core_->add(HouseAdKind::Rewarded);
    auto ad = std::make_unique<HouseRewarded>(core_, id);
    core_->find(id)->rewarded = ad.get();
    return ad;
}

// Both hooks run the same pass, so the countdown, close button and queued callbacks keep moving
// while a card holds the engine paused.
void HouseAds::afterFrame(Engine&) { core_->pass(); }
void HouseAds::whilePaused(Engine&) { core_->pass(); }

// Counts ads not yet destroyed, failed and closed ones included, whereas adsMade() does not go
// down.
int HouseAds::liveAds() const { return static_cast<int>(core_->ads.size()); }
int HouseAds::adsMade() const { return core_->made; }
bool HouseAds::fullScreenShowing() const { return static_cast<bool>(core_->card); }

}  // namespace platform
