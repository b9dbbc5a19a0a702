#pragma once
// A place that keeps texts by name and nothing else, such as a browser's
// local storage: each write replaces one whole text in one step, so what is
// read back is always a text that was written whole, never part of one.
// Stores and outboxes that keep all they hold as one text build on it; the
// browser gives one form, tests a fake that can fail or be damaged.
#include <string>
#include <string_view>

namespace platform {

struct StoredText {
    enum class State {
        Missing,   // nothing under that name
        Found,     // `text` holds it
        TooLarge,  // something is there, longer than the reader allowed; not read
        Failed,    // the storage could not be read (`problem` says why)
    };
    State state = State::Missing;
    std::string text;
    std::size_t size = 0;  // length of what is there, for Found and TooLarge
    std::string problem;
};

class NamedTextStorage {
public:
    virtual ~NamedTextStorage() = default;
    // What is kept under `name`; anything longer than `maxBytes` is not read.
    virtual StoredText read(std::string_view name, std::size_t maxBytes) const = 0;
    // Replaces the text under `name` in one step. False, with `problem`
    // saying why (the storage is full, or cannot be used), when it did not
    // land; then the text kept before is still there, unchanged.
    virtual bool write(std::string_view name, std::string_view text, std::string& problem) = 0;
    // Copies what is kept under `from` to `to`, exactly as it is kept, however
    // large and whatever it holds, never through a reader's idea of the text.
    // False, with `problem`, when the copy did not land.
    virtual bool copy(std::string_view from, std::string_view to, std::string& problem) = 0;
    // Takes away what is kept under `name`, if anything.
    virtual void remove(std::string_view name) = 0;
    // True when something is kept under `name` (or when that cannot be told).
    virtual bool taken(std::string_view name) const = 0;
    // Where `name` is kept, in words that follow a noun: "in this browser's
    // storage under \"name\"".
    virtual std::string place(std::string_view name) const = 0;
};

// The name a damaged text is set aside under: "<name>.damaged-YYYYMMDD-HHMMSS"
// in local time, then "-2", "-3" … while that name is taken.
std::string setAsideTextName(const NamedTextStorage& storage, std::string_view name, long long secondsSinceEpoch);

}  // namespace platform
