#pragma once
// The triggers' index: their shadows on the water (x-z rectangles), kept in
// order of their low x edge. Triggers move a little each pass, so the order of
// the last pass is nearly right and an insertion sort puts it right in about
// one look per trigger. Pairs are the rectangles whose x ranges meet, found
// by sweeping along x; a query looks at the stretch of x it covers.
//
// A wide crowd is cut across z into bands for the pair sweep, each swept
// along x on its own: on a sea that grows with the crowd, a stretch of x
// holds more triggers the wider the sea, and one sweep over all of them
// looked at ever more pairs per trigger. A band is at least as tall as the
// tallest shadow, so that few shadows reach past their own band.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace platform {

class TriggerSweep {
public:
    struct Shadow {
        float loX = 0, hiX = 0, loZ = 0, hiZ = 0;
    };

    // A pass: every trigger placed, then finish().
    void begin();
    // Inline: every trigger, every pass.
    void place(std::uint32_t item, const Shadow& shadow) {
        if (item >= shadows_.size()) grow(item);
        shadows_[item] = shadow;
        placed_[item] = pass_;
        widest_ = std::max(widest_, shadow.hiX - shadow.loX);
        tallest_ = std::max(tallest_, shadow.hiZ - shadow.loZ);
        if (!listed_[item]) {
            listed_[item] = 1;
            joining_.push_back(item);
        }
    }
    void finish();

    // fn(a, b) once for every two items whose shadows overlap (touching counts).
    template <class F>
    void forEachOverlappingPair(F&& fn) const {
        const bool banded = bandStart_.size() > 2;
        const Shadow* s = banded ? banded_.data() : sorted_.data();
        const std::uint32_t* item = banded ? bandedItems_.data() : order_.data();
        const std::size_t bands = bandStart_.size() - 1;
        for (std::size_t band = 0; band < bands; ++band) {
            const std::size_t end = bandStart_[band + 1];
            for (std::size_t i = bandStart_[band]; i < end; ++i) {
                const Shadow& a = s[i];
                for (std::size_t j = i + 1; j < end; ++j) {
                    const Shadow& b = s[j];
                    if (b.loX > a.hiX) break;
                    if (b.loZ <= a.hiZ && a.loZ <= b.hiZ) fn(item[i], item[j]);
                }
                // A pair across bands is found from the lower band only.
                for (std::size_t up = band + 1; up < bands && a.hiZ >= bandFloor_[up]; ++up) {
                    const std::size_t upEnd = bandStart_[up + 1];
                    const Shadow* from = firstFrom(s + bandStart_[up], s + upEnd, a.loX - widest_);
                    for (auto j = static_cast<std::size_t>(from - s); j < upEnd; ++j) {
                        const Shadow& b = s[j];
                        if (b.loX > a.hiX) break;
                        if (b.hiX >= a.loX && b.loZ <= a.hiZ) fn(item[i], item[j]);
                    }
                }
            }
        }
    }
    // fn(item) for every item whose shadow overlaps the rectangle.
    template <class F>
    void forEachOverlapping(const Shadow& r, F&& fn) const {
        // Sorted by low edge: none before r.loX - widest can reach r.
        const Shadow* first = firstFrom(sorted_.data(), sorted_.data() + sorted_.size(), r.loX - widest_);
        for (std::size_t i = static_cast<std::size_t>(first - sorted_.data()); i < sorted_.size(); ++i) {
            const Shadow& s = sorted_[i];
            if (s.loX > r.hiX) break;
            if (s.hiX >= r.loX && s.loZ <= r.hiZ && r.loZ <= s.hiZ) fn(order_[i]);
        }
    }
    const std::vector<std::uint32_t>& items() const { return order_; }

private:
    void grow(std::uint32_t item);
    void cutIntoBands();
    // The first of shadows in order of low x edge whose low edge is x or more.
    static const Shadow* firstFrom(const Shadow* begin, const Shadow* end, float x) {
        return std::lower_bound(begin, end, x, [](const Shadow& s, float v) { return s.loX < v; });
    }
    std::vector<Shadow> shadows_;        // by item
    std::vector<std::uint32_t> placed_;  // by item: the pass that last placed it
    std::vector<std::uint8_t> listed_;   // by item: in order_
    std::vector<std::uint32_t> order_;   // by low x edge
    std::vector<Shadow> sorted_;         // the shadows in that order, read in a row by the sweep
    std::vector<std::uint32_t> joining_;
    // The pair sweep's bands, lowest z first, each in the order above; one
    // band (bandStart_ = {0, n}) sweeps sorted_ itself.
    std::vector<std::size_t> bandStart_{0, 0};
    std::vector<float> bandFloor_{0};  // by band: the lowest low z edge it takes
    std::vector<Shadow> banded_;
    std::vector<std::uint32_t> bandedItems_;
    std::vector<std::uint32_t> bandOf_;  // by place in sorted_, while cutting
    std::vector<std::size_t> bandFill_;  // by band, while cutting
    std::uint32_t pass_ = 0;
    float widest_ = 0;
    float tallest_ = 0;
};

}  // namespace platform
