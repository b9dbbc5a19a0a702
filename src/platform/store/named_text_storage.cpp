/*
 * Names a damaged text by local time, counting up while the name is taken: a second one for "save"
 * in the same second becomes "save.damaged-20240501-100000-2".
 */
#include "platform/store/named_text_storage.h"

#include <ctime>

namespace platform {

std::string setAsideTextName(const NamedTextStorage& storage, std::string_view name, long long secondsSinceEpoch) {
    const auto seconds = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = std::string(name) + ".damaged-" + stamp;
    std::string candidate = base;
    for (int n = 2; storage.taken(candidate); ++n) candidate = base + "-" + std::to_string(n);
    return candidate;
}

}  // namespace platform
