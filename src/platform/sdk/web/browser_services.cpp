/*
 * Gathers the browser build's stored services and its device into one heap object that the caller
 * owns.
 */
#include "platform/sdk/web/browser_services.h"

#include "platform/store/web/local_storage.h"

namespace platform {

std::unique_ptr<BrowserServices> openBrowserServices(std::string_view app) {
    auto services = std::make_unique<BrowserServices>();
    services->kept = openStoredServices(browserLocalStorage(), app, kBrowserKeptSentEvents);
    return services;
}

}  // namespace platform
