#pragma once
// A key-value store that lives in memory only: for tests, and for a run whose
// profile file could not be opened. Same semantics as the SQLite store.
#include <functional>
#include <map>
#include <string>
#include <variant>

#include "platform/store/key_value_store.h"

namespace platform {

// Values held in memory by key; std::less<> lets string_view keys look up
// without building a string.
using StoredValues = std::map<std::string, std::variant<int, std::string>, std::less<>>;
// The values as the store's entries, in key order.
std::vector<KeyValueStore::Entry> entriesOf(const StoredValues& values);

class MemoryStore final : public KeyValueStore {
public:
    int getInt(std::string_view key) const override;
    void setInt(std::string_view key, int value) override;
    std::string getText(std::string_view key) const override;
    void setText(std::string_view key, std::string_view value) override;
    std::vector<Entry> entries() const override;
    bool writeGroup(const std::function<void()>& writes) override;
    std::optional<int> addInt(std::string_view key, int delta, int low = INT_MIN, int high = INT_MAX) override;

    // For tests: the next `count` writes land, every one after them fails, as
    // if the process had died there; the store stops saving at the first
    // that fails. A group that meets a failed write is rolled back. A
    // negative count lets every write land again and the store save again.
    void failWritesAfter(int count);
    // For tests: while on, every read fails as a locked file's would, giving
    // 0 or empty and stopping the store's saving.
    void failReads(bool on) { failReads_ = on; }

private:
    bool admitWrite();
    bool admitRead() const;

    int writesLeft_ = -1;
    bool failReads_ = false;
    int groupDepth_ = 0;
    mutable bool groupFailed_ = false;
    StoredValues values_;
};

}  // namespace platform
