#include "platform/device/web/browser_device.h"

#include <emscripten.h>

#include <string>

namespace platform {
namespace {

// The page keeps the answer the events last gave; a browser without the
// events keeps navigator.onLine's own.
// clang-format off
EM_JS(void, page_device_listen, (), {
    if (Module.deviceOnline !== undefined) return;
    Module.deviceOnline = typeof navigator === "undefined" || navigator.onLine !== false;
    if (typeof window === "undefined" || !window.addEventListener) return;
    window.addEventListener("online", function() { Module.deviceOnline = true; });
    window.addEventListener("offline", function() { Module.deviceOnline = false; });
});
// clang-format on

// clang-format off
EM_JS(int, page_device_online, (), { return Module.deviceOnline === false ? 0 : 1; });
// clang-format on

// Copies at most `room` - 1 bytes of the text into `out`, ending it with a
// NUL; anything that is not a short string gives the empty text.
// clang-format off
EM_JS(void, page_device_text, (int which, char* out, int room), {
    var text = "";
    try {
        if (typeof navigator !== "undefined") {
            if (which === 0) {
                text = (navigator.languages && navigator.languages.length) ? navigator.languages[0] : navigator.language;
            } else if (navigator.connection) {
                text = navigator.connection.type;
            }
        }
    } catch (e) {
        text = "";
    }
    if (typeof text !== "string" || text.length >= room) text = "";
    stringToUTF8(text, out, room);
});
// clang-format on

std::string browserText(int which) {
    char text[ReportedDevice::kLongestTag + 1] = {};
    page_device_text(which, text, static_cast<int>(sizeof text));
    return text;
}

}  // namespace

BrowserDevice::BrowserDevice() { page_device_listen(); }

std::string BrowserDevice::systemLanguage() const {
    reported_.setLanguageTag(browserText(0));
    return reported_.systemLanguage();
}

Reachability BrowserDevice::reachability() const {
    reported_.setOnline(page_device_online() != 0);
    reported_.setConnectionType(browserText(1));
    return reported_.reachability();
}

}  // namespace platform
