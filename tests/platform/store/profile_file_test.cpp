/*
 * Opens profiles in a scratch folder and checks the disk as closely as the returned result. Most
 * tests put the folder in some state, call openOrRecoverProfile with a fixed time, and then look
 * at the store, the notice or error, and the names of the files. Comparing the whole set of names
 * is what catches stray journals, copies and scratch files. The support tests call
 * openExistingForSupport, which has to report trouble and change nothing.
 */
#include "platform/store/profile_file.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <vector>

#include "platform/store/profile_fixtures.h"

namespace {

namespace fs = std::filesystem;
using testing_files::fixedTime;
using testing_files::readBytes;
using testing_files::TempFolder;
using testing_files::writeBytes;

// Carries the time of fixedTime() as date and time, so the two must change together. Tests pass
// that time in to know the set-aside name beforehand.
constexpr char kSetAsideName[] = "profile.sqlite.damaged-20240102-030405";
constexpr char kLastGood[] = "profile.sqlite.last-good";

class ProfileFileTest : public ::testing::Test {
protected:
    TempFolder folder;
    // Uses folder, so it must stay declared after it. This is only a name: no file exists there
    // until a test or the code under test makes one.
    fs::path path = folder / "profile.sqlite";
};

TEST_F(ProfileFileTest, AMissingProfileIsCreatedWithItsFoldersAndNoNotice) {
    const fs::path nested = folder / "data" / "someapp" / "profile.sqlite";
    platform::GameProfile profile = platform::openOrRecoverProfile(nested, fixedTime());
    ASSERT_TRUE(profile.store) << profile.error;
    EXPECT_EQ(profile.notice, "");
    EXPECT_TRUE(profile.setAsidePath.empty());
    profile.store->setInt("Gold", 3);
    // The first store is still open here, so its write must already be visible to a second opening
    // and not wait for the first to close.
    EXPECT_EQ(platform::openOrRecoverProfile(nested).store->getInt("Gold"), 3);
}

TEST_F(ProfileFileTest, AGoodProfileOpensAsItIs) {
    testing_files::writeProfile(path, 3);
    platform::GameProfile profile = platform::openOrRecoverProfile(path, fixedTime());
    ASSERT_TRUE(profile.store) << profile.error;
    EXPECT_EQ(profile.notice, "");
    EXPECT_EQ(profile.store->getText("Nickname"), "Captain");
    // An ordinary start also leaves a last-good copy, the one extra name expected beside a good
    // profile.
    EXPECT_EQ(folder.names(), (std::set<std::string>{"profile.sqlite", kLastGood}));
}

// Adds a damaged case as parameter to the same fixture, so each case gets its own folder and has
// its file made at path.
class DamagedProfileTest : public ProfileFileTest, public ::testing::WithParamInterface<testing_files::DamagedCase> {};

TEST_P(DamagedProfileTest, IsSetAsideByteForByteAndAFreshProfileStarts) {
    GetParam().make(path);
    // Read before the opening, because afterwards path holds a fresh profile and the old bytes are
    // found only under the set-aside name.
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
    // Ends the first run, so that the next start must find an ordinary profile: no notice and no
    // second set-aside file.
    profile.store.reset();
    platform::GameProfile again = platform::openOrRecoverProfile(path, fixedTime());
    ASSERT_TRUE(again.store) << again.error;
    EXPECT_EQ(again.notice, "");
    EXPECT_EQ(again.store->getInt("Gold"), 10);
    EXPECT_EQ(folder.names(), (std::set<std::string>{"profile.sqlite", kSetAsideName, kLastGood}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedProfileTest, ::testing::ValuesIn(testing_files::kDamagedCases),
                         testing_files::damagedCaseName);

// Two names are taken here, the second only through its journal, so the file must get "-3". Under
// "-2" it would lie beside a foreign journal, which SQLite would take for its own because it pairs
// the two by name.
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

// SQLite finds a journal by the database's name, so a fresh profile made beside this one would be
// treated as its owner. The journal is therefore moved first, and the player gets a notice
// although no profile was damaged.
TEST_F(ProfileFileTest, AJournalWithoutItsProfileIsSetAsideBeforeAFreshStart) {
    writeBytes(path.string() + "-journal", "orphan journal");
    platform::GameProfile profile = platform::openOrRecoverProfile(path, fixedTime());
    ASSERT_TRUE(profile.store) << profile.error;
    EXPECT_NE(profile.notice, "");
    EXPECT_EQ(readBytes(folder / (std::string(kSetAsideName) + "-journal")), "orphan journal");
    EXPECT_EQ(folder.names(),
              (std::set<std::string>{"profile.sqlite", std::string(kSetAsideName) + "-journal", kLastGood}));
}

// Failing to open is kept apart from being damaged: there is an error and no store, but nothing is
// set aside and no fresh profile takes the name.
TEST_F(ProfileFileTest, AProfileThatCannotBeReachedIsLeftWhereItIs) {
    fs::create_directory(path);  // not a file, so not the profile's fault
    platform::GameProfile profile = platform::openOrRecoverProfile(path, fixedTime());
    EXPECT_FALSE(profile.store);
    EXPECT_NE(profile.error, "");
    EXPECT_EQ(folder.names(), (std::set<std::string>{"profile.sqlite"}));
}

// Both modes are tried, since opening for writing could easily create the file as a side effect.
// The message is compared whole, so a new wording has to be changed here too.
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
    // Leaves a file that still begins like a real profile but has lost its later rows.
    fs::resize_file(path, 4096);
    const std::string bytes = readBytes(path);
    for (bool writable : {false, true}) {
        platform::SupportProfile profile = platform::openExistingForSupport(path, writable);
        EXPECT_FALSE(profile.store);
        EXPECT_NE(profile.problem.find("damaged"), std::string::npos) << profile.problem;
        EXPECT_NE(profile.problem.find(path.string()), std::string::npos) << profile.problem;
    }
    // Compared after both modes have run, so neither the read-only nor the writable opening may
    // repair, move or replace the file.
    EXPECT_EQ(readBytes(path), bytes);
    EXPECT_EQ(folder.names(), (std::set<std::string>{"profile.sqlite"}));
}

// ---- the last-good copy ---------------------------------------------------------------

// A profile damaged after a good start comes back as it was at that start,
// and the damaged bytes are still kept.
TEST_F(ProfileFileTest, ADamagedProfileIsRestoredFromTheLastGoodCopy) {
    {
        platform::GameProfile first = platform::openOrRecoverProfile(path, fixedTime());
        ASSERT_TRUE(first.store) << first.error;
        first.store->setInt("Gold", 1234);
        first.store->setInt("Ship2", 1);
        std::string error;
        // Called after the two writes, so the copy holds Gold 1234 and Ship2 1, the values each
        // round below expects back.
        ASSERT_TRUE(platform::keepLastGood(*first.store, path, error)) << error;
    }
    // All kinds share one folder, so each restore must also leave a usable last-good copy for the
    // round after it.
    for (const auto& kind : testing_files::kDamagedCases) {
        // Clears the profile of the round before. Some cases run CREATE TABLE entries, which would
        // fail on a file that already has that table.
        fs::remove(path);
        kind.make(path);
        const std::string damaged = readBytes(path);
        platform::GameProfile again = platform::openOrRecoverProfile(path, fixedTime());
        ASSERT_TRUE(again.store) << kind.name << ": " << again.error;
        EXPECT_TRUE(again.restored) << kind.name;
        EXPECT_EQ(again.store->getInt("Gold"), 1234) << kind.name;
        EXPECT_EQ(again.store->getInt("Ship2"), 1) << kind.name;
        EXPECT_EQ(readBytes(again.setAsidePath), damaged) << kind.name;
        EXPECT_NE(again.notice.find("restored"), std::string::npos) << again.notice;
        // Closes the store before the next round removes and rewrites the file at the same path.
        again.store.reset();
        // Each round passes the same fixed time and so wants the same set-aside name; clearing it
        // lets the next round use that name again.
        for (const auto& item : fs::directory_iterator(folder.path())) {
            if (item.path().filename().string().find(".damaged-") != std::string::npos) fs::remove(item.path());
        }
    }
}

// A last-good copy that is itself damaged is not used; a fresh profile starts.
TEST_F(ProfileFileTest, ADamagedLastGoodCopyIsNotRestored) {
    testing_files::writeBytes(folder / kLastGood, "not a profile");
    testing_files::writeBytes(path, "not a profile either");
    platform::GameProfile profile = platform::openOrRecoverProfile(path, fixedTime());
    ASSERT_TRUE(profile.store) << profile.error;
    EXPECT_FALSE(profile.restored);
    EXPECT_NE(profile.notice.find("a new profile was started"), std::string::npos) << profile.notice;
}

// On a full disk the damaged file stays where it is, and the player is not
// told a new profile was started that could not be made.
TEST_F(ProfileFileTest, ADamagedProfileOnAFullDiskIsLeftAsItIsAndSaysSo) {
    testing_files::kDamagedCases[0].make(path);  // an empty file
    // Replaces the empty file, so the damaged profile has 3000 bytes to lose and the comparison at
    // the end can show a change.
    writeBytes(path, std::string(3000, 'x'));
    const std::string bytes = readBytes(path);
    // The size limit set below holds for a whole process, and a lowered hard limit cannot be
    // raised again without privileges. The opening therefore runs in a child, and only its exit
    // code comes back.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A write past the limit raises SIGXFSZ, which ends the process by default. With the
        // signal ignored the write returns an error instead, as it would on a full disk.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1024, 1024};  // a fresh profile needs 8 KiB
        setrlimit(RLIMIT_FSIZE, &limit);
        platform::GameProfile profile = platform::openOrRecoverProfile(path, fixedTime());
        const bool saidSo = profile.error.find("left as it is") != std::string::npos &&
                            profile.notice.find("new profile") == std::string::npos;
        // _exit runs no destructors, so the child does not delete the scratch folder it shares
        // with the parent. Code 10 means a store was opened after all, 11 that the messages were
        // wrong, and 0 that all went as expected.
        _exit(profile.store ? 10 : saidSo ? 0 : 11);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readBytes(path), bytes);
    // Neither a set-aside file nor a half-made new profile may remain after the failure.
    EXPECT_EQ(folder.names(), (std::set<std::string>{"profile.sqlite"}));
}

// ---- leftovers and links -----------------------------------------------------------------

TEST_F(ProfileFileTest, ScratchFilesOfADeadRunGoAndThoseOfALiveOneStay) {
    testing_files::writeProfile(path, 2);
    // The number at the end is a process id. The parent process serves as a run that is still
    // alive, so this file must be kept.
    const std::string live = "profile.sqlite.new-" + std::to_string(getppid());
    // This number is far above the process ids Linux hands out, so no live run can own these
    // names. The list has a new profile, its journal, a last-good copy and a restore, each left
    // half-made.
    const std::vector<std::string> dead = {"profile.sqlite.new-999999999", "profile.sqlite.new-999999999-journal",
                                           "profile.sqlite.last-good.new-999999999",
                                           "profile.sqlite.restore-999999999"};
    for (const std::string& name : dead) writeBytes(folder / name, "half-made");
    writeBytes(folder / live, "being made");
    // Has the scratch prefix but letters where the process id belongs, so it must not be cleared
    // away.
    writeBytes(folder / "profile.sqlite.new-notes", "not ours");
    platform::GameProfile profile = platform::openOrRecoverProfile(path, fixedTime());
    ASSERT_TRUE(profile.store) << profile.error;
    EXPECT_EQ(folder.names(), (std::set<std::string>{"profile.sqlite", kLastGood, live, "profile.sqlite.new-notes"}));
}

TEST_F(ProfileFileTest, AJournalLeftOverFromACrashIsRemovedOnceRolledBack) {
    testing_files::writeProfile(path, 2);
    // A journal of zeros has no valid header, so SQLite finds nothing to play back and the profile
    // keeps its rows. The leftover file itself must still go.
    writeBytes(folder / "profile.sqlite-journal", std::string(512, '\0'));
    platform::GameProfile profile = platform::openOrRecoverProfile(path, fixedTime());
    ASSERT_TRUE(profile.store) << profile.error;
    EXPECT_EQ(profile.store->getText("Nickname"), "Captain");
    EXPECT_FALSE(fs::exists(folder / "profile.sqlite-journal"));
}

// A check that follows the link finds no file, yet the name is taken. The error has to speak of
// the link and its absent target, because "already exists" would puzzle a player who sees no
// profile.
TEST_F(ProfileFileTest, ADanglingLinkAsTheProfileIsCalledThatAndNothingIsCreated) {
    fs::create_symlink(folder / "gone.sqlite", path);
    platform::GameProfile profile = platform::openOrRecoverProfile(path, fixedTime());
    EXPECT_FALSE(profile.store);
    EXPECT_NE(profile.error.find("symbolic link"), std::string::npos) << profile.error;
    EXPECT_NE(profile.error.find("does not exist"), std::string::npos) << profile.error;
    EXPECT_EQ(profile.error.find("already exists"), std::string::npos) << profile.error;
    // The one name is the link itself, still in place; the next check shows that nothing was
    // created at its target.
    EXPECT_EQ(folder.names(), (std::set<std::string>{"profile.sqlite"}));
    EXPECT_FALSE(fs::exists(folder / "gone.sqlite"));
}

// The game writes only to a regular file of its own; a support look may
// follow a link to read.
TEST_F(ProfileFileTest, ALinkToAProfileIsReadButNeverWrittenThrough) {
    const fs::path real = folder / "real.sqlite";
    testing_files::writeProfile(real, 2);
    fs::create_symlink(real, path);
    // Read from the target, since that is the file a write through the link would change.
    const std::string bytes = readBytes(real);
    platform::GameProfile profile = platform::openOrRecoverProfile(path, fixedTime());
    EXPECT_FALSE(profile.store);
    EXPECT_NE(profile.error.find("symbolic link"), std::string::npos) << profile.error;
    // Support access for writing is refused just as the game is; only the read-only opening that
    // follows may go through the link.
    EXPECT_FALSE(platform::openExistingForSupport(path, true).store);
    platform::SupportProfile look = platform::openExistingForSupport(path, false);
    ASSERT_TRUE(look.store) << look.problem;
    EXPECT_EQ(look.store->getText("Nickname"), "Captain");
    EXPECT_EQ(readBytes(real), bytes);
}

// A read-only look at a profile in write-ahead-log mode leaves no "-wal" or
// "-shm" beside it.
TEST_F(ProfileFileTest, ALookAtAWriteAheadLogProfileCreatesNothingBesideIt) {
    testing_files::writeProfile(path, 3);
    testing_files::runSql(path, "PRAGMA journal_mode = WAL;");
    // The mode is stored in the database file, while closing the last connection removes the log.
    // The look therefore starts from a profile in this mode with nothing beside it.
    ASSERT_FALSE(fs::exists(path.string() + "-wal"));
    const std::string bytes = readBytes(path);
    platform::SupportProfile look = platform::openExistingForSupport(path, false);
    ASSERT_TRUE(look.store) << look.problem;
    EXPECT_EQ(look.store->getInt("key2"), 2);
    // Closed before the names are listed, so the check covers what remains once the look is over.
    look.store.reset();
    EXPECT_EQ(folder.names(), (std::set<std::string>{"profile.sqlite"}));
    EXPECT_EQ(readBytes(path), bytes);
}

// With changes still in the log but no index, reading would have to create
// the index: the look is refused, says why, and changes nothing.
TEST_F(ProfileFileTest, ALookAtALogWithoutItsIndexIsRefusedAndChangesNothing) {
    testing_files::writeProfile(path, 3);
    testing_files::runSql(path, "PRAGMA journal_mode = WAL;");
    // An empty log is enough for this case: "-wal" is present and there is no "-shm" beside it.
    writeBytes(path.string() + "-wal", "");
    const auto names = folder.names();
    platform::SupportProfile look = platform::openExistingForSupport(path, false);
    EXPECT_FALSE(look.store);
    EXPECT_NE(look.problem.find("write-ahead"), std::string::npos) << look.problem;
    // The profile and its log must both still be there, with no index added.
    EXPECT_EQ(folder.names(), names);
}

}  // namespace
