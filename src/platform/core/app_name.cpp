/*
 * Keeps one name for the whole process, empty until set, and builds phrases with their article
 * from it.
 */
#include "platform/core/app_name.h"

namespace platform {
namespace {

std::string& nameHeld() {
    static std::string name;
    return name;
}

}  // namespace

void setApplicationName(std::string_view name) { nameHeld() = std::string(name); }

const std::string& applicationName() { return nameHeld(); }

std::string aNamed(std::string_view what) {
    const std::string& name = nameHeld();
    const std::string phrase = name.empty() ? std::string(what) : name + " " + std::string(what);
    // The first letter of the whole phrase decides, so a name, when set, outweighs `what`.
    const bool vowel = !phrase.empty() && std::string_view("aeiouAEIOU").find(phrase[0]) != std::string_view::npos;
    return (vowel ? "an " : "a ") + phrase;
}

}  // namespace platform
