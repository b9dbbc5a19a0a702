#pragma once
// The triggers' index: their shadows on the water (x-z rectangles). Pairs
// are the rectangles whose x ranges meet, found by sweeping along x; a query
// looks at the stretch of x it covers.
//
// A wide crowd is cut across z into bands, each swept along x on its own: on
// a sea that grows with the crowd, a stretch of x holds more triggers the
// wider the sea, and one sweep over all of them looked at ever more pairs per
// trigger. A band is at least as tall as the tallest shadow, so that few
// shadows reach past their own band.
//
// The bands lie where they lay in the last pass (their height a power of two,
// so that which band a shadow falls in is exact), and triggers move a little
// each pass: the order of the last pass, by band and then by low x edge, is
// nearly right, and an insertion sort puts it right in about one look per
// trigger. Bands cut afresh at every pass cost more than the sweep itself.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace platform {

class TriggerSweep {
public:
    struct Shadow {
        float loX = 0, hiX = 0, loZ = 0, hiZ = 0;
    };

    // A pass: every trigger placed, then finish(). Items are numbered below
    // items, so that the room for them is made here, once a pass: a test for
    // room in place() was a call in the middle of the sync's walk, and the
    // walk kept its values in memory round it.
    void begin(std::size_t items);
    // Inline: every trigger, every pass. meets is the item's own word for
    // forEachItem to hand back, so that a walk over the items need not look
    // each one up elsewhere. A listed item's entry takes its new shadow in
    // place: finish() then only drops those not placed and sorts.
    void place(std::uint32_t item, const Shadow& shadow, std::uint32_t meets = ~std::uint32_t{0}) {
        widest_ = std::max(widest_, shadow.hiX - shadow.loX);
        tallest_ = std::max(tallest_, shadow.hiZ - shadow.loZ);
        std::uint32_t& at = at_[item];
        if (at == kUnlisted) {  // joins at the end, as it would have after the others
            at = static_cast<std::uint32_t>(entries_.size());
            entries_.push_back({shadow, item, 0, meets, pass_});
            return;
        }
        Entry& e = entries_[at];
        e.shadow = shadow;
        e.meets = meets;
        e.pass = pass_;
    }
    void finish();

    // fn(a, b) once for every two items whose shadows overlap (touching counts).
    template <class F>
    void forEachOverlappingPair(F&& fn) const {
        const Entry* e = entries_.data();
        const std::size_t bands = bandStart_.size() - 1;
        for (std::size_t band = 0; band < bands; ++band) {
            const std::size_t end = bandStart_[band + 1];
            const float nextFloor = band + 1 < bands ? bandFloor_[band + 1] : std::numeric_limits<float>::infinity();
            for (std::size_t i = bandStart_[band]; i < end; ++i) {
                const Shadow& a = e[i].shadow;
                for (std::size_t j = i + 1; j < end; ++j) {
                    const Shadow& b = e[j].shadow;
                    if (b.loX > a.hiX) break;
                    if (b.loZ <= a.hiZ && a.loZ <= b.hiZ) fn(e[i].item, e[j].item);
                }
                // A pair across bands is found from the lower band only.
                if (!(a.hiZ >= nextFloor)) continue;
                for (std::size_t up = band + 1; up < bands && a.hiZ >= bandFloor_[up]; ++up) {
                    const Entry* upEnd = e + bandStart_[up + 1];
                    for (const Entry* o = firstFrom(e + bandStart_[up], upEnd, a.loX - widest_); o < upEnd; ++o) {
                        const Shadow& b = o->shadow;
                        if (b.loX > a.hiX) break;
                        if (b.hiX >= a.loX && b.loZ <= a.hiZ) fn(e[i].item, o->item);
                    }
                }
            }
        }
    }
    // fn(item) for every item whose shadow overlaps the rectangle.
    template <class F>
    void forEachOverlapping(const Shadow& r, F&& fn) const {
        const Entry* e = entries_.data();
        const std::size_t bands = bandStart_.size() - 1;
        for (std::size_t band = 0; band < bands; ++band) {
            // A band below one that r reaches may hold a shadow reaching up into r:
            // no taller than the band itself, give or take a rounding.
            if (bands > 1 && (bandFloor_[band] > r.hiZ || bandFloor_[band] + 3 * height_ < r.loZ)) continue;
            const Entry* end = e + bandStart_[band + 1];
            // In order of low edge: none before r.loX - widest can reach r.
            for (const Entry* o = firstFrom(e + bandStart_[band], end, r.loX - widest_); o < end; ++o) {
                const Shadow& s = o->shadow;
                if (s.loX > r.hiX) break;
                if (s.hiX >= r.loX && s.loZ <= r.hiZ && r.loZ <= s.hiZ) fn(o->item);
            }
        }
    }
    // fn(item) for every item placed in this pass.
    template <class F>
    void forEachItem(F&& fn) const {
        for (const Entry& e : entries_) fn(e.item);
    }
    // fn(item, meets) likewise, with the word it was placed with.
    template <class F>
    void forEachItemWithMeets(F&& fn) const {
        for (const Entry& e : entries_) fn(e.item, e.meets);
    }

private:
    struct Entry {
        Shadow shadow;
        std::uint32_t item = 0;
        std::int32_t band = 0;  // the band its low z edge falls in
        std::uint32_t meets = 0;
        std::uint32_t pass = 0;  // the pass that last placed it
    };
    static constexpr std::uint32_t kUnlisted = ~std::uint32_t{0};
    // Band numbers this far from zero would round in a float: one band instead.
    static constexpr std::int32_t kFarthestBand = 1 << 22;
    template <bool Banded>
    void refresh();
    bool chooseBandHeight();
    float heightFor(float wanted) const;
    void findBands();
    // Exact, as the height is a power of two; held well inside what an int
    // holds, far beyond kFarthestBand.
    std::int32_t bandOf(float z) const {
        const float scaled = std::clamp(z * perHeight_, -0x1p30f, 0x1p30f);
        const auto band = static_cast<std::int32_t>(scaled);  // towards zero; floor is a call without SSE4.1
        return band - (static_cast<float>(band) > scaled);
    }
    static bool before(const Entry& a, const Entry& b) {
        if (a.band != b.band) return a.band < b.band;
        const float x = a.shadow.loX, y = b.shadow.loX;
        return x < y || (x == y && a.item < b.item);
    }
    // The first of entries in order of low x edge whose low edge is x or more.
    static const Entry* firstFrom(const Entry* begin, const Entry* end, float x) {
        return std::lower_bound(begin, end, x, [](const Entry& e, float v) { return e.shadow.loX < v; });
    }
    // Sets where each item's entry is, after a sort.
    void relist();
    std::vector<std::uint32_t> at_;  // by item: where its entry is in entries_, or kUnlisted
    // By band, then by low x edge, then by item, as of the last finish();
    // those that joined since follow.
    std::vector<Entry> entries_;
    // Where each band starts in entries_, lowest z first, and the lowest low
    // z edge it takes; one band (bandStart_ = {0, n}) for all when height_ is 0.
    std::vector<std::size_t> bandStart_{0, 0};
    std::vector<float> bandFloor_{0};
    float height_ = 0;
    float perHeight_ = 0;
    std::uint32_t pass_ = 0;
    float widest_ = 0;
    float tallest_ = 0;
};

}  // namespace platform
