/*
 * Opens the SQLite store on a file in a temporary folder and checks what that file holds after a
 * close, a kill or an edit from outside. Opening yields a status, a problem text and, when it
 * succeeds, the store; the mode decides whether a missing file may be created and whether writes
 * are allowed. Most tests end the first connection before opening a second, so the values they
 * compare come from the file and not from memory. The kill tests use forked children, which report
 * an early failure by their exit code. The last tests keep apart a damaged file and one that
 * merely cannot be opened now.
 */
#include "platform/store/sqlite_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>

#include "platform/store/profile_fixtures.h"

namespace {

using platform::SqliteStore;
using Status = SqliteStore::Status;
using Mode = SqliteStore::Mode;
using testing_files::TempFolder;

class SqliteStoreTest : public ::testing::Test {
protected:
    // Must stay above the path, which is built from it: members are initialised in the order they
    // are declared.
    TempFolder folder;
    std::filesystem::path path = folder / "profile.sqlite";
};

TEST_F(SqliteStoreTest, ValuesSurviveClosingAndReopening) {
    {
        auto created = SqliteStore::open(path);
        ASSERT_EQ(created.status, Status::Created) << created.problem;
        created.store->setInt("Gold", 1500);
        created.store->setText("Nickname", "Player40000");
        // The second write replaces the first, so the reopened file has two entries and Gold is
        // 1750.
        created.store->setInt("Gold", 1750);
    }
    auto reopened = SqliteStore::open(path);
    ASSERT_EQ(reopened.status, Status::Opened) << reopened.problem;
    EXPECT_EQ(reopened.store->getInt("Gold"), 1750);
    EXPECT_EQ(reopened.store->getText("Nickname"), "Player40000");
    EXPECT_EQ(reopened.store->entries().size(), 2u);
    EXPECT_TRUE(reopened.store->saving()) << reopened.store->problem();
}

TEST_F(SqliteStoreTest, CreatingLeavesOnlyTheProfileBehind) {
    {
        auto created = SqliteStore::open(path);
        ASSERT_TRUE(created.store);
    }
    // The whole listing is compared, so a journal or temporary file left over from creating the
    // profile would fail this.
    EXPECT_EQ(folder.names(), (std::set<std::string>{"profile.sqlite"}));
}

// The child writes and is killed the moment the write returns: no destructor,
// no flush at exit. Whatever the write promised must already be in the file.
TEST_F(SqliteStoreTest, AProcessKilledRightAfterAWriteLosesNothing) {
    { ASSERT_TRUE(SqliteStore::open(path).store); }
    // The block above has already closed the parent's store. An SQLite connection must not be
    // carried across a fork.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        auto opened = SqliteStore::open(path);
        // The child leaves through _exit or the signal, so it never returns into the test runner.
        // Code 10 means the profile did not open, 11 that a write was not saved, 12 that the child
        // outlived its own kill.
        if (!opened.store) _exit(10);
        opened.store->setInt("Gold", 4242);
        opened.store->setText("Nickname", "Survivor");
        if (!opened.store->saving()) _exit(11);
        kill(getpid(), SIGKILL);
        _exit(12);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // An ordinary exit means the child failed before reaching the kill, and its code then says
    // where.
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    auto reopened = SqliteStore::open(path);
    ASSERT_EQ(reopened.status, Status::Opened) << reopened.problem;
    EXPECT_EQ(reopened.store->getInt("Gold"), 4242);
    EXPECT_EQ(reopened.store->getText("Nickname"), "Survivor");
}

// A child killed in the middle of a group, after some of its writes, leaves
// the file as it was before the group; one killed right after the group
// returns keeps all of it.
TEST_F(SqliteStoreTest, AProcessKilledInsideAGroupLeavesNoneOfItAndAfterItAllOfIt) {
    {
        auto created = SqliteStore::open(path);
        ASSERT_TRUE(created.store);
        created.store->setInt("Gold", 500);
    }
    // The order matters. The kill inside the group leaves Gold at 500, so the second round also
    // starts from 500 and ends at 200. The other way round, the inside kill would start from 200
    // and never match the expected 500.
    for (const bool killInside : {true, false}) {
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            auto opened = SqliteStore::open(path);
            if (!opened.store) _exit(10);
            auto& store = *opened.store;
            const bool landed = store.writeGroup([&] {
                store.setInt("Ship1", 1);
                store.setInt("Gold", store.getInt("Gold") - 300);
                // Both writes have been made but the group has not ended, so nothing is committed
                // and the next opening must show 500 and no ship.
                if (killInside) kill(getpid(), SIGKILL);
            });
            if (!landed) _exit(11);
            kill(getpid(), SIGKILL);
            _exit(12);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
        auto reopened = SqliteStore::open(path);
        ASSERT_EQ(reopened.status, Status::Opened) << reopened.problem;
        EXPECT_EQ(reopened.store->getInt("Gold"), killInside ? 500 : 200) << "killed inside: " << killInside;
        EXPECT_EQ(reopened.store->getInt("Ship1"), killInside ? 0 : 1) << "killed inside: " << killInside;
    }
}

// The support command may edit the profile while the game runs: a game that
// looks at the file on every read sees the change on its next one.
TEST_F(SqliteStoreTest, AWriteThroughOneConnectionIsSeenByAnotherAtOnce) {
    auto game = SqliteStore::open(path);
    ASSERT_TRUE(game.store);
    // Without this the game could answer from memory for a while and miss the change made below.
    game.store->setRecheckInterval(std::chrono::milliseconds(0));
    // A missing key reads as 0. This read also gives the game a remembered state that the other
    // connection's write must then displace.
    EXPECT_EQ(game.store->getInt("Gold"), 0);
    auto support = SqliteStore::open(path, Mode::ExistingOnly);
    ASSERT_EQ(support.status, Status::Opened) << support.problem;
    support.store->setInt("Gold", 99);
    EXPECT_EQ(game.store->getInt("Gold"), 99);
}

TEST_F(SqliteStoreTest, SupportModesReportAMissingFileWithoutCreatingIt) {
    // An ordinary SQLite open creates a missing file. These modes must not, so the folder is
    // checked as well as the status.
    for (Mode mode : {Mode::ExistingOnly, Mode::ReadOnly}) {
        auto opened = SqliteStore::open(path, mode);
        EXPECT_EQ(opened.status, Status::Missing);
        EXPECT_FALSE(opened.store);
        EXPECT_TRUE(folder.names().empty());
    }
}

TEST_F(SqliteStoreTest, AReadOnlyStoreRefusesWritesAndSaysSo) {
    testing_files::writeProfile(path, 2);
    const std::string before = testing_files::readBytes(path);
    auto opened = SqliteStore::open(path, Mode::ReadOnly);
    ASSERT_EQ(opened.status, Status::Opened) << opened.problem;
    EXPECT_EQ(opened.store->getText("Nickname"), "Captain");
    opened.store->setInt("Gold", 5);
    EXPECT_FALSE(opened.store->saving());
    // The refused 5 is not kept in memory either: Gold still reads as the 0 of a missing key.
    EXPECT_EQ(opened.store->getInt("Gold"), 0);
    EXPECT_EQ(testing_files::readBytes(path), before);
}

TEST_F(SqliteStoreTest, AnIntegerBeyondIntWrittenByAnotherToolReadsClamped) {
    testing_files::writeProfile(path, 0);
    // SQLite stores 64-bit integers, so another tool can leave values no int can hold. Reading
    // 5000000000 must give 2147483647; merely cutting it to 32 bits would give 705032704.
    testing_files::runSql(path, "INSERT INTO entries VALUES ('big', 5000000000, NULL), ('small', -5000000000, NULL);");
    auto opened = SqliteStore::open(path);
    ASSERT_TRUE(opened.store) << opened.problem;
    EXPECT_EQ(opened.store->getInt("big"), INT_MAX);
    EXPECT_EQ(opened.store->getInt("small"), INT_MIN);
    const auto entries = opened.store->entries();  // a dump shows what is really there
    // Stops the test before front() is called on an empty list, which would be undefined.
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front().key, "Nickname");
    EXPECT_EQ(entries[1].key, "big");
    EXPECT_EQ(entries[1].intValue, 5000000000LL);
}

