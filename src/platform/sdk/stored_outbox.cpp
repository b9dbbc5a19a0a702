/*
 * Keeps a queue of analytics events as one text in a named storage: a line of counters, then a
 * line for each event followed by its parameter lines. encode and decode turn Contents into that
 * text and back, and opening, adding and sending are built on them. Adding and sending go the same
 * way: catchUp takes in what is stored, a copy of the contents is changed, and store writes that
 * copy whole before it replaces the one in memory. Batch 0 marks an event as waiting; any other
 * number is the send that took it.
 */
#include "platform/sdk/stored_outbox.h"

#include <charconv>
#include <optional>

#include "platform/store/damage_notice.h"

namespace platform {
namespace {

// Splits at every space and keeps empty pieces, so a doubled space changes the token count instead
// of being skipped. An empty line still gives one empty token, which is why decode can look at
// t[0] unchecked. The views point into the caller's text and must not outlive it.
std::vector<std::string_view> tokens(std::string_view line) {
    std::vector<std::string_view> out;
    for (std::size_t gap; (gap = line.find(' ')) != std::string_view::npos; line.remove_prefix(gap + 1))
        out.push_back(line.substr(0, gap));
    out.push_back(line);
    return out;
}

// A count as std::to_string writes one: no sign, no leading zeros.
std::optional<long long> parseCount(std::string_view text) {
    if (text.empty() || (text.size() > 1 && text.front() == '0') || text.front() == '-' || text.front() == '+') {
        return std::nullopt;
    }
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both checks are needed: "12x" parses as 12 with `end` short of the text's end, and a number
    // too large for long long sets `error`.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string lineProblem(std::size_t line, const char* what) { return "line " + std::to_string(line) + " " + what; }

// Reads one event line "e ID KIND BATCH :NAME".
bool readEvent(const std::vector<std::string_view>& t, const StoredOutbox::Contents& so_far, OutboxEvent& event) {
    if (t.size() != 5) return false;
    const auto id = parseCount(t[1]);
    const auto batch = parseCount(t[3]);
    auto name = unescapeToken(t[4]);
    if (!id || !batch || !name || (t[2] != "event" && t[2] != "progression")) return false;
    // With nextId 8, a stored id of 8 is refused, because add would hand out 8 again. A batch may
    // be 0, for a waiting event, up to lastBatch.
    if (*id < 1 || *id >= so_far.nextId || *batch > so_far.lastBatch) return false;
    // Strictly rising ids rule out duplicates and keep the oldest events in front, the order
    // dropOldSent relies on.
    if (!so_far.events.empty() && *id <= so_far.events.back().id) return false;
    event = {*id, t[2] == "progression" ? OutboxKind::Progression : OutboxKind::Event, std::move(*name), {}, *batch};
    return true;
}

// Reads one parameter line "p :KEY i NUMBER" or "p :KEY t :TEXT".
bool readParam(const std::vector<std::string_view>& t, AnalyticsParams& params) {
    if (t.size() != 4) return false;
    auto key = unescapeToken(t[1]);
    if (!key) return false;
    if (t[2] == "i") {
        const auto number = parseWholeNumber(t[3]);
        if (!number) return false;
        params.emplace_back(std::move(*key), *number);
        return true;
    }
    // A type other than "i" or "t" becomes nullopt and is refused like unreadable text. Nothing is
    // appended until key and value have both been read.
    auto text = t[2] == "t" ? unescapeToken(t[3]) : std::nullopt;
    if (!text) return false;
    params.emplace_back(std::move(*key), std::move(*text));
    return true;
}

// Drops the oldest sent events until at most `kept` sent ones are left.
void dropOldSent(std::vector<OutboxEvent>& events, long long kept) {
    long long sent = 0;
    for (const OutboxEvent& e : events) sent += e.batch != 0;
    std::vector<OutboxEvent> out;
    for (OutboxEvent& e : events) {
        // Waiting events stay whatever their age. With batches 1, 1, 2, 0 and `kept` 1, `sent`
        // starts at 3: the first two events go, `sent` is then 1, and the last two stay in their
        // order.
        if (e.batch != 0 && sent > kept) {
            --sent;
            continue;
        }
        out.push_back(std::move(e));
    }
    events = std::move(out);
}

}  // namespace

// ---- the text ----

std::string StoredOutbox::encode(const Contents& contents) {
    // The counters are stored apart from the events, so numbering goes on from them even after the
    // newest events have been dropped.
    std::string body = "next " + std::to_string(contents.nextId) + " " + std::to_string(contents.lastBatch) + "\n";
    for (const OutboxEvent& e : contents.events) {
        body += "e " + std::to_string(e.id) + (e.kind == OutboxKind::Progression ? " progression " : " event ") +
                std::to_string(e.batch) + " " + escapeToken(e.name) + "\n";
        for (const auto& [key, value] : e.params) {
            // The letter preserves the type: the number 5 and the text "5" are read back as
            // different values.
            if (const int* number = std::get_if<int>(&value)) {
                body += "p " + escapeToken(key) + " i " + std::to_string(*number) + "\n";
            } else {
                body += "p " + escapeToken(key) + " t " + escapeToken(std::get<std::string>(value)) + "\n";
            }
        }
    }
    return seal(kKind, body);
}

// Reads into a local value that reaches `contents` only at the end, so a refusal at any line
// leaves the caller's value untouched.
bool StoredOutbox::decode(std::string_view text, Contents& contents, std::string& problem) {
    Unsealed unsealed = unseal(kKind, text);
    if (!unsealed.problem.empty()) {
        problem = std::move(unsealed.problem);
        return false;
    }
    Contents read;
    std::string_view body = unsealed.body;
    for (std::size_t line = 2; !body.empty(); ++line) {
        const std::size_t end = body.find('\n');
        const std::vector<std::string_view> t = tokens(body.substr(0, end));
        body.remove_prefix(end + 1);
        if (line == 2) {
            const auto nextId = t.size() == 3 && t[0] == "next" ? parseCount(t[1]) : std::nullopt;
            const auto lastBatch = t.size() == 3 ? parseCount(t[2]) : std::nullopt;
            if (!nextId || !lastBatch || *nextId < 1) {
                problem = lineProblem(line, "is not the counters of an analytics outbox");
                return false;
            }
            read.nextId = *nextId;
            read.lastBatch = *lastBatch;
            continue;
        }
        bool sound = false;
        if (t[0] == "e") {
            OutboxEvent event;
            sound = readEvent(t, read, event);
            if (sound) read.events.push_back(std::move(event));
        } else if (t[0] == "p") {
            // A parameter belongs to the last event read, so one that comes before any event is
            // refused.
            sound = !read.events.empty() && readParam(t, read.events.back().params);
        }
        if (!sound) {
            problem = lineProblem(line, "is not an event of an analytics outbox");
            return false;
        }
    }
    // An empty body never enters the loop; without this check it would pass as a fresh outbox with
    // nextId 1.
    if (unsealed.body.empty()) {
        problem = "it is cut short";
        return false;
    }
    contents = std::move(read);
    return true;
}

// ---- opening ----

StoredOutbox::OpenResult StoredOutbox::open(NamedTextStorage& storage, std::string name, int keptSentEvents,
                                            std::size_t maxBytes) {
    const StoredText stored = storage.read(name, maxBytes);
    if (stored.state == StoredText::State::Failed) return {Status::Failed, nullptr, stored.problem};
    // Damaged rather than Failed, so that openOrRecoverStoredOutbox sets the text aside; after
    // Failed it changes nothing in the storage.
    if (stored.state == StoredText::State::TooLarge) {
        return {Status::Damaged, nullptr,
                "it is larger than any analytics outbox (" + std::to_string(stored.size) + " bytes)"};
    }
    std::unique_ptr<StoredOutbox> outbox(new StoredOutbox(storage, std::move(name), keptSentEvents, maxBytes));
    // Nothing is written for a missing text; it comes into being with the first store.
    if (stored.state == StoredText::State::Missing) return {Status::Created, std::move(outbox), {}};
    std::string problem;
    if (!decode(stored.text, outbox->contents_, problem)) return {Status::Damaged, nullptr, problem};
    outbox->lastText_ = stored.text;
    return {Status::Opened, std::move(outbox), {}};
}

StoredOutboxOpening openOrRecoverStoredOutbox(NamedTextStorage& storage, const std::string& name, int keptSentEvents,
                                              std::chrono::system_clock::time_point now, std::size_t maxBytes) {
    StoredOutboxOpening result;
    const std::string place = storage.place(name);
    StoredOutbox::OpenResult opened = StoredOutbox::open(storage, name, keptSentEvents, maxBytes);
    if (opened.status == StoredOutbox::Status::Damaged) {
        const long long seconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
        const std::string aside = setAsideTextName(storage, name, seconds);
        std::string problem;
        // The copy must come before the overwrite below, which would otherwise destroy the only
        // copy of the damaged text.
        if (!storage.copy(name, aside, problem)) {
            result.error = damagedOutboxLeftAlone(place, opened.problem, "could not be set aside (" + problem + ")");
            return result;
        }
        if (!storage.write(name, StoredOutbox::encode({}), problem)) {
            storage.remove(aside);
            result.error = damagedOutboxLeftAlone(place, opened.problem,
                                                  "its replacement could not be put in its place (" + problem + ")");
            return result;
        }
        result.notice = damagedOutboxNotice(place, opened.problem, "\"" + aside + "\"");
        // Opens the fresh text in the usual way. If that fails too, the check below reports it,
        // and recovery is not tried a second time.
        opened = StoredOutbox::open(storage, name, keptSentEvents, maxBytes);
    }
    result.outbox = std::move(opened.outbox);
    if (!result.outbox) result.error = "cannot use the analytics outbox " + place + ": " + opened.problem;
    return result;
}

// ---- the outbox ----

bool StoredOutbox::catchUp() const {
    // Once set, broken_ refuses every later call without reading the storage. A failed read sets
    // only lastError_, so the next call tries again.
    if (!broken_.empty()) {
        lastError_ = broken_;
        return false;
    }
    const StoredText stored = storage_.read(name_, maxBytes_);
    switch (stored.state) {
        case StoredText::State::Failed:
            lastError_ = "reading the stored outbox failed: " + stored.problem;
            return false;
        case StoredText::State::TooLarge:
            broken_ = "the stored outbox was changed by something else into one that is too large to read";
            lastError_ = broken_;
            return false;
        case StoredText::State::Missing:
            lastText_.clear();  // taken away: the next write puts the session's copy back whole
            return true;
        case StoredText::State::Found:
            break;
    }
    // The usual case when nothing else wrote in between: the same text means contents_ is current
    // and needs no decoding.
    if (stored.text == lastText_) return true;
    Contents fresh;
    std::string problem;
    if (!decode(stored.text, fresh, problem)) {
        broken_ = "the stored outbox was changed by something else into one that cannot be read (" + problem + ")";
        lastError_ = broken_;
        return false;
    }
    contents_ = std::move(fresh);
    lastText_ = stored.text;
    return true;
}

bool StoredOutbox::store(Contents next, const char* what) {
    std::string text = encode(next);
    std::string problem;
    // contents_ and lastText_ change together, and only after the write succeeds, so the next
    // catchUp compares against what was really written.
    if (!storage_.write(name_, text, problem)) {
        lastError_ = std::string(what) + " failed: " + problem;
        return false;
    }
    contents_ = std::move(next);
    lastText_ = std::move(text);
    return true;
}

bool StoredOutbox::add(OutboxKind kind, const std::string& name, const AnalyticsParams& params) {
    if (!catchUp()) return false;
    Contents next = contents_;
    next.events.push_back({next.nextId++, kind, name, params, 0});
    // Room is made from the oldest sent events, never from waiting ones.
    long long sent = 0;
    for (const OutboxEvent& e : next.events) sent += e.batch != 0;
    // Each round lowers the number of sent events to keep by one and measures the whole sealed
    // text again. With 3 sent events, dropOldSent is given 2, then 1, then 0; if the text is still
    // too long, the event is refused and contents_ stays as it was.
    while (encode(next).size() > maxBytes_) {
        if (sent == 0) {
            lastError_ = "the outbox is full: " + std::to_string(next.events.size() - 1) +
                         " events wait to be sent, and there is no room for another";
            return false;
        }
        dropOldSent(next.events, --sent);
    }
    return store(std::move(next), "keeping an event");
}

std::vector<OutboxEvent> StoredOutbox::events() const {
    // The result is ignored on purpose: when catching up fails, the last good copy is returned.
    catchUp();
    return contents_.events;
}

bool StoredOutbox::sendWaiting(const BatchSender& sendBatch) {
    if (!catchUp()) return false;
    Contents next = contents_;
    const long long batch = next.lastBatch + 1;
    std::vector<OutboxEvent> waiting;
    for (OutboxEvent& e : next.events) {
        if (e.batch != 0) continue;
        // Marked before it is copied, so the sender sees the batch number on each event.
        e.batch = batch;
        waiting.push_back(e);
    }
    if (waiting.empty()) return true;
    next.lastBatch = batch;
    // The events just marked count as sent here. With 200 kept and 250 marked, the oldest 50 of
    // them leave the outbox, yet `waiting` still carries all 250 to the sender.
    dropOldSent(next.events, keptSent_);
    // Marked only once handed on; a tab closed in between leaves them
    // waiting, to go again with the next send under the same ids.
    if (!sendBatch(batch, waiting)) {
        lastError_ = "the batch could not be handed on";
        return false;
    }
    // If this write fails, the result is false although the batch was handed on, and its events
    // are still waiting for the next send.
    return store(std::move(next), "marking the batch sent");
}

}  // namespace platform
