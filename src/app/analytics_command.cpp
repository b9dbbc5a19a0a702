/*
 * Turns the command's words into a Request, resolves the profile path, derives the outbox path
 * from it and prints the stored events one per line. Each stage runs only if the one before
 * succeeded, and a failure ends the run with a message on err and a nonzero status. Requested help
 * goes to out with status 0, while a usage mistake sends the same text to err. Events are fetched
 * in full before the first is printed.
 */
#include "app/analytics_command.h"

#include <optional>
#include <ostream>

#include "app/profile_command.h"
#include "app/run_analytics.h"
#include "platform/sdk/analytics_settings.h"
#include "platform/sdk/outbox_json.h"
#include "platform/sdk/sqlite_outbox.h"

namespace app {
namespace {

// These values are also spelled out in kUsage, so the two must change together.
constexpr int kDone = 0;
constexpr int kBadUsage = 2;
constexpr int kOutboxUnusable = 3;

constexpr char kUsage[] =
    "usage: broadside analytics [--profile PATH] dump\n"
    "  dump   print every analytics event kept for the profile, one JSON line each,\n"
    "         oldest first: {\"name\": ..., \"params\": {...}}\n"
    "The events of profile DIR/NAME.sqlite are kept in DIR/NAME.analytics.sqlite;\n"
    "the profile is PATH, or profile.sqlite in $XDG_DATA_HOME/broadside\n"
    "(by default ~/.local/share/broadside).\n"
    "Exit status: 0 done; 2 bad usage; 3 the outbox is missing, damaged or cannot be read.\n";

struct Request {
    // Unset means no --profile was given, which is left to resolveProfilePath; a set but empty
    // value is refused by parse.
    std::optional<std::string> profile;
    std::string command;
    bool help = false;
};

bool parse(const std::vector<std::string>& args, Request& request, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "-h" || arg == "--help") {
            // Returns before the final checks, so help works without a command, even after one:
            // "dump --help" succeeds, whereas "dump x" is an error.
            request.help = true;
            return true;
        }
        // Tested first, so options must precede the command: "dump --profile P" fails with "dump
        // takes no arguments".
        if (!request.command.empty()) {
            error = request.command + " takes no arguments";
        } else if (arg == "--profile" && i + 1 < args.size()) {
            // Consumes the next word whatever it looks like, so "--profile --help" names a path. A
            // repeated option overwrites the earlier value.
            request.profile = args[++i];
        } else if (arg.rfind("--profile=", 0) == 0) {
            // 10 is the length of "--profile="; "--profile=a.sqlite" yields "a.sqlite".
            request.profile = arg.substr(10);
        } else if (arg == "--profile") {
            // Reached only when --profile is the last word, since the earlier branch takes it
            // whenever another follows.
            error = "--profile needs a PATH";
        } else if (arg.rfind('-', 0) == 0) {
            error = "unknown option " + arg;
        } else if (arg != "dump") {
            error = "unknown command " + arg;
        } else {
            request.command = arg;
        }
        if (!error.empty()) return false;
    }
    if (request.profile && request.profile->empty()) error = "--profile needs a PATH";
    else if (request.command.empty()) error = "no command given";
    return error.empty();
}

std::string problemWith(const platform::SqliteOutbox::OpenResult& opened, const std::filesystem::path& path) {
    using Status = platform::SqliteOutbox::Status;
    switch (opened.status) {
        case Status::Missing:
            return "no analytics outbox at " + path.string() + " (the game starts one when it plays on this profile)";
        case Status::Damaged:
            return "the analytics outbox at " + path.string() + " is damaged: " + opened.problem +
                   ". Nothing was changed; the game will set it aside and start a new one.";
        default:
            return "cannot use the analytics outbox at " + path.string() + ": " + opened.problem;
    }
}

}  // namespace

int runAnalyticsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Request request;
    std::string error;
    if (!parse(args, request, error)) {
        err << "broadside analytics: " << error << "\n" << kUsage;
        return kBadUsage;
    }
    if (request.help) {
        out << kUsage;
        return kDone;
    }
    const platform::DataPath profile = resolveProfilePath(request.profile);
    if (profile.path.empty()) {
        err << "broadside analytics: " << profile.error << '\n';
        return kOutboxUnusable;
    }
    const std::filesystem::path path = outboxPathFor(profile.path);
    const auto opened = platform::SqliteOutbox::open(path, platform::SqliteOutbox::Mode::ReadOnly,
                                                     platform::AnalyticsSettings{}.keptSentEvents);
    if (!opened.outbox) {
        err << "broadside analytics: " << problemWith(opened, path) << '\n';
        return kOutboxUnusable;
    }
    const std::vector<platform::OutboxEvent> events = opened.outbox->events();
    // Checked before printing, so a failed read is not mistaken for an empty outbox and leaves no
    // partial dump on out.
    if (!opened.outbox->lastError().empty()) {
        err << "broadside analytics: cannot read the analytics outbox at " << path.string() << ": "
            << opened.outbox->lastError() << '\n';
        return kOutboxUnusable;
    }
    for (const platform::OutboxEvent& e : events) out << platform::outboxEventLine(e) << '\n';
    return kDone;
}

}  // namespace app
