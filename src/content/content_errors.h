#pragma once
// Faults in the game's data files met while building a scene, such as an
// arena file that is missing or broken. The scene still loads, in a safe
// stand-in form, so a bad file never crashes the game; whoever runs the game
// provides this as an engine service and passes the messages on (the
// command line prints them). Each message also goes to the debug log.
#include <functional>
#include <string>
#include <vector>

namespace game {

class ContentErrors {
public:
    void report(const std::string& message) {
        messages_.push_back(message);
        if (onError) onError(message);
    }
    const std::vector<std::string>& messages() const { return messages_; }
    std::function<void(const std::string&)> onError;

private:
    std::vector<std::string> messages_;
};

}  // namespace game
