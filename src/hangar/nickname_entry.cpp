/*
 * Leaves the decision to cleanNickname and passes its optional result on.
 */
#include "hangar/nickname_entry.h"

#include "profile/nickname_text.h"

namespace game {

std::optional<std::string> acceptedNickname(const std::string& typed) { return cleanNickname(typed); }

}  // namespace game
