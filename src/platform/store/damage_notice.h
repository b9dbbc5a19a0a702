#pragma once
// The words the player and the log get when stored data cannot be read and
// is set aside, the same wherever it was kept (a file on a desktop, a
// browser's storage), so a player hears the same thing on every machine.
// `place` says where it was kept, ready to follow the noun: "at /home/…" or
// "in this browser's storage under \"…\"".
#include <string>
#include <string_view>

namespace platform {

// "Your saved profile PLACE could not be read (REASON). It was kept,
// unchanged, as KEPT_AS, and a new profile was started." With
// `restoredFrom`, the end says the progress was restored from it instead.
std::string damagedProfileNotice(std::string_view place, std::string_view reason, std::string_view keptAs,
                                 std::string_view restoredFrom = {});
// When the damaged profile could not even be set aside: "the profile PLACE
// cannot be read (REASON) and WHY, so it was left as it is".
std::string damagedProfileLeftAlone(std::string_view place, std::string_view reason, std::string_view why);

// The same two for the analytics outbox, which always starts afresh.
std::string damagedOutboxNotice(std::string_view place, std::string_view reason, std::string_view keptAs);
std::string damagedOutboxLeftAlone(std::string_view place, std::string_view reason, std::string_view why);

}  // namespace platform
