#pragma once
// The application's name as messages to the user say it ("not a <name>
// profile"). The application gives it once, at start-up, before it opens any
// file; until then messages say it without a name ("not a profile").
#include <string>
#include <string_view>

namespace platform {

void setApplicationName(std::string_view name);
const std::string& applicationName();
// "a <name> <what>", or "a <what>" while no name is given; "an" before a vowel.
std::string aNamed(std::string_view what);

}  // namespace platform
