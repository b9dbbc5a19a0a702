/*
 * Bridges NamedTextStorage calls to window.localStorage through small JavaScript functions. Each
 * of those answers with a number, while texts and error messages wait in a stash on the page until
 * takeStash or read copies them into C++ memory. The stash holds one text at a time and look,
 * write and copy begin by emptying it, so a result must be taken before the next of these calls.
 */
#include "platform/store/web/local_storage.h"

#include <emscripten.h>

#include <climits>
#include <cstdlib>
#include <string>

namespace platform {
namespace {

// The result of the last call waits in Module.storageStash until it is
// taken: a text to copy in, or the browser's words for what failed.
// clang-format off
EM_JS(int, page_storage_look, (const char* name, double maxBytes), {
    Module.storageStash = "";
    try {
        var text = window.localStorage.getItem(UTF8ToString(name));
        if (text === null) return -1;
        var size = lengthBytesUTF8(text);
        // The size is checked before the text goes into the stash. A text over the limit leaves
        // only its size there, as decimal digits, because the return value is already used for the
        // code -3.
        if (size > maxBytes) {
            Module.storageStash = String(size);
            return -3;
        }
        Module.storageStash = text;
        return size;
    } catch (e) {
        // Scripts may throw values that carry no name, so those are turned into text as they are;
        // an error object becomes its name, a colon and its message.
        Module.storageStash = String(e && e.name ? e.name + ": " + e.message : e);
        return -2;
    }
});
// clang-format on

// clang-format off
EM_JS(void, page_storage_take, (char* out, int room), {
    stringToUTF8(Module.storageStash, out, room);
    Module.storageStash = "";
});
// clang-format on

// clang-format off
EM_JS(int, page_storage_stash_size, (), { return lengthBytesUTF8(Module.storageStash); });
// clang-format on

// clang-format off
EM_JS(int, page_storage_write, (const char* name, const char* text), {
    Module.storageStash = "";
    try {
        window.localStorage.setItem(UTF8ToString(name), UTF8ToString(text));
        return 1;
    } catch (e) {
        Module.storageStash = String(e && e.name ? e.name + ": " + e.message : e);
        return 0;
    }
});
// clang-format on

// clang-format off
EM_JS(int, page_storage_copy, (const char* from, const char* to), {
    Module.storageStash = "";
    try {
        var text = window.localStorage.getItem(UTF8ToString(from));
        if (text === null) {
            // This reaches the caller through problemOr as "the browser said there is nothing to
            // copy".
            Module.storageStash = "there is nothing to copy";
            return 0;
        }
        window.localStorage.setItem(UTF8ToString(to), text);
        return 1;
    } catch (e) {
        Module.storageStash = String(e && e.name ? e.name + ": " + e.message : e);
        return 0;
    }
});
// clang-format on

// clang-format off
EM_JS(void, page_storage_remove, (const char* name), {
    try {
        // A refusal is swallowed and gives no result. Removing a name that is not stored does
        // nothing.
        window.localStorage.removeItem(UTF8ToString(name));
    } catch (e) {
    }
});
// clang-format on

// clang-format off
EM_JS(int, page_storage_taken, (const char* name), {
    try {
        return window.localStorage.getItem(UTF8ToString(name)) === null ? 0 : 1;
    } catch (e) {
        // A name that cannot be looked up counts as taken, so the answer 0 is given only when the
        // browser has confirmed that nothing is there.
        return 1;
    }
});
// clang-format on

std::string takeStash() {
    // stringToUTF8 ends its output with a zero byte and counts it in the room, so the buffer is
    // one byte longer than the text and is cut back afterwards: 5 bytes need room for 6.
    std::string text(static_cast<std::size_t>(page_storage_stash_size()) + 1, '\0');
    page_storage_take(text.data(), static_cast<int>(text.size()));
    text.resize(text.size() - 1);
    return text;
}

std::string problemOr(std::string problem, const char* otherwise) {
    return problem.empty() ? std::string(otherwise) : "the browser said " + problem;
}

}  // namespace

StoredText BrowserLocalStorage::read(std::string_view name, std::size_t maxBytes) const {
    // A string_view need not end in a zero byte, which UTF8ToString relies on, hence the owned
    // copy.
    const std::string key(name);
    // The size comes back as an int in which negative values are codes, so the limit is capped at
    // INT_MAX to keep a large size from wrapping into one of them.
    const int size = page_storage_look(key.c_str(), static_cast<double>(maxBytes > INT_MAX ? INT_MAX : maxBytes));
    StoredText stored;
    switch (size) {
        case -1:
            return stored;
        case -2:
            stored.state = StoredText::State::Failed;
            stored.problem = problemOr(takeStash(), "the browser's storage cannot be read");
            return stored;
        case -3:
            stored.state = StoredText::State::TooLarge;
            stored.size = static_cast<std::size_t>(std::strtoull(takeStash().c_str(), nullptr, 10));
            return stored;
        default:
            break;
    }
    stored.state = StoredText::State::Found;
    stored.size = static_cast<std::size_t>(size);
    stored.text.resize(stored.size + 1);
    // Copies straight into the result instead of going through takeStash, which avoids a second
    // buffer for a large text.
    page_storage_take(stored.text.data(), static_cast<int>(stored.text.size()));
    stored.text.resize(stored.size);
    return stored;
}

bool BrowserLocalStorage::write(std::string_view name, std::string_view text, std::string& problem) {
    const std::string key(name), value(text);
    // On success problem is left untouched, so its content means something only after false.
    if (page_storage_write(key.c_str(), value.c_str())) return true;
    problem = problemOr(takeStash(), "the browser's storage refused the write");
    return false;
}

bool BrowserLocalStorage::copy(std::string_view from, std::string_view to, std::string& problem) {
    const std::string source(from), target(to);
    if (page_storage_copy(source.c_str(), target.c_str())) return true;
    problem = problemOr(takeStash(), "the browser's storage refused the copy");
    return false;
}

void BrowserLocalStorage::remove(std::string_view name) {
    const std::string key(name);
    page_storage_remove(key.c_str());
}

bool BrowserLocalStorage::taken(std::string_view name) const {
    const std::string key(name);
    return page_storage_taken(key.c_str()) != 0;
}

std::string BrowserLocalStorage::place(std::string_view name) const {
    return "in this browser's storage under \"" + std::string(name) + "\"";
}

BrowserLocalStorage& browserLocalStorage() {
    static BrowserLocalStorage storage;
    return storage;
}

}  // namespace platform
