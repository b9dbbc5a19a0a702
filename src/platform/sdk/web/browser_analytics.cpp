/*
 * Opens the analytics outbox in the browser's local storage, leaving recovery of a damaged one to
 * openOrRecoverStoredOutbox.
 */
#include "platform/sdk/web/browser_analytics.h"

#include "platform/store/web/local_storage.h"

namespace platform {

std::string browserOutboxName(std::string_view app) { return std::string(app) + ".analytics"; }

StoredOutboxOpening openBrowserOutbox(std::string_view app, int keptSentEvents) {
    return openOrRecoverStoredOutbox(browserLocalStorage(), browserOutboxName(app), keptSentEvents);
}

}  // namespace platform
