/*
 * Keeps a profile's keys and values in memory and mirrors them to a named storage as one sealed
 * text. Opening decodes the stored text into values_; reads answer from there, and recheck takes
 * in the stored text again when it differs from lastText_. A lone write becomes a group of one:
 * writeGroup rechecks, runs the changes in memory, and commit encodes and stores the result. Both
 * recheck and commit skip work by comparing with lastText_, so it has to follow what the storage
 * was last seen to hold. Recovery copies a damaged text to another name before an empty profile
 * replaces it.
 */
#include "platform/store/sealed_text_store.h"

#include <algorithm>

#include "platform/store/damage_notice.h"
#include "platform/store/sealed_text.h"

namespace platform {
namespace {

std::string lineProblem(std::size_t line, const char* what) { return "line " + std::to_string(line) + " " + what; }

std::string tooLarge(std::size_t size) { return "it is larger than any profile (" + std::to_string(size) + " bytes)"; }

// Splits "a b c" at single spaces; false unless there are exactly three parts.
bool threeTokens(std::string_view line, std::string_view (&parts)[3]) {
    // Cuts at the first two spaces, so "i :coins 12" gives "i", ":coins" and "12". Two spaces in a
    // row give an empty part, which still counts here and is left for the caller to refuse.
    for (int i = 0; i < 2; ++i) {
        const std::size_t gap = line.find(' ');
        if (gap == std::string_view::npos) return false;
        parts[i] = line.substr(0, gap);
        line.remove_prefix(gap + 1);
    }
    parts[2] = line;
    // A space left in the last part means a fourth token, as in "i :coins 12 9".
    return line.find(' ') == std::string_view::npos;
}

}  // namespace

// ---- the text ----

std::string SealedTextStore::encode(const Values& values) {
    std::string body;
    // An entry is a type letter, the escaped key and the value, such as "i :coins 12" or "t :nick
    // :Ann%20B". Escaping turns spaces and line ends inside keys and texts into %XX, so decode can
    // split at the plain ones.
    for (const auto& [key, value] : values) {
        if (const int* number = std::get_if<int>(&value)) {
            body += "i " + escapeToken(key) + " " + std::to_string(*number) + "\n";
        } else {
            body += "t " + escapeToken(key) + " " + escapeToken(std::get<std::string>(value)) + "\n";
        }
    }
    return seal(SealedTextStore::kKind, body);
}

// Entries gather in a local map and reach `values` only after the last one has passed, so a failed
// decode leaves the caller's values as they were.
bool SealedTextStore::decode(std::string_view text, Values& values, std::string& problem) {
    Unsealed unsealed = unseal(SealedTextStore::kKind, text);
    if (!unsealed.problem.empty()) {
        problem = std::move(unsealed.problem);
        return false;
    }
    Values read;
    // A view into unsealed.body, which has to stay unchanged until the loop ends.
    std::string_view body = unsealed.body;
    // Line 1 is the tag; the entries start on line 2.
    for (std::size_t line = 2; !body.empty(); ++line) {
        const std::size_t end = body.find('\n');
        const std::string_view entry = body.substr(0, end);
        body.remove_prefix(end + 1);
        std::string_view parts[3];
        // Other type letters are refused here, so the else branch below can take "t" for granted.
        if (!threeTokens(entry, parts) || (parts[0] != "i" && parts[0] != "t")) {
            problem = lineProblem(line, "is not an entry of a profile");
            return false;
        }
        std::optional<std::string> key = unescapeToken(parts[1]);
        if (!key) {
            problem = lineProblem(line, "holds a key that is not written as a profile writes one");
            return false;
        }
        Value value;
        if (parts[0] == "i") {
            const std::optional<int> number = parseWholeNumber(parts[2]);
            if (!number) {
                problem = lineProblem(line, "holds a number that is not a whole number of 32 bits");
                return false;
            }
            value = *number;
        } else {
            std::optional<std::string> words = unescapeToken(parts[2]);
            if (!words) {
                problem = lineProblem(line, "holds a text that is not written as a profile writes one");
                return false;
            }
            value = std::move(*words);
        }
        // emplace does not overwrite; it reports false when the key is already there. A repeated
        // key is refused rather than letting either value win.
        if (!read.emplace(std::move(*key), std::move(value)).second) {
            problem = lineProblem(line, "holds a key already given on an earlier line");
            return false;
        }
    }
    values = std::move(read);
    return true;
}

// ---- opening ----

SealedTextStore::SealedTextStore(NamedTextStorage& storage, std::string name, std::size_t maxBytes)
    : storage_(storage), name_(std::move(name)), maxBytes_(maxBytes) {}

SealedTextStore::OpenResult SealedTextStore::open(NamedTextStorage& storage, std::string name, std::size_t maxBytes) {
    // The read needs `name` intact, so it comes before the move into the store below.
    const StoredText stored = storage.read(name, maxBytes);
    switch (stored.state) {
        case StoredText::State::Failed:
            return {Status::Failed, nullptr, stored.problem};
        case StoredText::State::TooLarge:
            // Too large counts as damaged, not failed, so openOrRecoverStoredProfile sets the text
            // aside and starts afresh.
            return {Status::Damaged, nullptr, tooLarge(stored.size)};
        case StoredText::State::Missing:
        case StoredText::State::Found:
            break;
    }
    std::unique_ptr<SealedTextStore> store(new SealedTextStore(storage, std::move(name), maxBytes));
    store->lastCheck_ = std::chrono::steady_clock::now();
    // lastText_ stays empty here, so the first commit finds a difference and writes, even when its
    // group changed no value.
    if (stored.state == StoredText::State::Missing) return {Status::Created, std::move(store), {}};
    std::string problem;
    if (!decode(stored.text, store->values_, problem)) return {Status::Damaged, nullptr, problem};
    store->lastText_ = stored.text;
    return {Status::Opened, std::move(store), {}};
}

StoredProfile openOrRecoverStoredProfile(NamedTextStorage& storage, const std::string& name,
                                         std::chrono::system_clock::time_point now, std::size_t maxBytes) {
    StoredProfile profile;
    const std::string place = storage.place(name);
    SealedTextStore::OpenResult opened = SealedTextStore::open(storage, name, maxBytes);
    // A failed read says nothing about the stored text, which may be sound, so nothing is
    // replaced; only Damaged leads to recovery.
    if (opened.status == SealedTextStore::Status::Failed) {
        profile.error = "cannot use the profile " + place + ": " + opened.problem;
        return profile;
    }
    if (opened.status == SealedTextStore::Status::Damaged) {
        const std::string reason = opened.problem;
        const long long seconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
        const std::string aside = setAsideTextName(storage, name, seconds);
        std::string problem;
        // The copy has to land first, because the write below overwrites the damaged text under
        // its own name.
        if (!storage.copy(name, aside, problem)) {
            profile.error = damagedProfileLeftAlone(place, reason, "could not be set aside (" + problem + ")");
            return profile;
        }
        // The fresh profile takes the damaged one's place in one write, so a
        // later start finds a sound profile, not the damage again.
        if (!storage.write(name, SealedTextStore::encode({}), problem)) {
            // The profile was not replaced, so the copy is dropped again; otherwise repeated
            // failing starts could pile up copies.
            storage.remove(aside);
            profile.error = damagedProfileLeftAlone(place, reason,
                                                    "its replacement could not be put in its place (" + problem + ")");
            return profile;
        }
        profile.setAsideName = aside;
        profile.notice = damagedProfileNotice(place, reason, "\"" + aside + "\"");
        // Opening again makes the store start from what the storage now holds, with lastText_ set
        // to match.
        opened = SealedTextStore::open(storage, name, maxBytes);
        if (!opened.store) {
            profile.error = "cannot use the profile " + place + ": " + opened.problem;
            return profile;
        }
    }
    profile.store = std::move(opened.store);
    return profile;
}

// ---- the store ----

void SealedTextStore::recheck(bool now) const {
    // Inside a group, values_ holds changes not yet stored, and taking in the stored text would
    // wipe them out. Once saving has stopped, the memory copy is the session's own and is likewise
    // left alone.
    if (!saving() || groupDepth_ > 0) return;
    const auto time = std::chrono::steady_clock::now();
    // With an interval of 250 ms, a read 100 ms after the last look uses memory and one at 250 ms
    // looks again.
    if (!now && time - lastCheck_ < recheckInterval_) return;
    lastCheck_ = time;
    const StoredText stored = storage_.read(name_, maxBytes_);
    switch (stored.state) {
        case StoredText::State::Failed:
            stopSaving("reading the stored profile failed: " + stored.problem);
            return;
        case StoredText::State::TooLarge:
            stopSaving("the stored profile was changed by something else into one that cannot be read (" +
                       tooLarge(stored.size) + ")");
            return;
        case StoredText::State::Missing:
            // Taken away from under the game (site data cleared in another
            // tab): the session's copy is written whole at the next write,
            // so nothing of this session is lost.
            lastText_.clear();
            return;
        case StoredText::State::Found:
            break;
    }
    if (stored.text == lastText_) return;
    Values fresh;
    std::string problem;
    if (!decode(stored.text, fresh, problem)) {
        stopSaving("the stored profile was changed by something else into one that cannot be read (" + problem + ")");
        return;
    }
    // The stored profile replaces values_ whole, without merging key by key, so pointers from an
    // earlier find no longer hold.
    values_ = std::move(fresh);
    lastText_ = stored.text;
}

// The pointer leads into values_ and may dangle after the next recheck that brings news, so
// callers copy the value out at once.
const SealedTextStore::Value* SealedTextStore::find(std::string_view key) const {
    recheck(false);
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

// A missing key and a key holding a text both read as 0; getText likewise gives an empty text for
// a number.
int SealedTextStore::getInt(std::string_view key) const {
    const Value* value = find(key);
    const int* number = value ? std::get_if<int>(value) : nullptr;
    return number ? *number : 0;
}

std::string SealedTextStore::getText(std::string_view key) const {
    const Value* value = find(key);
    const std::string* text = value ? std::get_if<std::string>(value) : nullptr;
    return text ? *text : std::string();
}

std::vector<KeyValueStore::Entry> SealedTextStore::entries() const {
    recheck(false);
    return entriesOf(values_);
}

void SealedTextStore::write(std::string_view key, Value value) {
    // Within a group only memory changes; the outermost writeGroup commits once its writes have
    // run.
    if (groupDepth_ > 0) {
        values_.insert_or_assign(std::string(key), std::move(value));
        return;
    }
    writeGroup([&] { values_.insert_or_assign(std::string(key), std::move(value)); });
}

void SealedTextStore::setInt(std::string_view key, int value) { write(key, value); }

void SealedTextStore::setText(std::string_view key, std::string_view value) { write(key, std::string(value)); }

std::optional<int> SealedTextStore::addInt(std::string_view key, int delta, int low, int high) {
    std::optional<int> sum;
    // The old value is looked up inside the group, after writeGroup's recheck, so the sum builds
    // on a number another copy has just saved.
    const bool landed = writeGroup([&] {
        const auto it = values_.find(key);
        const int* held = it == values_.end() ? nullptr : std::get_if<int>(&it->second);
        // long long keeps the sum from overflowing before it is clamped. With limits 0 to 12, a
        // held 5 plus 10 gives 15, cut to 12; a held 20 is first pulled to 12, so adding -3 gives
        // 9. `low` must not be above `high`, as std::clamp requires.
        const long long base = std::clamp<long long>(held ? *held : 0, low, high);
        sum = static_cast<int>(std::clamp<long long>(base + delta, low, high));
        values_.insert_or_assign(std::string(key), *sum);
    });
    // Inside an outer group this tells only that saving was still on; the storage write comes
    // later.
    return landed ? sum : std::nullopt;
}

bool SealedTextStore::writeGroup(const std::function<void()>& writes) {
    // A nested group joins the outer one: no recheck, no commit, and groupDepth_ stays at 1.
    if (groupDepth_ > 0) {
        writes();
        return saving();
    }
    // Another copy's saved changes come in first, so the group's reads and
    // its one write rest on the newest profile.
    recheck(true);
    groupDepth_ = 1;
    writes();
    groupDepth_ = 0;
    // Once saving has stopped, the changes still stand in values_ for this session, but the answer
    // is false.
    return saving() && commit();
}

bool SealedTextStore::commit() {
    std::string text = encode(values_);
    // A group that changes nothing, or puts the old values back, encodes to the same text and
    // costs no storage write.
    if (text == lastText_) return true;
    // Checked before writing, so the last stored text stays in place; a text of exactly maxBytes_
    // still goes through.
    if (text.size() > maxBytes_) {
        stopSaving("the profile would grow to " + std::to_string(text.size()) + " bytes, more than the " +
                   std::to_string(maxBytes_) + " it may hold");
        return false;
    }
    std::string problem;
    if (!storage_.write(name_, text, problem)) {
        stopSaving("saving the profile failed: " + problem);
        return false;
    }
    // Updated only after the write succeeded, so the next recheck knows this text as its own.
    lastText_ = std::move(text);
    return true;
}

}  // namespace platform
