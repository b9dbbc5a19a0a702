#pragma once
// What the browser build keeps and asks of the browser, made in one place:
// the profile and the analytics outbox in the page's local storage
// (openStoredServices), and the device as the browser reports it. The web
// build's entry takes these where a desktop opens its profile file, its
// outbox file and the machine's device.
#include <memory>
#include <string_view>

#include "platform/device/web/browser_device.h"
#include "platform/sdk/stored_services.h"

namespace platform {

// Sent events the outbox keeps in the browser, for a support look at the
// last matches: small beside what the site's storage grants the profile.
inline constexpr int kBrowserKeptSentEvents = 200;

struct BrowserServices {
    StoredServices kept;
    BrowserDevice device;
};

std::unique_ptr<BrowserServices> openBrowserServices(std::string_view app);

}  // namespace platform
