#pragma once
// What the game may ask of the device: its language and whether a network is reachable.
#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class Reachability { NotReachable, ViaCarrier, ViaLocalNetwork };

class Device {
public:
    virtual ~Device() = default;
    // English name of the system language ("English", "French", "Russian", ...).
    virtual std::string systemLanguage() const = 0;
    virtual Reachability reachability() const = 0;
    // Online by either way of reaching a network.
    bool networkReachable() const { return reachability() != Reachability::NotReachable; }
};

// The machine the game runs on: the language from the environment, the
// network from the machine's own interfaces. Nothing is sent to find out,
// and the look is cheap enough to ask for whenever the answer is needed.
class LocalDevice final : public Device {
public:
    // `offline` answers "not reachable" whatever the machine says.
    explicit LocalDevice(bool offline = false) : offline_(offline) {}
    std::string systemLanguage() const override;
    Reachability reachability() const override;

private:
    bool offline_;
};

// Fixed answers, for tests, headless runs and screenshots.
class FixedDevice final : public Device {
public:
    std::string language = "English";
    bool reachable = true;
    std::string systemLanguage() const override { return language; }
    Reachability reachability() const override {
        return reachable ? Reachability::ViaLocalNetwork : Reachability::NotReachable;
    }
};

// Maps a locale such as "fr_FR.UTF-8" to "French"; unknown codes give "Unknown".
std::string languageNameFromLocale(const std::string& locale);

// The language as gettext picks it from the environment (`get` reads a
// variable, null when unset): the locale from LC_ALL, LC_MESSAGES or LANG,
// whichever is set first; LANGUAGE's first choice before it, unless the
// locale is "C" or "POSIX". English when nothing is set.
std::string languageFromEnvironment(const std::function<const char*(const char*)>& get);

// One address of one network interface, as far as reachability cares.
struct InterfaceAddress {
    std::string interfaceName;
    bool upAndRunning = false;
    bool loopback = false;
    // IPv4 outside 169.254.0.0/16, or IPv6 outside fe80::/10: an address a
    // network handed out, not one the machine gave itself.
    bool routable = false;
};

// Reachable when a non-loopback interface that is up has a routable address:
// by local network if any such interface is not a mobile modem ("wwan…",
// "ppp…"), otherwise by carrier.
Reachability reachabilityFrom(const std::vector<InterfaceAddress>& addresses);

}  // namespace platform
