/*
 * Reads or changes a saved profile from the command line. Arguments are parsed into a Request, the
 * path is resolved, the store is opened, and one of dump, get or set runs on it; its return value
 * is the exit status. Results go to out, while errors and notes go to err, so output can be piped
 * without them. The command functions trust parse to have checked the number of operands.
 */
#include "app/profile_command.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <ostream>

#include "platform/store/profile_file.h"

namespace app {
namespace {

// These numbers are also spelled out in kUsage, so a change here needs one there.
constexpr int kDone = 0;
constexpr int kKeyAbsent = 1;
constexpr int kBadUsage = 2;
constexpr int kProfileUnusable = 3;

constexpr char kUsage[] =
    "usage: broadside profile [--profile PATH] COMMAND\n"
    "commands:\n"
    "  dump                     print every key with its type and value as JSON\n"
    "  get KEY                  print the value of KEY\n"
    "  set [--text] KEY VALUE   store VALUE under KEY: an integer when VALUE is a whole\n"
    "                           number from -2147483648 to 2147483647, otherwise (or\n"
    "                           with --text) a text\n"
    "The profile is PATH, or profile.sqlite in $XDG_DATA_HOME/broadside\n"
    "(by default ~/.local/share/broadside). Keys are case-sensitive.\n"
    "Exit status: 0 done; 1 get found no such key; 2 bad usage;\n"
    "3 the profile is missing, damaged or could not be written.\n";

// After a successful parse either help is set, and the rest may be empty, or command is one of the
// three known ones with the right number of operands.
struct Request {
    std::optional<std::string> profile;
    std::string command;
    std::vector<std::string> operands;
    bool text = false;
    bool help = false;
};

// Options come before the command; after it only `set --text` and a `--`
// that lets a key or value start with dashes. "-5" is a value, not an option.
bool parse(const std::vector<std::string>& args, Request& request, std::string& error) {
    // Shared by both loops: the first stops just past the command, and the second goes on from
    // there.
    std::size_t i = 0;
    for (; i < args.size() && request.command.empty(); ++i) {
        const std::string& arg = args[i];
        if (arg == "-h" || arg == "--help") {
            // Returns success with the command possibly still empty, so the caller has to look at
            // help before anything else.
            request.help = true;
            return true;
        } else if (arg == "--profile" && i + 1 < args.size()) {
            request.profile = args[++i];
        } else if (arg.rfind("--profile=", 0) == 0) {
            // 10 is the length of "--profile=".
            request.profile = arg.substr(10);
        } else if (arg == "--profile") {
            // Reached only when --profile is the last argument, since the branch above takes it
            // whenever something follows.
            error = "--profile needs a PATH";
            return false;
        } else if (arg.rfind('-', 0) == 0) {
            error = "unknown option " + arg;
            return false;
        } else {
            request.command = arg;
        }
    }
    // Catches an empty path in either spelling, "--profile=" or an empty argument after --profile.
    if (request.profile && request.profile->empty()) {
        error = "--profile needs a PATH";
        return false;
    }
    bool optionsEnded = false;
    for (; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Only the first -- is a marker. In "set -- -- x" the second one is the key, and x is
        // stored under it.
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg == "--text" && request.command == "set") {
            // Accepted before, between or after the operands, so "set KEY 5 --text" works too.
            request.text = true;
        } else if (!optionsEnded && arg.rfind("--", 0) == 0) {
            error = "unknown option " + arg + " for " + request.command;
            return false;
        } else {
            request.operands.push_back(arg);
        }
    }
    // An unknown or empty command also gets 2 here, which does no harm because both are reported
    // before the count is compared.
    const std::size_t wanted = request.command == "dump" ? 0 : request.command == "get" ? 1 : 2;
    if (request.command.empty()) {
        error = "no command given";
    } else if (request.command != "dump" && request.command != "get" && request.command != "set") {
        error = "unknown command " + request.command;
    } else if (request.operands.size() != wanted) {
        error = request.command + " takes " +
                (wanted == 0   ? "no arguments"
                 : wanted == 1 ? "one KEY"
                               : "KEY and VALUE");
    }
    return error.empty();
}

// Returns a pointer into entries, or null when the key is absent, so the vector has to stay alive
// and unchanged while the result is in use.
const platform::KeyValueStore::Entry* find(const std::vector<platform::KeyValueStore::Entry>& entries,
                                           const std::string& key) {
    for (const auto& entry : entries) {
        if (entry.key == key) return &entry;
    }
    return nullptr;
}

// Keys and texts from the command line or a profile edited by hand go to the
// terminal quoted and escaped, so a stray control sequence cannot reach it.
std::string quoted(const std::string& text) {
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

int dump(const platform::KeyValueStore& store, const std::filesystem::path& path, std::ostream& out) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& entry : store.entries()) {
        nlohmann::ordered_json item;
        item["key"] = entry.key;
        item["type"] = entry.isText ? "text" : "integer";
        if (entry.isText) {
            item["value"] = entry.textValue;
        } else {
            item["value"] = entry.intValue;
        }
        list.push_back(std::move(item));
    }
    nlohmann::ordered_json document;
    document["profile"] = path.string();
    document["entries"] = std::move(list);
    // A text need not be valid UTF-8; such bytes show as U+FFFD rather than failing.
    out << document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    return kDone;
}

