#pragma once
// What the game may ask of the device: its language and whether a network is reachable.
#include <string>

namespace platform {

class Device {
public:
    virtual ~Device() = default;
    // English name of the system language ("English", "French", "Russian", ...).
    virtual std::string systemLanguage() const = 0;
    virtual bool networkReachable() const = 0;
};

// Reads LANGUAGE / LC_ALL / LC_MESSAGES / LANG; the network is taken as
// reachable unless told otherwise (no probe is sent from here).
class LocalDevice final : public Device {
public:
    std::string systemLanguage() const override;
    bool networkReachable() const override { return reachable_; }
    void setNetworkReachable(bool r) { reachable_ = r; }

private:
    bool reachable_ = true;
};

// Fixed answers for tests.
class FixedDevice final : public Device {
public:
    std::string language = "English";
    bool reachable = true;
    std::string systemLanguage() const override { return language; }
    bool networkReachable() const override { return reachable; }
};

// Maps a locale such as "fr_FR.UTF-8" to "French"; unknown codes give "Unknown".
std::string languageNameFromLocale(const std::string& locale);

}  // namespace platform
