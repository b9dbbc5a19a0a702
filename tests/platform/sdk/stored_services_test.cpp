// The profile and outbox of a build that keeps everything in one storage of
// named texts (a browser's): what is kept where, and what the player is told
// when the storage cannot keep them.
#include "platform/sdk/stored_services.h"

#include <gtest/gtest.h>

#include "platform/store/fake_text_storage.h"

namespace {

using testing_files::FakeTextStorage;

TEST(StoredServices, ProfileAndOutboxLiveSideBySideAndSurviveTheNextStart) {
    FakeTextStorage storage;
    {
        platform::StoredServices services = platform::openStoredServices(storage, "app", 50);
        EXPECT_TRUE(services.profileNotice.empty());
        EXPECT_TRUE(services.notSaving.empty());
        EXPECT_TRUE(services.analyticsNotice.empty());
        services.store->setInt("Gold", 300);
        ASSERT_TRUE(services.outbox->add(platform::OutboxKind::Event, "level_start", {{"level_count", 1}}));
    }
    EXPECT_TRUE(storage.taken("app.profile"));
    EXPECT_TRUE(storage.taken("app.analytics"));
    platform::StoredServices again = platform::openStoredServices(storage, "app", 50);
    EXPECT_EQ(again.store->getInt("Gold"), 300);
    ASSERT_EQ(again.outbox->events().size(), 1u);
    EXPECT_EQ(again.outbox->events()[0].name, "level_start");
}

TEST(StoredServices, ADamagedProfileIsToldAndTheRunGoesOnSaving) {
    FakeTextStorage storage;
    storage.kept["app.profile"] = "{}";
    platform::StoredServices services = platform::openStoredServices(storage, "app", 50);
    EXPECT_NE(services.profileNotice.find("could not be read"), std::string::npos) << services.profileNotice;
    EXPECT_TRUE(services.notSaving.empty());
    services.store->setInt("Gold", 1);
    EXPECT_TRUE(services.store->saving());
}

// Storage switched off (a private window): the game still plays, in memory,
// and says nothing is saved, as a desktop does when its profile cannot open.
TEST(StoredServices, AStorageThatCannotBeUsedPlaysInMemoryAndSaysSo) {
    FakeTextStorage storage;
    storage.readsFail = true;
    platform::StoredServices services = platform::openStoredServices(storage, "app", 50);
    ASSERT_TRUE(services.store);
    ASSERT_TRUE(services.outbox);
    ASSERT_TRUE(services.sent);
    EXPECT_NE(services.notSaving.find("cannot use the profile in the test storage under \"app.profile\""),
              std::string::npos)
        << services.notSaving;
    EXPECT_NE(services.analyticsNotice.find("this run keeps its analytics in memory"), std::string::npos)
        << services.analyticsNotice;
    services.store->setInt("Gold", 5);
    EXPECT_EQ(services.store->getInt("Gold"), 5);
    EXPECT_TRUE(services.outbox->add(platform::OutboxKind::Event, "e", {}));
    EXPECT_EQ(storage.writesLanded, 0);
}

}  // namespace
