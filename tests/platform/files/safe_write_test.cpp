/*
 * Puts different things at a target path, calls writeFileReplacing on it and looks at what is left
 * on disk. The table cases share one body: prepare the folder, note its names, write, compare the
 * result and message, then check the contents and the names again. A free path or a regular file
 * takes the new bytes, while a pipe, a symbolic link or a folder is refused and kept. Two more
 * tests cover a write that fails partway and a folder that does not exist.
 */
#include "platform/files/safe_write.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "platform/store/profile_fixtures.h"

namespace {

namespace fs = std::filesystem;
using testing_files::TempFolder;

const std::string kNew = "new bytes\n";
const std::string kOld = "old bytes\n";

// What is put at the path before the write, and what must hold after it.
struct TargetCase {
    const char* name;
    std::function<void(const TempFolder&)> prepare;  // makes folder/"target"
    bool written;
    const char* reason;                            // part of the message when refused
    std::function<void(const TempFolder&)> check;  // what must be left
};

// Uses symlink_status because it looks at the path itself. The plain status follows links, so a
// link to a regular file would pass as one.
void isRegularWith(const fs::path& p, const std::string& bytes) {
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(p)));
    EXPECT_EQ(testing_files::readBytes(p), bytes);
}

const TargetCase kTargets[] = {
    {"new_file", [](const TempFolder&) {}, true, "", [](const TempFolder& f) { isRegularWith(f / "target", kNew); }},
    {"regular_file_replaced", [](const TempFolder& f) { testing_files::writeBytes(f / "target", kOld); }, true, "",
     [](const TempFolder& f) { isRegularWith(f / "target", kNew); }},
    {"named_pipe", [](const TempFolder& f) { ASSERT_EQ(::mkfifo((f / "target").c_str(), 0600), 0); }, false,
     "it is a named pipe", [](const TempFolder& f) { EXPECT_TRUE(fs::is_fifo(fs::symlink_status(f / "target"))); }},
    {"symlink_to_a_file",
     [](const TempFolder& f) {
         // The linked file starts with the old bytes, so a write that went through the link would
         // show.
         testing_files::writeBytes(f / "elsewhere", kOld);
         fs::create_symlink(f / "elsewhere", f / "target");
     },
     false, "it is a symbolic link",
     [](const TempFolder& f) {
         EXPECT_TRUE(fs::is_symlink(fs::symlink_status(f / "target")));
         isRegularWith(f / "elsewhere", kOld);
     }},
    {"dangling_symlink", [](const TempFolder& f) { fs::create_symlink(f / "nowhere", f / "target"); }, false,
     "it is a symbolic link",
     [](const TempFolder& f) {
         EXPECT_TRUE(fs::is_symlink(fs::symlink_status(f / "target")));
         // Writing through a dangling link would create the file it points at, so that file must
         // still be missing.
         EXPECT_FALSE(fs::exists(fs::symlink_status(f / "nowhere")));
     }},
    {"folder", [](const TempFolder& f) { fs::create_directory(f / "target"); }, false, "it is a folder",
     [](const TempFolder& f) { EXPECT_TRUE(fs::is_empty(f / "target")); }},
};

class WriteFileReplacing : public ::testing::TestWithParam<TargetCase> {};

TEST_P(WriteFileReplacing, ReplacesOnlyARegularFileAndLeavesNoScratch) {
    const TargetCase& c = GetParam();
    TempFolder folder;
    c.prepare(folder);
    // Taken after prepare, so that extra files such as "elsewhere" count as expected.
    const auto namesBefore = folder.names();
    std::string error;
    const bool ok = platform::writeFileReplacing(folder / "target", kNew, error);
    EXPECT_EQ(ok, c.written) << error;
    if (!c.written) {
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_NE(error.find((folder / "target").string()), std::string::npos) << "the message names the path";
    }
    c.check(folder);
    auto namesAfter = folder.names();
    // The target is added to both sets because a new file appears only after the write and the
    // other cases have it before. Any other new name is then a difference and fails the
    // comparison.
    namesAfter.insert("target");
    auto expected = namesBefore;
    expected.insert("target");
    EXPECT_EQ(namesAfter, expected) << "no scratch file is left behind";
}

INSTANTIATE_TEST_SUITE_P(Targets, WriteFileReplacing, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<TargetCase>& info) { return std::string(info.param.name); });

TEST(WriteFileReplacingErrors, AFileSizeLimitIsReportedAndTheOldFileKept) {
    TempFolder folder;
    testing_files::writeBytes(folder / "target", kOld);
    // 65536 bytes against a limit of 4096, so the write cannot complete.
    const std::string big(64 * 1024, 'x');
    // The limit is set in a child so the test process keeps its own.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // SIGXFSZ would by default kill the child at the limit. With the signal ignored the write
    // fails with an error that can be reported. Leaving through _exit keeps the child from running
    // the exit handlers and destructors that belong to the parent.
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // A failed expectation in the child would not reach the parent's results, so the outcome
        // travels in the exit code.
        std::string error;
        const bool ok = platform::writeFileReplacing(folder / "target", big, error);
        const bool said = error.find("size limit") != std::string::npos;
        ::_exit(ok ? 10 : said ? 0 : 11);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit code means something only after a normal exit, so a child killed by a signal must
    // fail here first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: the write claimed success; 11: the message did not name the limit";
    isRegularWith(folder / "target", kOld);
    EXPECT_EQ(folder.names(), (std::set<std::string>{"target"}));
}

TEST(WriteFileReplacingErrors, AMissingFolderIsReported) {
    TempFolder folder;
    std::string error;
    EXPECT_FALSE(platform::writeFileReplacing(folder / "no" / "such" / "x.png", kNew, error));
    EXPECT_NE(error.find("folder"), std::string::npos) << error;
}

}  // namespace
