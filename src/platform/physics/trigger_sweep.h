#pragma once
// The triggers' index: their shadows on the water (x-z rectangles), kept in
// order of their low x edge. Triggers move a little each pass, so the order of
// the last pass is nearly right and an insertion sort puts it right in about
// one look per trigger. Pairs are the rectangles whose x ranges meet, found
// by sweeping along x; a query looks at the stretch of x it covers.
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
        if (!listed_[item]) {
            listed_[item] = 1;
            joining_.push_back(item);
        }
    }
    void finish();

    // fn(a, b) once for every two items whose shadows overlap (touching counts).
    template <class F>
    void forEachOverlappingPair(F&& fn) const {
        const std::size_t n = sorted_.size();
        for (std::size_t i = 0; i < n; ++i) {
            const Shadow& a = sorted_[i];
            for (std::size_t j = i + 1; j < n; ++j) {
                const Shadow& b = sorted_[j];
                if (b.loX > a.hiX) break;
                if (b.loZ <= a.hiZ && a.loZ <= b.hiZ) fn(order_[i], order_[j]);
            }
        }
    }
    // fn(item) for every item whose shadow overlaps the rectangle.
    template <class F>
    void forEachOverlapping(const Shadow& r, F&& fn) const {
        // Sorted by low edge: none before r.loX - widest can reach r.
        const float from = r.loX - widest_;
        const auto first =
            std::lower_bound(sorted_.begin(), sorted_.end(), from, [](const Shadow& s, float x) { return s.loX < x; });
        for (std::size_t i = static_cast<std::size_t>(first - sorted_.begin()); i < sorted_.size(); ++i) {
            const Shadow& s = sorted_[i];
            if (s.loX > r.hiX) break;
            if (s.hiX >= r.loX && s.loZ <= r.hiZ && r.loZ <= s.hiZ) fn(order_[i]);
        }
    }
    const std::vector<std::uint32_t>& items() const { return order_; }

private:
    void grow(std::uint32_t item);
    std::vector<Shadow> shadows_;        // by item
    std::vector<std::uint32_t> placed_;  // by item: the pass that last placed it
    std::vector<std::uint8_t> listed_;   // by item: in order_
    std::vector<std::uint32_t> order_;   // by low x edge
    std::vector<Shadow> sorted_;         // the shadows in that order, read in a row by the sweep
    std::vector<std::uint32_t> joining_;
    std::uint32_t pass_ = 0;
    float widest_ = 0;
};

}  // namespace platform
