#pragma once
// What the browser build keeps and asks of the browser, made in one place:
// the profile and the analytics outbox in the page's local storage
// (openStoredServices), and the device as the browser reports it. The web
// build's entry takes these where a desktop opens its profile file, its
// outbox file and the machine's device:
//
//   auto services = platform::openBrowserServices("myapp");
//   session.useDevice(services->device);
//   // kept.store for the session; kept.outbox and kept.sent become its
//   // analytics; kept.profileNotice, kept.notSaving and kept.analyticsNotice
//   // are told as a desktop tells them.
//
// The SQLite files (store/sqlite_store, store/profile_file, sdk/sqlite_outbox)
// have no part in that build and are left out of it.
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
