#pragma once
// A device whose answers are handed to it by whoever can see them, such as a
// web page reading its browser's settings: the language tag ("pt-BR"),
// whether the browser is online, and, where the browser says, the kind of
// connection ("cellular", "wifi"). Everything handed in is outside input and
// is checked: an empty, overlong or strange tag reads as "Unknown" or
// English, never as anything it does not say.
#include <string>
#include <string_view>

#include "platform/device/device.h"

namespace platform {

// The English name of the language a BCP 47 tag names ("fr-CA" gives
// "French"); "English" for an empty tag; "Unknown" for one it does not know.
std::string languageNameFromTag(std::string_view tag);

class ReportedDevice final : public Device {
public:
    // Tags longer than any real one are not read at all.
    static constexpr std::size_t kLongestTag = 35;

    void setLanguageTag(std::string_view tag);
    void setOnline(bool online) { online_ = online; }
    // The Network Information type; empty when the browser does not say.
    void setConnectionType(std::string_view type) { cellular_ = type == "cellular"; }

    std::string systemLanguage() const override { return language_; }
    Reachability reachability() const override;

private:
    std::string language_ = "English";
    bool online_ = true;
    bool cellular_ = false;
};

}  // namespace platform
