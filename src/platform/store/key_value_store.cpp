/*
 * Keeps the first failure's text, which doubles as the saving flag: an empty one would read as
 * still saving, so stopSaving substitutes words.
 */
#include "platform/store/key_value_store.h"

namespace platform {

void KeyValueStore::onStoppedSaving(std::function<void(const std::string& problem)> tell) {
    tell_ = std::move(tell);
    if (!saving() && tell_) tell_(problem_);
}

void KeyValueStore::stopSaving(std::string problem) const {
    if (!saving()) return;
    problem_ = problem.empty() ? std::string("a read or write of the profile failed") : std::move(problem);
    if (tell_) tell_(problem_);
}

}  // namespace platform
