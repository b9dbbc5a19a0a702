#include "platform/sdk/stored_services.h"

#include "platform/sdk/stored_outbox.h"
#include "platform/store/memory_store.h"
#include "platform/store/sealed_text_store.h"

namespace platform {

std::string storedProfileName(std::string_view app) { return std::string(app) + ".profile"; }
std::string storedOutboxName(std::string_view app) { return std::string(app) + ".analytics"; }

StoredServices openStoredServices(NamedTextStorage& storage, std::string_view app, int keptSentEvents,
                                  std::chrono::system_clock::time_point now) {
    StoredServices services;
    StoredProfile profile = openOrRecoverStoredProfile(storage, storedProfileName(app), now);
    services.profileNotice = std::move(profile.notice);
    if (profile.store) {
        services.store = std::move(profile.store);
    } else {
        services.store = std::make_unique<MemoryStore>();
        services.notSaving = std::move(profile.error);
    }
    // Opened whether or not the profile could be, so a failure of one leaves the other in use.
    StoredOutboxOpening outbox = openOrRecoverStoredOutbox(storage, storedOutboxName(app), keptSentEvents, now);
    services.analyticsNotice = std::move(outbox.notice);
    if (outbox.outbox) {
        services.outbox = std::move(outbox.outbox);
    } else {
        services.outbox = std::make_unique<MemoryOutbox>(keptSentEvents);
        services.analyticsNotice = outbox.error + "; this run keeps its analytics in memory";
    }
    // Sent batches are logged in memory even when the outbox itself is stored.
    services.sent = std::make_unique<MemorySentLog>();
    return services;
}

}  // namespace platform
