#pragma once
// The profile and the analytics outbox of a build that keeps everything in
// one storage of named texts (a browser's local storage): "<app>.profile"
// and "<app>.analytics" side by side. What cannot be kept there is kept in
// memory for the run, with the words a desktop player gets for the same:
// `notSaving` when the profile cannot be used, `analyticsNotice` when the
// outbox cannot, `profileNotice` when a damaged profile was set aside.
#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "platform/sdk/analytics_outbox.h"
#include "platform/sdk/sent_batch_log.h"
#include "platform/store/key_value_store.h"
#include "platform/store/named_text_storage.h"

namespace platform {

struct StoredServices {
    std::unique_ptr<KeyValueStore> store;     // never null
    std::string profileNotice;                // a damaged profile was set aside: tell the player
    std::string notSaving;                    // the store is only in memory: why
    std::unique_ptr<AnalyticsOutbox> outbox;  // never null
    std::unique_ptr<SentBatchLog> sent;       // never null; sent batches have no file to go to
    std::string analyticsNotice;              // a damaged outbox set aside, or one kept in memory
};

std::string storedProfileName(std::string_view app);
std::string storedOutboxName(std::string_view app);

StoredServices openStoredServices(NamedTextStorage& storage, std::string_view app, int keptSentEvents,
                                  std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

}  // namespace platform
