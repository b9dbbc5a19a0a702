/*
 * Checks how the assets folder is chosen and how a text file is read under a size limit. The
 * reading tests put a file, a link or something else at a path in a temporary folder and compare
 * the text and the error that come back. A read that works leaves the error empty, and a refusal
 * leaves the text empty. An empty file gives both empty, so the error is what tells success from
 * refusal.
 */
#include "platform/files/asset_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "platform/store/profile_fixtures.h"

namespace {

namespace fs = std::filesystem;

// The message in the last refusal row spells this number out, so the two must change together.
constexpr std::size_t kLimit = 1024;

// An empty value counts the same as no value: both give the fallback folder.
TEST(AssetsFolder, TheVariableWinsOnlyWhenItHoldsAPath) {
    EXPECT_EQ(platform::assetsFolderFrom("/opt/someapp/assets", "/src/assets"), "/opt/someapp/assets");
    EXPECT_EQ(platform::assetsFolderFrom("", "/src/assets"), "/src/assets");
    EXPECT_EQ(platform::assetsFolderFrom(nullptr, "/src/assets"), "/src/assets");
}

// The application names the variable; no other variable is read.
TEST(AssetsFolder, ReadsTheVariableTheApplicationNames) {
    // The environment belongs to the whole process, so the variable is removed again at the end
    // for the sake of later tests.
    setenv("ASSET_FILES_TEST_FOLDER", "/opt/named/assets", 1);
    EXPECT_EQ(platform::assetsFolder("ASSET_FILES_TEST_FOLDER", "/src/assets"), "/opt/named/assets");
    EXPECT_EQ(platform::assetsFolder("ASSET_FILES_TEST_UNSET", "/src/assets"), "/src/assets");
    EXPECT_EQ(platform::assetsFolder(nullptr, "/src/assets"), "/src/assets");
    unsetenv("ASSET_FILES_TEST_FOLDER");
}

TEST(ReadTextFile, ReturnsTheBytesOrSaysWhyNot) {
    testing_files::TempFolder folder;
    // The length is given because a string built from the literal alone would end at the NUL: nine
    // bytes before it, the NUL, and four after make 14.
    const std::string bytes("{\"a\": 1}\n\0tail", 14);  // a NUL must not cut the text short
    testing_files::writeBytes(folder / "x.json", bytes);
    testing_files::writeBytes(folder / "empty.json", "");
    testing_files::writeBytes(folder / "at-limit.json", std::string(kLimit, 'a'));
    fs::create_symlink(folder / "x.json", folder / "link.json");

    const platform::TextFile whole = platform::readTextFile(folder / "x.json", kLimit);
    EXPECT_EQ(whole.error, "");
    EXPECT_EQ(whole.text, bytes);
    EXPECT_EQ(platform::readTextFile(folder / "link.json", kLimit).text, bytes) << "a link to a regular file is read";
    // The limit itself is allowed: 1024 bytes are read here, and 1025 are refused in the table
    // below.
    EXPECT_EQ(platform::readTextFile(folder / "at-limit.json", kLimit).text.size(), kLimit);

    const platform::TextFile empty = platform::readTextFile(folder / "empty.json", kLimit);
    EXPECT_EQ(empty.error, "");
    EXPECT_EQ(empty.text, "");
}

struct RefusalCase {
    const char* name;
    std::function<void(const testing_files::TempFolder&)> prepare;  // makes folder/"x.json"
    const char* error;
};

// Opening a pipe for reading normally waits for a writer, and none comes here, so a plain open
// would hang the test. /dev/zero has no end, and the link to it is judged by what it points at.
const RefusalCase kRefusals[] = {
    {"missing", [](const testing_files::TempFolder&) {}, "there is no such file"},
    {"folder", [](const testing_files::TempFolder& f) { fs::create_directory(f / "x.json"); },
     "it is a folder, not a file"},
    {"named_pipe_does_not_hang",
     [](const testing_files::TempFolder& f) { ASSERT_EQ(::mkfifo((f / "x.json").c_str(), 0600), 0); },
     "it is a named pipe, not a regular file"},
    {"link_to_an_endless_device",
     [](const testing_files::TempFolder& f) { fs::create_symlink("/dev/zero", f / "x.json"); },
     "it is a device or socket, not a regular file"},
    {"one_byte_over_the_limit",
     [](const testing_files::TempFolder& f) { testing_files::writeBytes(f / "x.json", std::string(kLimit + 1, 'a')); },
     "it is larger than the limit of 1024 bytes"},
};

class ReadTextFileRefuses : public ::testing::TestWithParam<RefusalCase> {};

// An ASSERT that fails inside prepare leaves only that lambda, so the read below still runs.
TEST_P(ReadTextFileRefuses, WithAPlainReasonAndNoText) {
    testing_files::TempFolder folder;
    GetParam().prepare(folder);
    const platform::TextFile f = platform::readTextFile(folder / "x.json", kLimit);
    EXPECT_EQ(f.error, GetParam().error);
    EXPECT_EQ(f.text, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadTextFileRefuses, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) {
                             // The case name becomes part of the test name, so it must be unique
                             // and hold only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

}  // namespace
