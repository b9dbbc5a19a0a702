#pragma once
// The player's profile kept whole as one sealed text (sealed_text.h) under one
// name of a NamedTextStorage, such as a browser's local storage.
//
// Does: hold every key in memory; write the whole profile as one text, in one
// storage write, for each lone write and for each group (the outermost one),
// so a tab or process killed at any moment leaves the profile as it was
// before the write or after it, never a mix; write nothing when nothing
// changed; look at the stored text again at the start of every group and, no
// more often than recheckInterval, before a read, so a change saved by
// another copy of the game sharing the storage (a second tab) is seen; refuse
// to grow past the size it would read back. The error rules are those of
// KeyValueStore: after the first failure (a full storage, one that cannot be
// used, a stored text changed into something unreadable) it stops saving,
// says so once and never writes again; the session plays on in memory.
// Does not: lock out another copy of the game between its look and its write;
// a browser offers no such lock, so two tabs writing in the same instant may
// lose the one write of the other.
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "platform/store/key_value_store.h"
#include "platform/store/memory_store.h"
#include "platform/store/named_text_storage.h"
#include "platform/store/sealed_text.h"

namespace platform {

class SealedTextStore final : public KeyValueStore {
public:
    // Longest profile text read or written. A real profile is a few
    // kilobytes; this leaves room for any nickname and for years of keys,
    // and keeps well inside what a browser grants a site.
    static constexpr std::size_t kMaxBytes = 256 * 1024;
    // What a stored profile text says it is.
    static constexpr SealedKind kKind{"key-value-profile", "a profile", 1};

    enum class Status {
        Opened,   // a sound stored profile
        Created,  // nothing was stored; a fresh, empty profile
        Damaged,  // something is stored that is not a sound profile; left as it is
        Failed,   // the storage could not be read; left as it is
    };
    struct OpenResult {
        Status status = Status::Failed;
        std::unique_ptr<SealedTextStore> store;  // set for Opened and Created
        std::string problem;                     // otherwise why not, in plain words
    };
    static OpenResult open(NamedTextStorage& storage, std::string name, std::size_t maxBytes = kMaxBytes);

    int getInt(std::string_view key) const override;
    void setInt(std::string_view key, int value) override;
    std::string getText(std::string_view key) const override;
    void setText(std::string_view key, std::string_view value) override;
    std::vector<Entry> entries() const override;
    bool writeGroup(const std::function<void()>& writes) override;
    std::optional<int> addInt(std::string_view key, int delta, int low = INT_MIN, int high = INT_MAX) override;

    // How long a read may trust the memory copy before looking at the stored
    // text again. Zero looks on every read.
    void setRecheckInterval(std::chrono::milliseconds interval) { recheckInterval_ = interval; }

    using Value = StoredValues::mapped_type;
    using Values = StoredValues;
    // The profile as its stored text, and back; `problem` names what is
    // wrong with a text that is not a sound profile.
    static std::string encode(const Values& values);
    static bool decode(std::string_view text, Values& values, std::string& problem);

private:
    SealedTextStore(NamedTextStorage& storage, std::string name, std::size_t maxBytes);
    void recheck(bool now) const;
    const Value* find(std::string_view key) const;
    void write(std::string_view key, Value value);
    bool commit();

    NamedTextStorage& storage_;
    std::string name_;
    std::size_t maxBytes_;
    mutable Values values_;
    // The text last read or written; a stored text equal to it is no news.
    mutable std::string lastText_;
    mutable std::chrono::steady_clock::time_point lastCheck_{};
    std::chrono::milliseconds recheckInterval_{250};
    int groupDepth_ = 0;
};

// Opening the stored profile for the game: a damaged one is copied, exactly as
// it is, to another name (setAsideTextName) and a fresh, empty profile takes
// its place; `notice` then says so in the words a desktop player gets. When
// it cannot be set aside, or the storage cannot be read at all, `store` is
// null, nothing is changed, and `error` says why.
struct StoredProfile {
    std::unique_ptr<SealedTextStore> store;
    std::string notice;
    std::string error;
    std::string setAsideName;  // where the damaged profile went, if it did
};
StoredProfile openOrRecoverStoredProfile(NamedTextStorage& storage, const std::string& name,
                                         std::chrono::system_clock::time_point now = std::chrono::system_clock::now(),
                                         std::size_t maxBytes = SealedTextStore::kMaxBytes);

}  // namespace platform
