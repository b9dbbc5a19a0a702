#include "platform/store/memory_store.h"

namespace platform {

int MemoryStore::getInt(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return 0;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : 0;
}

bool MemoryStore::admitWrite() {
    if (writesLeft_ == 0) {
        groupFailed_ = groupDepth_ > 0;
        return false;
    }
    if (writesLeft_ > 0) --writesLeft_;
    return true;
}

void MemoryStore::setInt(std::string_view key, int value) {
    if (!admitWrite()) return;
    values_.insert_or_assign(std::string(key), value);
}

std::string MemoryStore::getText(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return {};
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string();
}

void MemoryStore::setText(std::string_view key, std::string_view value) {
    if (!admitWrite()) return;
    values_.insert_or_assign(std::string(key), std::string(value));
}

std::vector<KeyValueStore::Entry> MemoryStore::entries() const {
    std::vector<Entry> result;
    result.reserve(values_.size());
    for (const auto& [key, value] : values_) {
        Entry entry{key, false, 0, {}};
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

bool MemoryStore::writeGroup(const std::function<void()>& writes) {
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