int get(const platform::KeyValueStore& store, const std::string& key, const std::filesystem::path& path,
        std::ostream& out, std::ostream& err) {
    // Held in a local because the entry found below points into it.
    const auto entries = store.entries();
    const auto* entry = find(entries, key);
    if (!entry) {
        err << "no key " << quoted(key) << " in " << path.string() << "; the game reads it as 0, or as empty text\n";
        return kKeyAbsent;
    }
    if (entry->isText) {
        out << entry->textValue << '\n';
    } else {
        out << entry->intValue << '\n';
    }
    return kDone;
}

// A whole number that fits int, with an optional minus sign and nothing else.
bool wholeNumber(const std::string& text, int& value) {
    // from_chars takes a minus but no plus sign or leading space, and reports an error for a
    // number outside int. The check on stop refuses "12x", where value has already become 12, so
    // value counts only when the result is true.
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && stop == end;
}

// Tests the form and not the size: 3000000000 passes here but fails wholeNumber, which is how set
// knows to explain why it became a text. A lone "-" has no digits and does not pass.
bool looksLikeWholeNumber(const std::string& text) {
    const std::size_t digits = text.rfind('-', 0) == 0 ? 1 : 0;
    return text.size() > digits && text.find_first_not_of("0123456789", digits) == std::string::npos;
}

// Stores the value as an integer if it reads as one and --text was not given, otherwise as a text.
// The notes about type are advice only and leave the exit status at 0.
int set(platform::SqliteStore& store, const Request& request, std::ostream& out, std::ostream& err) {
    const std::string& key = request.operands[0];
    const std::string& value = request.operands[1];
    int number = 0;
    const bool isNumber = !request.text && wholeNumber(value, number);
    // Taken before the write, so that before still shows the type the key used to have.
    const auto entries = store.entries();
    const auto* before = find(entries, key);
    if (isNumber) {
        store.setInt(key, number);
    } else {
        store.setText(key, value);
    }
    // Success is read from the store after the write. This comes ahead of the notes and the echo,
    // so nothing claims a value was stored when it was not.
    if (!store.saving()) {
        err << "could not write " << quoted(key) << ": " << store.problem() << '\n';
        return kProfileUnusable;
    }
    if (!request.text && !isNumber && looksLikeWholeNumber(value)) {
        err << "note: " << value << " does not fit an integer, so it was stored as text\n";
    }
    // The two flags are opposites, so equal means the type changed: a text (true) replaced by an
    // integer (true), or an integer (false) by a text (false). A new key gets no note.
    if (before && before->isText == isNumber) {
        err << "note: " << quoted(key) << " held " << (before->isText ? "a text" : "an integer") << " and now holds "
            << (isNumber ? "an integer" : "a text") << "; the game reads a key of the other type as 0 or empty"
            << (isNumber ? " (set --text keeps a text)\n" : "\n");
    }
    out << quoted(key) << " = ";
    if (isNumber) {
        out << number << " (integer)\n";
    } else {
        out << quoted(value) << " (text)\n";
    }
    return kDone;
}

}  // namespace

// A path given by the user is taken as it stands, with an empty error. The default may come back
// without a path, and its error then says why.
platform::DataPath resolveProfilePath(const std::optional<std::string>& overridePath) {
    if (overridePath) return {*overridePath, {}};
    return platform::defaultProfilePath(kDataFolderName);
}

// Checks come in the order parse, help, path, store, so asking for help touches no profile, and a
// bad line is refused before one is opened.
int runProfileCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Request request;
    std::string error;
    if (!parse(args, request, error)) {
        err << "broadside profile: " << error << "\n" << kUsage;
        return kBadUsage;
    }
    if (request.help) {
        out << kUsage;
        return kDone;
    }
    const platform::DataPath where = resolveProfilePath(request.profile);
    if (where.path.empty()) {
        err << "broadside profile: " << where.error << '\n';
        return kProfileUnusable;
    }
    // The flag is true only for set, the one command that changes the profile.
    platform::SupportProfile profile = platform::openExistingForSupport(where.path, request.command == "set");
    if (!profile.store) {
        err << "broadside profile: " << profile.problem << '\n';
        return kProfileUnusable;
    }
    if (request.command == "dump") return dump(*profile.store, where.path, out);
    if (request.command == "get") return get(*profile.store, request.operands[0], where.path, out, err);
    // parse lets just three commands through, so what is left is set. A new command needs a branch
    // here as well as its name and operand count in parse.
    return set(*profile.store, request, out, err);
}

}  // namespace app
