#include "platform/store/profile_file.h"

#include <gtest/gtest.h>

#include <ctime>

#include "platform/store/profile_fixtures.h"

namespace {

namespace fs = std::filesystem;
using testing_files::readBytes;
using testing_files::TempFolder;
using testing_files::writeBytes;

// 2024-01-02 03:04:05 local time.
std::chrono::system_clock::time_point fixedTime() {
    std::tm local{};
    local.tm_year = 124;
    local.tm_mon = 0;
    local.tm_mday = 2;
    local.tm_hour = 3;
    local.tm_min = 4;
    local.tm_sec = 5;
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

constexpr char kSetAsideName[] = "profile.sqlite.damaged-20240102-030405";

class ProfileFileTest : public ::testing::Test {
protected:
    TempFolder folder;
    fs::path path = folder / "profile.sqlite";
};

TEST_F(ProfileFileTest, AMissingProfileIsCreatedWithItsFoldersAndNoNotice) {
    const fs::path nested = folder / "data" / "broadside" / "profile.sqlite";
    platform::GameProfile profile = platform::openOrRecoverProfile(nested, fixedTime());
    ASSERT_TRUE(profile.store) << profile.error;
    EXPECT_EQ(profile.notice, "");
    EXPECT_TRUE(profile.setAsidePath.empty());
    profile.store->setInt("Gold", 3);
    EXPECT_EQ(platform::openOrRecoverProfile(nested).store->getInt("Gold"), 3);
}

TEST_F(ProfileFileTest, AGoodProfileOpensAsItIs) {
    testing_files::writeProfile(path, 3);
    platform::GameProfile profile = platform::openOrRecoverProfile(path, fixedTime());
    ASSERT_TRUE(profile.store) << profile.error;
    EXPECT_EQ(profile.notice, "");
    EXPECT_EQ(profile.store->getText("Nickname"), "Captain");
    EXPECT_EQ(folder.names(), (std::set<std::string>{"profile.sqlite"}));
}

class DamagedProfileTest : public ProfileFileTest,
                           public ::testing::WithParamInterface<testing_files::DamagedCase> {};

TEST_P(DamagedProfileTest, IsSetAsideByteForByteAndAFreshProfileStarts) {
    GetParam().make(path);
    const std::string damagedBytes = readBytes(path);
    platform::GameProfile profile = platform::openOrRecoverProfile(path, fixedTime());
    ASSERT_TRUE(profile.store) << profile.error;

    const fs::path aside = folder / kSetAsideName;
    EXPECT_EQ(profile.setAsidePath, aside);
    EXPECT_EQ(readBytes(aside), damagedBytes);
    EXPECT_NE(profile.notice.find(aside.string()), std::string::npos) << profile.notice;
    EXPECT_NE(profile.notice.find(path.string()), std::string::npos) << profile.notice;

    EXPECT_TRUE(profile.store->entries().empty());
    profile.store->setInt("Gold", 10);
    profile.store.reset();
    platform::GameProfile again = platform::openOrRecoverProfile(path, fixedTime());
    ASSERT_TRUE(again.store) << again.error;
    EXPECT_EQ(again.notice, "");
    EXPECT_EQ(again.store->getInt("Gold"), 10);
    EXPECT_EQ(folder.names(), (std::set<std::string>{"profile.sqlite", kSetAsideName}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedProfileTest, ::testing::ValuesIn(testing_files::kDamagedCases),
                         testing_files::damagedCaseName);

TEST_F(ProfileFileTest, SettingAsideNeverReplacesAnEarlierSetAsideFile) {
    writeBytes(folder / kSetAsideName, "first damaged file");
    writeBytes(folder / (std::string(kSetAsideName) + "-2-journal"), "a journal already named -2");
    writeBytes(path, "second damaged file");
    platform::GameProfile profile = platform::openOrRecoverProfile(path, fixedTime());
    ASSERT_TRUE(profile.store) << profile.error;
    EXPECT_EQ(profile.setAsidePath, folder / (std::string(kSetAsideName) + "-3"));
    EXPECT_EQ(readBytes(folder / kSetAsideName), "first damaged file");
    EXPECT_EQ(readBytes(profile.setAsidePath), "second damaged file");
}

// A journal left beside a damaged file belongs to it: left behind, SQLite
// would play it back into the fresh profile.
TEST_F(ProfileFileTest, ADamagedFilesJournalMovesWithIt) {
    writeBytes(path, "garbage");
    writeBytes(path.string() + "-journal", "its journal");
    platform::GameProfile profile = platform::openOrRecoverProfile(path, fixedTime());
    ASSERT_TRUE(profile.store) << profile.error;
    EXPECT_EQ(readBytes(profile.setAsidePath.string() + "-journal"), "its journal");
    EXPECT_FALSE(fs::exists(path.string() + "-journal"));
}

TEST_F(ProfileFileTest, AJournalWithoutItsProfileIsSetAsideBeforeAFreshStart) {
    writeBytes(path.string() + "-journal", "orphan journal");
    platform::GameProfile profile = platform::openOrRecoverProfile(path, fixedTime());
    ASSERT_TRUE(profile.store) << profile.error;
    EXPECT_NE(profile.notice, "");
    EXPECT_EQ(readBytes(folder / (std::string(kSetAsideName) + "-journal")), "orphan journal");
    EXPECT_EQ(folder.names(), (std::set<std::string>{"profile.sqlite", std::string(kSetAsideName) + "-journal"}));
}

TEST_F(ProfileFileTest, AProfileThatCannotBeReachedIsLeftWhereItIs) {
    fs::create_directory(path);  // not a file, so not the profile's fault
    platform::GameProfile profile = platform::openOrRecoverProfile(path, fixedTime());
    EXPECT_FALSE(profile.store);
    EXPECT_NE(profile.error, "");
    EXPECT_EQ(folder.names(), (std::set<std::string>{"profile.sqlite"}));
}

TEST_F(ProfileFileTest, SupportReportsAMissingProfileWithoutCreatingIt) {
    for (bool writable : {false, true}) {
        platform::SupportProfile profile = platform::openExistingForSupport(path, writable);
        EXPECT_FALSE(profile.store);
        EXPECT_EQ(profile.problem, "no profile at " + path.string());
        EXPECT_TRUE(folder.names().empty());
    }
}

TEST_F(ProfileFileTest, SupportReportsDamageAndChangesNothing) {
    testing_files::writeProfile(path);
    fs::resize_file(path, 4096);
    const std::string bytes = readBytes(path);
    for (bool writable : {false, true}) {
        platform::SupportProfile profile = platform::openExistingForSupport(path, writable);
        EXPECT_FALSE(profile.store);
        EXPECT_NE(profile.problem.find("damaged"), std::string::npos) << profile.problem;
        EXPECT_NE(profile.problem.find(path.string()), std::string::npos) << profile.problem;
    }
    EXPECT_EQ(readBytes(path), bytes);
    EXPECT_EQ(folder.names(), (std::set<std::string>{"profile.sqlite"}));
}

}  // namespace
