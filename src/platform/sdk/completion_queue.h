#pragma once
// Completions of asynchronous service calls, handed to the game on the frame
// thread: a back-end posts each one with a guard, and the queue runs it in
// the engine's frame pass, unless the guard is gone by then. A completion
// posted while others are being run waits for the next frame.
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/engine.h"

namespace platform {

class CompletionQueue final : public EngineSystem {
public:
    // Whoever made the call owns the guard; once it is released the
    // completion is dropped unrun.
    void post(std::weak_ptr<const void> guard, std::function<void()> completion);
    // Runs what was posted before this call, in posting order.
    void deliver();
    std::size_t pending() const { return pending_.size(); }

    void afterFrame(Engine&) override { deliver(); }

private:
    struct Pending {
        std::weak_ptr<const void> guard;
        std::function<void()> completion;
    };
    std::vector<Pending> pending_;
};

}  // namespace platform
