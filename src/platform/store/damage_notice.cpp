/*
 * Builds the sentences about unreadable stored data by joining fixed words with the caller's
 * pieces. The two notices are full sentences, while the two left-alone texts start in lower case
 * and have no full stop, so they can follow other words.
 */
#include "platform/store/damage_notice.h"

namespace platform {
namespace {

std::string joined(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (const std::string_view part : parts) out += part;
    return out;
}

}  // namespace

std::string damagedProfileNotice(std::string_view place, std::string_view reason, std::string_view keptAs,
                                 std::string_view restoredFrom) {
    // Held in a named string because the list below only views it. An empty `restoredFrom` means
    // no copy was used; "the copy kept on 2024-05-01 10:00" gives "your progress was restored from
    // the copy kept on 2024-05-01 10:00."
    const std::string end = restoredFrom.empty() ? std::string("a new profile was started.")
                                                 : joined({"your progress was restored from ", restoredFrom, "."});
    return joined({"Your saved profile ", place, " could not be read (", reason, "). It was kept, unchanged, as ",
                   keptAs, ", and ", end});
}

std::string damagedProfileLeftAlone(std::string_view place, std::string_view reason, std::string_view why) {
    return joined({"the profile ", place, " cannot be read (", reason, ") and ", why, ", so it was left as it is"});
}

std::string damagedOutboxNotice(std::string_view place, std::string_view reason, std::string_view keptAs) {
    return joined({"The analytics outbox ", place, " could not be read (", reason, "). It was kept, unchanged, as ",
                   keptAs, ", and a new one was started."});
}

std::string damagedOutboxLeftAlone(std::string_view place, std::string_view reason, std::string_view why) {
    return joined(
        {"the analytics outbox ", place, " cannot be read (", reason, ") and ", why, ", so it was left as it is"});
}

}  // namespace platform
