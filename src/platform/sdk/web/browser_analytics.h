#pragma once
// The analytics outbox in the browser build: kept in the page's local
// storage under "<app>.analytics" (see StoredOutbox), beside the profile.
// Sent batches have no file to go to in a browser; the web build's entry
// hands them to a MemorySentLog, and the outbox itself keeps the newest
// sent events for a support look.
#include <string_view>

#include "platform/sdk/stored_outbox.h"

namespace platform {

// Sent events kept in the browser: enough for a support look at the last
// matches, small beside what the site's storage grants the profile.
inline constexpr int kBrowserKeptSentEvents = 200;

std::string browserOutboxName(std::string_view app);

// As openOrRecoverStoredOutbox on the page's local storage. With a null
// outbox the game keeps its analytics in memory (MemoryOutbox) and logs why.
StoredOutboxOpening openBrowserOutbox(std::string_view app, int keptSentEvents = kBrowserKeptSentEvents);

}  // namespace platform
