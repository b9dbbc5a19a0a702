// The sent-batch file: whole batches appended as lines, moved aside at the
// size limit with a bounded number of older files, never written through
// something that is not a regular file.
#include "platform/sdk/sent_batch_log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/store/profile_fixtures.h"
#include "support/case_names.h"

namespace {

namespace fs = std::filesystem;
using testing_files::readBytes;
using testing_files::TempFolder;

class SentBatchLogTest : public ::testing::Test {
protected:
    TempFolder folder;
    fs::path path = folder / "sent.jsonl";
};

TEST_F(SentBatchLogTest, AppendsEachBatchAsLinesToAFileOnlyItsOwnerReads) {
    // 1 << 20 is 1,048,576 bytes, which this test never comes near, so no file is moved aside.
    platform::JsonLinesFile log(path, 1 << 20, 3);
    ASSERT_TRUE(log.append({R"({"a":1})", R"({"b":2})"})) << log.lastError();
    ASSERT_TRUE(log.append({R"({"c":3})"})) << log.lastError();
    // Each element becomes a line with its own break, the last one included, so the next batch can
    // be appended without looking at how the file ends.
    EXPECT_EQ(readBytes(path), "{\"a\":1}\n{\"b\":2}\n{\"c\":3}\n");
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask removes the file type, which st_mode holds as well, and leaves the permissions:
    // read and write for the owner, nothing for others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_TRUE(log.append({})) << "an empty batch is nothing to write";
    EXPECT_EQ(folder.names(), (std::set<std::string>{"sent.jsonl"}));
}

// Each batch here is one line of 9 bytes with its line break.
struct RotationCase {
    const char* name;
    // The most bytes the current file may hold after an append, unless a single batch is bigger by
    // itself.
    std::uintmax_t limit;
    // How many older files may stay beside the current one, which is not counted.
    int kept;
    int batches;
    std::vector<std::pair<std::string, std::string>> files;  // name -> contents afterwards
};

std::string batchLine(int i) { return "batch-" + std::to_string(i) + "\n"; }

// With a limit of 18, two lines take 16 bytes and share a file; a third would make 24, so the file
// first becomes .1 and batch 2 starts a new one. With a limit of 9 every batch gets its own file:
// after five batches with two kept, batch 4 is current, 3 is in .1, 2 is in .2, and 0 and 1 are
// gone.
const RotationCase kRotations[] = {
    {"UnderTheLimitOneFile", 100, 3, 4, {{"sent.jsonl", batchLine(0) + batchLine(1) + batchLine(2) + batchLine(3)}}},
    {"ExactlyAtTheLimitStays", 18, 3, 2, {{"sent.jsonl", batchLine(0) + batchLine(1)}}},
    {"PastTheLimitMovesAside", 18, 3, 3, {{"sent.jsonl", batchLine(2)}, {"sent.jsonl.1", batchLine(0) + batchLine(1)}}},
    {"OldestBeyondTheKeptCountGoes",
     9,
     2,
     5,
     {{"sent.jsonl", batchLine(4)}, {"sent.jsonl.1", batchLine(3)}, {"sent.jsonl.2", batchLine(2)}}},
    {"NoneKept", 9, 0, 3, {{"sent.jsonl", batchLine(2)}}},
    // A batch bigger than the limit is never split: it fills a file of its own.
    {"ABatchBiggerThanTheLimit", 4, 1, 2, {{"sent.jsonl", batchLine(1)}, {"sent.jsonl.1", batchLine(0)}}},
};

class RotationTest : public SentBatchLogTest, public ::testing::WithParamInterface<RotationCase> {};

TEST_P(RotationTest, LeavesTheseFiles) {
    const RotationCase& c = GetParam();
    platform::JsonLinesFile log(path, c.limit, c.kept);
    for (int i = 0; i < c.batches; ++i) {
        std::string line = batchLine(i);
        // append() adds the line break itself, so the one from batchLine() has to go.
        line.pop_back();
        ASSERT_TRUE(log.append({line})) << log.lastError();
    }
    std::set<std::string> expectedNames;
    for (const auto& [name, contents] : c.files) {
        expectedNames.insert(name);
        EXPECT_EQ(readBytes(folder / name), contents) << name;
    }
    // Compared as a whole set, so an older file that should have been deleted is noticed as well
    // as a missing one.
    EXPECT_EQ(folder.names(), expectedNames);
}

INSTANTIATE_TEST_SUITE_P(Limits, RotationTest, ::testing::ValuesIn(kRotations), test_names::byDescription);

struct HostileCase {
    const char* name;
    void (*make)(const fs::path& p, const fs::path& elsewhere);
};

const HostileCase kHostile[] = {
    {"LinkInItsPlace",
     [](const fs::path& p, const fs::path& elsewhere) {
         // The text by which the test later recognises that the target was left alone.
         testing_files::writeBytes(elsewhere, "precious\n");
         fs::create_symlink(elsewhere, p);
     }},
    {"DanglingLink", [](const fs::path& p, const fs::path& elsewhere) { fs::create_symlink(elsewhere, p); }},
    {"PipeInItsPlace", [](const fs::path& p, const fs::path&) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
    {"FolderInItsPlace", [](const fs::path& p, const fs::path&) { fs::create_directory(p); }},
};

class HostileSentLogTest : public SentBatchLogTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileSentLogTest, RefusesAndTouchesNothing) {
    TempFolder other;
    const fs::path elsewhere = other / "target";
    GetParam().make(path, elsewhere);
    const auto before = folder.names();
    platform::JsonLinesFile log(path, 1 << 20, 3);
    // Must come back with a refusal and not hang: opening a pipe for writing normally blocks until
    // someone reads from it.
    EXPECT_FALSE(log.append({"line"}));
    EXPECT_NE(log.lastError().find("sent.jsonl"), std::string::npos) << log.lastError();
    EXPECT_EQ(folder.names(), before);
    // True for the link to an existing file. It would also become true if a dangling link were
    // followed, and the comparison would then fail, as the new file would not hold this text.
    if (fs::exists(elsewhere)) {
        EXPECT_EQ(readBytes(elsewhere), "precious\n");
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, HostileSentLogTest, ::testing::ValuesIn(kHostile), test_names::byDescription);

TEST_F(SentBatchLogTest, AnOlderFileThatIsNotRegularStopsTheMoveAndLosesNothing) {
    // "first" and its break are 6 bytes, over the limit of 4, but they are accepted because the
    // file is new. The next batch therefore has to move the file to .1 before it can be written.
    platform::JsonLinesFile log(path, 4, 2);
    ASSERT_TRUE(log.append({"first"}));
    // Occupies the name the move needs, with a link that leads nowhere.
    fs::create_symlink(folder / "elsewhere", log.rotatedPath(1));
    EXPECT_FALSE(log.append({"second"}));
    // The second batch is refused whole: it is neither appended past the limit nor written over
    // the first one.
    EXPECT_EQ(readBytes(path), "first\n");
    EXPECT_TRUE(fs::is_symlink(log.rotatedPath(1)));
}

}  // namespace
