/*
 * Checks how the profile's path is chosen from two environment-style values and how its missing
 * folders are made. The path cases go through one table with both values passed in as arguments,
 * so the results do not depend on the machine's own environment. The folder tests work in a real
 * scratch folder and look at the disk afterwards as well as at the returned value.
 */
#include "platform/store/data_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/store/profile_fixtures.h"

namespace {

struct PathCase {
    const char* xdgDataHome;
    const char* home;
    const char* expected;  // empty: no place can be found
};

TEST(ProfilePath, FollowsTheXdgRules) {
    const PathCase cases[] = {
        {"/data", "/home/ann", "/data/someapp/profile.sqlite"},
        {nullptr, "/home/ann", "/home/ann/.local/share/someapp/profile.sqlite"},
        {"", "/home/ann", "/home/ann/.local/share/someapp/profile.sqlite"},
        {"relative/dir", "/home/ann", "/home/ann/.local/share/someapp/profile.sqlite"},  // relative is invalid
        {"/data", nullptr, "/data/someapp/profile.sqlite"},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
        {"relative", "also/relative", ""},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(std::string(c.xdgDataHome ? c.xdgDataHome : "(unset)") + " / " + (c.home ? c.home : "(unset)"));
        const platform::DataPath found = platform::profilePathFrom("someapp", c.xdgDataHome, c.home);
        EXPECT_EQ(found.path.string(), c.expected);
        // A path and an error exclude each other: a row with an empty expected path must come with
        // an error.
        EXPECT_EQ(found.error.empty(), *c.expected != '\0');
    }
}

TEST(CreateFolders, MakesEveryMissingFolderForTheOwnerOnly) {
    testing_files::TempFolder folder;
    const auto deep = folder / "a" / "b" / "c";
    std::string error;
    ASSERT_TRUE(platform::createFolders(deep, error)) << error;
    EXPECT_TRUE(std::filesystem::is_directory(deep));
    struct stat info {};
    ASSERT_EQ(stat((folder / "a").c_str(), &info), 0);
    // Looks at "a", the outermost folder made, since the folders on the way must be as private as
    // the last one.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_TRUE(platform::createFolders(deep, error)) << "an existing folder is fine";
}

TEST(CreateFolders, FailsWhenAFileIsInTheWay) {
    testing_files::TempFolder folder;
    testing_files::writeBytes(folder / "a", "file");
    std::string error;
    EXPECT_FALSE(platform::createFolders(folder / "a" / "b", error));
    EXPECT_NE(error, "");
    EXPECT_EQ(testing_files::readBytes(folder / "a"), "file");
}

}  // namespace
