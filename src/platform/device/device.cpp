/*
 * Turns environment variables into a language name and the machine's network interfaces into a
 * reachability answer. LocalDevice only fetches the raw input, through std::getenv or getifaddrs,
 * and hands it to functions that decide from their arguments alone, so the rules can be tried with
 * made-up input. Answers are not cached: a call looks at the environment or the interfaces again.
 */
#include "platform/device/device.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cstdint>
#include <cstdlib>
#include <map>

namespace platform {
namespace {

// The prefix test takes "C.UTF-8" as the C locale too; its dot keeps out names that merely begin
// with C.
bool isCLocale(const std::string& locale) { return locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0; }

bool routableAddress(const sockaddr* address) {
    if (address->sa_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
        // The address is stored in network byte order. After ntohl the first octet is on top, so
        // 169.254.x.y shifted right by 16 gives 0xa9fe.
        const std::uint32_t host = ntohl(v4->sin_addr.s_addr);
        return (host >> 16) != 0xa9fe && host != 0;  // not 169.254/16, not unset
    }
    if (address->sa_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
        const unsigned char* b = v6->sin6_addr.s6_addr;
        // A /10 prefix covers all of b[0] and the top two bits of b[1], so the 0xc0 mask makes
        // fe80 through febf match.
        return !(b[0] == 0xfe && (b[1] & 0xc0) == 0x80) && !IN6_IS_ADDR_UNSPECIFIED(&v6->sin6_addr);
    }
    return false;
}

std::vector<InterfaceAddress> machineAddresses() {
    std::vector<InterfaceAddress> out;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return out;
    for (const ifaddrs* a = list; a; a = a->ifa_next) {
        // An interface can be listed without an address, and routableAddress reads the family
        // without checking for null.
        if (!a->ifa_addr) continue;
        const bool up = (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING);
        out.push_back(
            {a->ifa_name ? a->ifa_name : "", up, (a->ifa_flags & IFF_LOOPBACK) != 0, routableAddress(a->ifa_addr)});
    }
    freeifaddrs(list);
    return out;
}

}  // namespace

std::string languageNameFromLocale(const std::string& locale) {
    static const std::map<std::string, std::string> names = {
        {"en", "English"},    {"fr", "French"},    {"de", "German"},     {"es", "Spanish"},  {"it", "Italian"},
        {"pt", "Portuguese"}, {"ru", "Russian"},   {"uk", "Ukrainian"},  {"pl", "Polish"},   {"tr", "Turkish"},
        {"ja", "Japanese"},   {"ko", "Korean"},    {"zh", "Chinese"},    {"ar", "Arabic"},   {"nl", "Dutch"},
        {"sv", "Swedish"},    {"cs", "Czech"},     {"el", "Greek"},      {"he", "Hebrew"},   {"hi", "Hindi"},
        {"id", "Indonesian"}, {"th", "Thai"},      {"vi", "Vietnamese"}, {"fi", "Finnish"},  {"da", "Danish"},
        {"no", "Norwegian"},  {"nb", "Norwegian"}, {"hu", "Hungarian"},  {"ro", "Romanian"}, {"bg", "Bulgarian"}};
    std::string code;
    for (char c : locale) {
        // "pt_BR.UTF-8" stops at the underscore and gives "pt"; the colon lets a LANGUAGE list
        // such as "fr:de" give its first choice, "fr".
        if (c == '_' || c == '.' || c == '-' || c == '@' || c == ':') break;
        code += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    if (code == "c" || code == "posix") return "English";
    auto it = names.find(code);
    return it == names.end() ? "Unknown" : it->second;
}

std::string languageFromEnvironment(const std::function<const char*(const char*)>& get) {
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = get(name);
        // A variable set to the empty string counts as unset, and the search goes on to the next
        // name.
        if (v && *v) {
            locale = v;
            break;
        }
    }
    // With LANG=C and LANGUAGE=fr the answer is English, because this return comes before LANGUAGE
    // is read.
    if (locale.empty() || isCLocale(locale)) return "English";
    const char* choices = get("LANGUAGE");
    if (choices && *choices && *choices != ':') return languageNameFromLocale(choices);
    return languageNameFromLocale(locale);
}

Reachability reachabilityFrom(const std::vector<InterfaceAddress>& addresses) {
    Reachability best = Reachability::NotReachable;
    for (const InterfaceAddress& a : addresses) {
        if (!a.upAndRunning || a.loopback || !a.routable) continue;
        const bool modem = a.interfaceName.rfind("wwan", 0) == 0 || a.interfaceName.rfind("ppp", 0) == 0;
        // Anything but a modem settles the answer at once, while a modem is only remembered, since
        // a later entry may do better: wwan0 followed by eth0 gives ViaLocalNetwork.
        if (!modem) return Reachability::ViaLocalNetwork;
        best = Reachability::ViaCarrier;
    }
    return best;
}

std::string LocalDevice::systemLanguage() const {
    return languageFromEnvironment([](const char* name) { return std::getenv(name); });
}

Reachability LocalDevice::reachability() const {
    if (offline_) return Reachability::NotReachable;
    return reachabilityFrom(machineAddresses());
}

}  // namespace platform
