/*
 * Appends each line to a bounded queue, echoing it to stderr on request, and searches the kept
 * lines by substring.
 */
#include "platform/core/log.h"

#include <cstdio>

namespace platform {

void Log::debug(std::string_view line) {
    if (echo_) std::fprintf(stderr, "[log] %.*s\n", static_cast<int>(line.size()), line.data());
    recent_.emplace_back(line);
    if (recent_.size() > kKeep) recent_.pop_front();
}

bool Log::contains(std::string_view fragment) const {
    for (const auto& l : recent_)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace platform
