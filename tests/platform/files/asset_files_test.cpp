#include "platform/files/asset_files.h"

#include <gtest/gtest.h>

#include "platform/store/profile_fixtures.h"

namespace {

TEST(AssetsFolder, TheVariableWinsOnlyWhenItHoldsAPath) {
    EXPECT_EQ(platform::assetsFolderFrom("/opt/broadside/assets", "/src/assets"), "/opt/broadside/assets");
    EXPECT_EQ(platform::assetsFolderFrom("", "/src/assets"), "/src/assets");
    EXPECT_EQ(platform::assetsFolderFrom(nullptr, "/src/assets"), "/src/assets");
}

TEST(ReadTextFile, ReturnsTheBytesOrSaysWhyNot) {
    testing_files::TempFolder folder;
    const std::string bytes("{\"a\": 1}\n\0tail", 14);  // a NUL must not cut the text short
    testing_files::writeBytes(folder / "x.json", bytes);
    testing_files::writeBytes(folder / "empty.json", "");

    const platform::TextFile whole = platform::readTextFile(folder / "x.json");
    EXPECT_EQ(whole.error, "");
    EXPECT_EQ(whole.text, bytes);

    const platform::TextFile empty = platform::readTextFile(folder / "empty.json");
    EXPECT_EQ(empty.error, "");
    EXPECT_EQ(empty.text, "");

    EXPECT_EQ(platform::readTextFile(folder / "missing.json").error, "there is no such file");
    EXPECT_EQ(platform::readTextFile(folder.path()).error, "it is a folder, not a file");
}

}  // namespace
