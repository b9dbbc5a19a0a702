#pragma once
// The debug log: diagnostics for developers, never shown to the player.
// Keeps the most recent lines so tests and crash reports can read them.
#include <deque>
#include <string>
#include <string_view>

namespace platform {

class Log {
public:
    void debug(std::string_view line);
    void setEcho(bool echo) { echo_ = echo; }
    const std::deque<std::string>& recent() const { return recent_; }
    bool contains(std::string_view fragment) const;
    void clear() { recent_.clear(); }

private:
    static constexpr std::size_t kKeep = 512;
    std::deque<std::string> recent_;
    bool echo_ = false;
};

}  // namespace platform
