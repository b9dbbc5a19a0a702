#include "hangar/nickname_entry.h"

#if __has_include("profile/nickname_text.h")
#include "profile/nickname_text.h"
#define BROADSIDE_HAS_NICKNAME_CLEANING 1
#endif

namespace game {

#ifdef BROADSIDE_HAS_NICKNAME_CLEANING
std::optional<std::string> acceptedNickname(const std::string& typed) { return cleanNickname(typed); }
#else
// Until the shared cleaning lands: a name with nothing but spaces is refused.
std::optional<std::string> acceptedNickname(const std::string& typed) {
    if (typed.find_first_not_of(' ') == std::string::npos) return std::nullopt;
    return typed;
}
#endif

}  // namespace game
