#pragma once
// The state of a running game as one 64-bit number: what the engine holds
// (time, random generator, every object of the kept and the loaded scene with
// its transform) and what the match behaviours hold (hit points, speeds and
// timers of every ship, every shell and mine in flight, the zone, the match's
// counts), all as exact bits in a fixed order. Two runs that print the same
// hash after the same frames played the same match; a build whose arithmetic
// differs in one bit anywhere prints another.
#include <cstdint>
#include <vector>

#include "platform/core/engine.h"

namespace game {

std::uint64_t simulationStateHash(platform::Engine& engine);

// The hash after every fixed step, kept in order. Joins the engine's systems
// last, so it sees each step once the others (physics contacts) are done.
class StateHashTrail final : public platform::EngineSystem {
public:
    explicit StateHashTrail(platform::Engine& engine);
    ~StateHashTrail() override;
    StateHashTrail(const StateHashTrail&) = delete;
    StateHashTrail& operator=(const StateHashTrail&) = delete;

    void afterFixedStep(platform::Engine& engine) override { hashes_.push_back(simulationStateHash(engine)); }
    const std::vector<std::uint64_t>& hashes() const { return hashes_; }

private:
    platform::Engine& engine_;
    std::vector<std::uint64_t> hashes_;
};

}  // namespace game
