#pragma once
// The player's persistent key-value store: integers and texts by exact key.
// A missing integer reads 0 and a missing text reads empty. Every write is
// durable before the call returns, so a crash loses nothing already written.
// A key holds one value: writing either type replaces what the key held, and
// reading it as the other type gives 0 or empty, as if it were missing.
//
// Errors. A read or write that fails (a lock held by another program, a full
// disk, a read-only file) never throws and never hands back a made-up value
// silently: the store stops saving for the rest of the session and says so
// once, through the callback given to onStoppedSaving and through saving()
// and problem(). From then on it never touches the file again, so nothing is
// ever written on the strength of a failed read and no later call waits on
// a lock. Reads and writes still work on what the session holds in memory,
// so the game plays on; they are simply no longer saved.
// Game code therefore stays simple: read, decide, write; where a decision
// must not rest on a failed read (a first start, a purchase), check saving()
// after the read, or do it inside writeGroup, whose reads are fresh.
#include <climits>
#include <functional>
#include <optional>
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
    // group see its own writes and what other programs had saved before it
    // began; no other program can write in between. A group begun inside
    // another joins it. Returns false when the group did not land on disk;
    // then none of it is saved (the session's memory keeps it, see above).
    virtual bool writeGroup(const std::function<void()>& writes) = 0;
    // Adds `delta` to the integer at `key` (a missing or text key counts as
    // 0), keeping the result within [low, high]; a stored value already
    // outside them is brought inside first. One step that no other program
    // can split, so two games counting on one profile lose no count.
    // Returns the new value, or nothing when the store is not saving.
    virtual std::optional<int> addInt(std::string_view key, int delta, int low = INT_MIN, int high = INT_MAX) = 0;

    // True until a read or write has failed.
    bool saving() const { return problem_.empty(); }
    // What failed first, in plain words; empty while saving.
    const std::string& problem() const { return problem_; }
    // Called once, with problem(), when the store stops saving; at once if
    // it already has.
    void onStoppedSaving(std::function<void(const std::string& problem)> tell);

protected:
    // Records the first failure and tells about it; later ones are ignored.
    void stopSaving(std::string problem) const;
    // For test back-ends that simulate failures and then recover.
    void resumeSaving() const { problem_.clear(); }

private:
    mutable std::string problem_;
    std::function<void(const std::string&)> tell_;
};

}  // namespace platform
