#pragma once
// Counts the frames of a match in which two afloat hulls overlap, or a hull
// lies inside an island, deeper than kDeepShare of the smaller shape's size
// (a hull sphere's radius, or an island's). The physics world measures what
// overlap is left after its pushes of every fixed step; the deepest of a
// frame's steps decides the frame.
#include <cstdint>

#include "platform/core/engine.h"

namespace game {

class OverlapWatch final : public platform::EngineSystem {
public:
    static constexpr float kDeepShare = 0.02f;

    explicit OverlapWatch(platform::Engine& engine);
    ~OverlapWatch() override;
    OverlapWatch(const OverlapWatch&) = delete;
    OverlapWatch& operator=(const OverlapWatch&) = delete;

    void afterFrame(platform::Engine& engine) override;

    // Frames with an overlap since the watch began, and the deepest seen.
    long long frames() const { return frames_; }
    float deepest() const { return deepest_; }

private:
    platform::Engine& engine_;
    long long frames_ = 0;
    float deepest_ = 0;
};

}  // namespace game
