#pragma once
// The player's persistent key-value store: integers and texts by exact key.
// A missing integer reads 0 and a missing text reads empty. Every write is
// durable before the call returns, so a crash loses nothing already written.
// A key holds one value: writing either type replaces what the key held, and
// reading it as the other type gives 0 or empty, as if it were missing.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class KeyValueStore {
public:
    struct Entry {
        std::string key;
        bool isText = false;
        long long intValue = 0;
        std::string textValue;
    };

    virtual ~KeyValueStore() = default;
    virtual int getInt(std::string_view key) const = 0;
    virtual void setInt(std::string_view key, int value) = 0;
    virtual std::string getText(std::string_view key) const = 0;
    virtual void setText(std::string_view key, std::string_view value) = 0;
    // Every key in key order, for support dumps.
    virtual std::vector<Entry> entries() const = 0;
    // Runs `writes` as one group: the writes made inside it land together or
    // not at all, even if the process dies half-way through. Reads inside the
    // group see its own writes. A group begun inside another joins it.
    // Returns false when the group did not land; then none of it is kept.
    virtual bool writeGroup(const std::function<void()>& writes) = 0;
};

}  // namespace platform
