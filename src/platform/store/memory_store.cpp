/*
 * Keeps values in a map and imitates a failing disk on demand. Reads and writes of a single key
 * first ask admitRead or admitWrite, which on refusal call stopSaving. Inside a group a refusal
 * also sets groupFailed_, and the outermost writeGroup then puts back the map it copied at the
 * start.
 */
#include "platform/store/memory_store.h"

#include <algorithm>

namespace platform {

// With a count of 2, two writes land and the third fails; the counter then stays at 0, so later
// ones fail too. A count of zero or more does not clear an earlier failure.
void MemoryStore::failWritesAfter(int count) {
    writesLeft_ = count;
    if (count < 0) resumeSaving();
}

bool MemoryStore::admitRead() const {
    if (!failReads_) return true;
    if (groupDepth_ > 0) groupFailed_ = true;
    stopSaving("a read failed (simulated)");
    return false;
}

bool MemoryStore::admitWrite() {
    if (writesLeft_ == 0) {
        groupFailed_ = groupDepth_ > 0;
        stopSaving("a write failed (simulated)");
        return false;
    }
    if (writesLeft_ > 0) --writesLeft_;
    return true;
}

int MemoryStore::getInt(std::string_view key) const {
    if (!admitRead()) return 0;
    const auto it = values_.find(key);
    if (it == values_.end()) return 0;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : 0;
}

void MemoryStore::setInt(std::string_view key, int value) {
    if (!admitWrite()) return;
    values_.insert_or_assign(std::string(key), value);
}

std::string MemoryStore::getText(std::string_view key) const {
    if (!admitRead()) return {};
    const auto it = values_.find(key);
    if (it == values_.end()) return {};
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string();
}

void MemoryStore::setText(std::string_view key, std::string_view value) {
    if (!admitWrite()) return;
    values_.insert_or_assign(std::string(key), std::string(value));
}

std::optional<int> MemoryStore::addInt(std::string_view key, int delta, int low, int high) {
    if (!admitRead()) return std::nullopt;
    const auto it = values_.find(key);
    const int* held = it == values_.end() ? nullptr : std::get_if<int>(&it->second);
    // Worked in long long so the sum cannot overflow before it is clamped: 10 held, delta 5 and
    // high 12 give 15, then 12. `low` must not exceed `high`, which std::clamp requires.
    const long long base = std::clamp<long long>(held ? *held : 0, low, high);
    const int sum = static_cast<int>(std::clamp<long long>(base + delta, low, high));
    if (!admitWrite()) return std::nullopt;
    values_.insert_or_assign(std::string(key), sum);
    return sum;
}

std::vector<KeyValueStore::Entry> entriesOf(const StoredValues& values) {
    std::vector<KeyValueStore::Entry> result;
    result.reserve(values.size());
    for (const auto& [key, value] : values) {
        KeyValueStore::Entry entry{key, false, 0, {}};
        if (const int* number = std::get_if<int>(&value)) {
            entry.intValue = *number;
        } else {
            entry.isText = true;
            entry.textValue = std::get<std::string>(value);
        }
        result.push_back(std::move(entry));
    }
    return result;
}

std::vector<KeyValueStore::Entry> MemoryStore::entries() const { return entriesOf(values_); }

bool MemoryStore::writeGroup(const std::function<void()>& writes) {
    // An inner group takes no copy of its own, so its failure undoes the outer group's writes too.
    if (groupDepth_ > 0) {
        writes();
        return !groupFailed_;
    }
    auto before = values_;
    groupDepth_ = 1;
    groupFailed_ = false;
    writes();
    groupDepth_ = 0;
    if (!groupFailed_) return true;
    values_ = std::move(before);
    groupFailed_ = false;
    return false;
}

}  // namespace platform
