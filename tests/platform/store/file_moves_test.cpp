/*
 * Checks that a file moves to a new name with its bytes unchanged, and that a move onto a taken
 * name fails and leaves both files as they were.
 */
#include "platform/store/file_moves.h"

#include <gtest/gtest.h>

#include "platform/store/profile_fixtures.h"

namespace {

TEST(MoveWithoutReplacing, RenamesAndKeepsTheBytes) {
    testing_files::TempFolder folder;
    // The length is given because the text starts with a NUL: two escaped bytes, seven letters and
    // 0xff make 10.
    const std::string bytes("\x00\x01profile\xff", 10);
    testing_files::writeBytes(folder / "from", bytes);
    std::string error;
    ASSERT_TRUE(platform::moveWithoutReplacing(folder / "from", folder / "to", error)) << error;
    EXPECT_EQ(folder.names(), (std::set<std::string>{"to"}));
    EXPECT_EQ(testing_files::readBytes(folder / "to"), bytes);
}

TEST(MoveWithoutReplacing, NeverReplacesAnExistingFile) {
    testing_files::TempFolder folder;
    testing_files::writeBytes(folder / "from", "new");
    testing_files::writeBytes(folder / "to", "old");
    std::string error;
    EXPECT_FALSE(platform::moveWithoutReplacing(folder / "from", folder / "to", error));
    EXPECT_NE(error, "");
    EXPECT_EQ(testing_files::readBytes(folder / "from"), "new");
    EXPECT_EQ(testing_files::readBytes(folder / "to"), "old");
}

}  // namespace
