/*
 * Checks a language tag from outside before looking up its name, and turns two stored flags into a
 * reachability answer. The tag is translated when it is set, so reading the language only returns
 * the stored name.
 */
#include "platform/device/reported_device.h"

namespace platform {

std::string languageNameFromTag(std::string_view tag) {
    if (tag.empty()) return "English";
    if (tag.size() > ReportedDevice::kLongestTag) return "Unknown";
    // The primary subtag is two or three letters; anything else is no language.
    std::size_t letters = 0;
    while (letters < tag.size() &&
           ((tag[letters] >= 'a' && tag[letters] <= 'z') || (tag[letters] >= 'A' && tag[letters] <= 'Z')))
        ++letters;
    // "fr-CA" stops at the hyphen and passes; "fr1" stops at a digit and fails. The size test
    // comes first so that tag[letters] is not read past the end.
    const bool ends = letters == tag.size() || tag[letters] == '-' || tag[letters] == '_';
    if (letters < 2 || letters > 3 || !ends) return "Unknown";
    return languageNameFromLocale(std::string(tag.substr(0, letters)));
}

void ReportedDevice::setLanguageTag(std::string_view tag) { language_ = languageNameFromTag(tag); }

Reachability ReportedDevice::reachability() const {
    if (!online_) return Reachability::NotReachable;
    return cellular_ ? Reachability::ViaCarrier : Reachability::ViaLocalNetwork;
}

}  // namespace platform
