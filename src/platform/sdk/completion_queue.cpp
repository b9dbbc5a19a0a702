#include "platform/sdk/completion_queue.h"

#include <utility>

namespace platform {

void CompletionQueue::post(std::weak_ptr<const void> guard, std::function<void()> completion) {
    pending_.push_back({std::move(guard), std::move(completion)});
}

void CompletionQueue::deliver() {
    std::vector<Pending> due;
    due.swap(pending_);
    for (Pending& p : due) {
        // Checked one by one: an earlier completion may release a later one's guard.
        if (!p.guard.expired()) p.completion();
    }
}

}  // namespace platform
