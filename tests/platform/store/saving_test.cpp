// What the file store does when the file fails it: a lock held by another
// program, a write that cannot land. It stops saving, says so once, keeps
// the session's values in memory and never touches the file again.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/profile_fixtures.h"
#include "platform/store/sqlite_store.h"

namespace {

using platform::SqliteStore;
using namespace std::chrono_literals;

// Another program holding the profile's lock, as long as it lives.
class OtherProgramsLock {
public:
    explicit OtherProgramsLock(const std::filesystem::path& path) {
        EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~OtherProgramsLock() { release(); }
    void release() {
        if (!db_) return;
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

class SavingTest : public ::testing::Test {
protected:
    testing_files::TempFolder folder;
    std::filesystem::path path = folder / "profile.sqlite";
    std::unique_ptr<SqliteStore> store;
    std::vector<std::string> told;

    void SetUp() override {
        store = std::move(SqliteStore::open(path).store);
        ASSERT_TRUE(store);
        store->setInt("Gold", 500);
        store->setInt("firstStart12", 1);
        store->setLockWait(20ms);
        store->onStoppedSaving([this](const std::string& problem) { told.push_back(problem); });
    }
};

// The read that used to give 0 under a lock gives what the session knew,
// and nothing after it reaches the file, even once the lock is gone.
TEST_F(SavingTest, AReadUnderALockGivesTheKnownValueAndStopsSavingForGood) {
    const std::string before = testing_files::readBytes(path);
    OtherProgramsLock lock(path);
    store->setRecheckInterval(0ms);
    EXPECT_EQ(store->getInt("firstStart12"), 1);
    EXPECT_EQ(store->getInt("Gold"), 500);
    EXPECT_FALSE(store->saving());
    lock.release();
    store->setInt("Gold", 0);
    EXPECT_FALSE(store->writeGroup([&] { store->setInt("Ship1", 1); }));
    EXPECT_EQ(store->addInt("level_count", 1), std::nullopt);
    EXPECT_EQ(store->getInt("Gold"), 0) << "the session plays on with its own values";
    EXPECT_EQ(store->getInt("level_count"), 1);
    EXPECT_EQ(testing_files::readBytes(path), before) << "nothing reached the file";
    ASSERT_EQ(told.size(), 1u) << "told once, not at every failure";
    EXPECT_NE(told[0].find("checking the profile"), std::string::npos) << told[0];
}

// Once stopped, the store asks nothing of the file: no write waits on the
// lock again (the count of file checks stays where it was).
TEST_F(SavingTest, AWriteUnderALockStopsSavingAndLaterOnesNeverTouchTheFile) {
    OtherProgramsLock lock(path);
    store->setInt("Gold", 600);
    EXPECT_FALSE(store->saving());
    const long long checks = store->fileChecks();
    for (int i = 0; i < 5; ++i) {
        store->setInt("Gold", 600 + i);
        store->writeGroup([&] { store->setInt("Ship2", 1); });
        store->addInt("level_count", 1);
        (void)store->getInt("Gold");
    }
    EXPECT_EQ(store->fileChecks(), checks);
    lock.release();
    EXPECT_EQ(told.size(), 1u);
    auto reopened = SqliteStore::open(path);
    ASSERT_TRUE(reopened.store) << reopened.problem;
    EXPECT_EQ(reopened.store->getInt("Gold"), 500) << "the last saved value, whole";
    EXPECT_EQ(reopened.store->getInt("Ship2"), 0);
}

TEST_F(SavingTest, ACallbackGivenAfterTheFailureIsToldAtOnce) {
    {
        OtherProgramsLock lock(path);
        store->setInt("Gold", 1);
    }
    std::string late;
    store->onStoppedSaving([&](const std::string& problem) { late = problem; });
    EXPECT_EQ(late, store->problem());
    EXPECT_NE(late, "");
}

// The hangar reads the profile many times a frame: those reads come from
// memory, and the file is asked for changes at most once an interval.
TEST_F(SavingTest, ReadsComeFromMemoryAndAnOutsideEditShowsAtTheNextCheck) {
    store->setRecheckInterval(std::chrono::hours(1));
    (void)store->getInt("Gold");
    const long long checks = store->fileChecks();
    for (int i = 0; i < 1000; ++i) (void)store->getInt("Gold");
    EXPECT_EQ(store->fileChecks(), checks);
    testing_files::runSql(path, "UPDATE entries SET int_value = 777 WHERE key = 'Gold';");
    EXPECT_EQ(store->getInt("Gold"), 500) << "trusted until the next check";
    store->setRecheckInterval(30ms);
    std::this_thread::sleep_for(40ms);
    EXPECT_EQ(store->getInt("Gold"), 777);
    EXPECT_TRUE(store->saving());
}

// A group's reads are what the file holds, so a purchase never pays from a
// balance another program has already spent.
TEST_F(SavingTest, AGroupReadsTheFileAsItIsUnderItsLock) {
    store->setRecheckInterval(std::chrono::hours(1));
    (void)store->getInt("Gold");
    testing_files::runSql(path, "UPDATE entries SET int_value = 100 WHERE key = 'Gold';");
    int seen = 0;
    EXPECT_TRUE(store->writeGroup([&] { seen = store->getInt("Gold"); }));
    EXPECT_EQ(seen, 100);
}

struct AddCase {
    const char* what;
    const char* stored;  // SQL value for the key, or nullptr for none
    int delta, low, high;
    int expected;
};

// The add is one statement of the file store: it must bring values stored
// outside the range inside before adding, and never overflow.
TEST_F(SavingTest, AddIntClampsWhateverTheFileHolds) {
    const AddCase cases[] = {
        {"a missing key counts as zero", nullptr, 5, 0, 100, 5},
        {"a text counts as zero", "'many'", 5, 0, 100, 5},
        {"a value past the high end comes back to it first", "5000000000", -1, 0, 100, 99},
        {"a value below the low end comes up to it first", "-5000000000", 1, 0, 100, 1},
        {"the sum stops at the high end", "99", 5, 0, 100, 100},
        {"the sum stops at the low end", "3", -5, 0, 100, 0},
        {"the widest range and the largest delta", "2147483647", 2147483647, INT_MIN, INT_MAX, INT_MAX},
    };
    for (const AddCase& c : cases) {
        testing_files::runSql(path, "DELETE FROM entries WHERE key = 'n';");
        if (c.stored) {
            const bool text = c.stored[0] == '\'';
            testing_files::runSql(path, std::string("INSERT INTO entries VALUES ('n', ") + (text ? "NULL, " : "") +
                                            c.stored + (text ? ");" : ", NULL);"));
        }
        store->setRecheckInterval(0ms);
        EXPECT_EQ(store->addInt("n", c.delta, c.low, c.high), c.expected) << c.what;
        EXPECT_EQ(SqliteStore::open(path).store->getInt("n"), c.expected) << c.what;
    }
    EXPECT_TRUE(store->saving());
}

// Three games counting on one profile at once lose no count. They open the
// profile first and then all count at the same moment.
TEST_F(SavingTest, ThreeProcessesAddingAtOnceLoseNothing) {
    store.reset();
    constexpr int kProcesses = 3, kAdds = 100;
    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            close(go[1]);
            // The test is about lost updates, not waits: a child starved of the
            // lock on a loaded machine (opening takes it too) waits its turn.
            auto own = SqliteStore::open(path);
            for (int tries = 0; !own.store && own.status == SqliteStore::Status::Failed && tries < 60; ++tries)
                own = SqliteStore::open(path);
            if (!own.store) {
                fprintf(stderr, "%s\n", own.problem.c_str());
                _exit(10);
            }
            own.store->setLockWait(120000ms);
            char byte = 1;
            if (write(ready[1], &byte, 1) != 1) _exit(12);
            close(ready[1]);
            if (read(go[0], &byte, 1) != 0) _exit(12);  // end of file: go
            for (int i = 0; i < kAdds; ++i) {
                if (!own.store->addInt("level_count", 1)) {
                    fprintf(stderr, "%s\n", own.store->problem().c_str());
                    _exit(11);
                }
            }
            _exit(0);
        }
        children.push_back(child);
    }
    close(ready[1]);
    close(go[0]);
    char byte = 0;
    int readies = 0;
    while (read(ready[0], &byte, 1) == 1) ++readies;  // end of file once every child is ready or gone
    EXPECT_EQ(readies, kProcesses);
    close(go[1]);
    close(ready[0]);
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "exit " << WEXITSTATUS(status);
    }
    EXPECT_EQ(SqliteStore::open(path).store->getInt("level_count"), kProcesses * kAdds);
}

TEST_F(SavingTest, AReadOnlyFileIsToldAtOpeningNotAtTheFirstLostWrite) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes to read-only files";
    store.reset();
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    auto opened = SqliteStore::open(path);
    ASSERT_TRUE(opened.store) << opened.problem;
    EXPECT_FALSE(opened.store->saving());
    EXPECT_NE(opened.store->problem().find("read-only"), std::string::npos);
}

}  // namespace
