// Messages about the application's files name it only as it names itself.
#include "platform/core/app_name.h"

#include <gtest/gtest.h>

#include "platform/sdk/sqlite_outbox.h"
#include "platform/store/profile_fixtures.h"
#include "platform/store/sqlite_store.h"

namespace {

// Leaves no name behind for the next test.
class AppNameTest : public ::testing::Test {
protected:
    // The name is shared by the whole process. Resetting it in the destructor covers a test that
    // stops early at a failed assertion too.
    ~AppNameTest() override { platform::setApplicationName(""); }
    testing_files::TempFolder folder;
};

TEST_F(AppNameTest, FilesOfAnotherProgramAreToldByTheNameGiven) {
    const auto path = folder / "foreign.sqlite";
    // An application id of 7 marks the file as another program's, so the profile store and the
    // outbox must both refuse it.
    testing_files::runSql(path, "PRAGMA application_id = 7; CREATE TABLE t (x);");
    // Opens the same file again on each call, so the messages are made with the name set at that
    // moment. Read-only mode leaves the file as it was for the second round.
    auto problems = [&] {
        return std::pair{platform::SqliteStore::open(path, platform::SqliteStore::Mode::ReadOnly).problem,
                         platform::SqliteOutbox::open(path, platform::SqliteOutbox::Mode::ReadOnly, 10).problem};
    };
    const auto [unnamedProfile, unnamedOutbox] = problems();
    EXPECT_EQ(unnamedProfile, "it is a database of some other program, not a profile");
    EXPECT_EQ(unnamedOutbox, "it is a database of some other kind, not an analytics outbox");
    platform::setApplicationName("Example");
    EXPECT_EQ(platform::applicationName(), "Example");
    const auto [profile, outbox] = problems();
    EXPECT_EQ(profile, "it is a database of some other program, not an Example profile");
    EXPECT_EQ(outbox, "it is a database of some other kind, not an Example analytics outbox");
    // The first name takes "an" and this one takes "a", so both forms of the article are covered.
    platform::setApplicationName("Tiller");
    EXPECT_EQ(platform::aNamed("profile"), "a Tiller profile");
}

}  // namespace