TEST_F(SqliteStoreTest, AProfileSwitchedToWriteAheadLogStillOpensAndIsSwitchedBack) {
    testing_files::writeProfile(path, 5);
    // This mode is recorded in the file itself, so it is still in force when the store opens the
    // profile later.
    testing_files::runSql(path, "PRAGMA journal_mode = WAL;");
    {
        auto opened = SqliteStore::open(path);
        ASSERT_EQ(opened.status, Status::Opened) << opened.problem;
        EXPECT_EQ(opened.store->getInt("key4"), 4);
        opened.store->setInt("key4", 44);
    }
    // Checked after the block has closed the store. SQLite keeps the write-ahead log beside the
    // database under this suffix.
    EXPECT_FALSE(std::filesystem::exists(path.string() + "-wal"));
    EXPECT_EQ(SqliteStore::open(path).store->getInt("key4"), 44);
}

// Things that are not the file's fault must never count as damage, or the
// game would set a good profile aside.
TEST_F(SqliteStoreTest, AFolderInThePlaceOfTheFileFailsWithoutBeingCalledDamaged) {
    std::filesystem::create_directory(path);
    EXPECT_EQ(SqliteStore::open(path).status, Status::Failed);
}

TEST_F(SqliteStoreTest, AProfileLockedByAnotherProgramFailsWithoutBeingCalledDamaged) {
    testing_files::writeProfile(path, 2);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // Takes the lock at once instead of at the first write, and in the usual journal mode it keeps
    // readers out too, so the store cannot even examine the file.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    auto opened = SqliteStore::open(path);
    EXPECT_EQ(opened.status, Status::Failed) << opened.problem;
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Once the lock is gone the same file opens normally, which shows that the failure came from
    // the lock and not from the contents.
    EXPECT_EQ(SqliteStore::open(path).status, Status::Opened);
}

// The base fixture is already a gtest test, so only the parameter interface is added.
// TestWithParam would bring in a second test base.
class DamagedFileTest : public SqliteStoreTest, public ::testing::WithParamInterface<testing_files::DamagedCase> {};

TEST_P(DamagedFileTest, IsReportedAsDamagedAndLeftExactlyAsItWas) {
    GetParam().make(path);
    const std::string before = testing_files::readBytes(path);
    const auto names = folder.names();
    // All three modes run on the same file, so each one must leave it untouched for the next. Even
    // the mode that may create a profile must not replace a damaged one.
    for (Mode mode : {Mode::CreateIfMissing, Mode::ExistingOnly, Mode::ReadOnly}) {
        auto opened = SqliteStore::open(path, mode);
        EXPECT_EQ(opened.status, Status::Damaged) << opened.problem;
        EXPECT_FALSE(opened.store);
        EXPECT_NE(opened.problem, "");
    }
    EXPECT_EQ(testing_files::readBytes(path), before);
    // Comparing the names as well as the bytes catches a journal or a copy left beside the damaged
    // file.
    EXPECT_EQ(folder.names(), names);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedFileTest, ::testing::ValuesIn(testing_files::kDamagedCases),
                         testing_files::damagedCaseName);

}  // namespace
