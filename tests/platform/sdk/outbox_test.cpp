// The analytics outbox, in memory and as a file: order, types, batches, the
// limit on sent events; for the file, durability, damage and hostile paths.
#include "platform/sdk/sqlite_outbox.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <memory>

#include "platform/sdk/analytics_outbox.h"
#include "platform/sdk/stored_outbox.h"
#include "platform/store/fake_text_storage.h"
#include "platform/store/profile_fixtures.h"
#include "support/case_names.h"

namespace {

namespace fs = std::filesystem;
using platform::AnalyticsParams;
using platform::OutboxEvent;
using platform::OutboxKind;
using platform::SqliteOutbox;
using testing_files::fixedTime;
using testing_files::TempFolder;

// Far more than any test using it ever sends, so no sent event is dropped by surprise; the test
// about the limit opens its own outbox with 3.
constexpr int kKept = 1000;

// Ships every batch and remembers what it was given.
struct Shipments {
    // Batch number and a copy of its events, in the order of the calls. A refused batch is
    // recorded too, so after a retry the entry to look at is the last one.
    std::vector<std::pair<long long, std::vector<OutboxEvent>>> batches;
    // The answer given to the outbox. It is read when the batch arrives, so a test can change it
    // between two sends.
    bool accept = true;
    // The returned function holds a pointer to this object, which must therefore outlive the
    // sendWaiting call it is handed to.
    platform::AnalyticsOutbox::BatchSender sender() {
        return [this](long long batch, const std::vector<OutboxEvent>& events) {
            batches.emplace_back(batch, events);
            return accept;
        };
    }
};

std::vector<std::string> names(const std::vector<OutboxEvent>& events) {
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(e.name);
    return out;
}

// The batch number of each event in order: 0 while it waits, 1 or higher once it has been sent.
std::vector<long long> batches(const std::vector<OutboxEvent>& events) {
    std::vector<long long> out;
    for (const auto& e : events) out.push_back(e.batch);
    return out;
}

// Both kinds of outbox behave alike; the file kind is reopened before every
// look, so that what is checked is what reached the disk.
struct OutboxKindCase {
    const char* name;
    // With this and storedText both false the case runs on a MemoryOutbox.
    bool file;
    // make() looks at this flag first, so it wins over file.
    bool storedText = false;  // kept whole as one text, as a browser keeps it
};

class OutboxTest : public ::testing::TestWithParam<OutboxKindCase> {
protected:
    // The order of these members matters: they are built from top to bottom, and the initialiser
    // of outbox calls make(), which reads path and storage. They are destroyed in reverse, so the
    // outbox is closed before its folder goes.
    TempFolder folder;
    fs::path path = folder / "p.analytics.sqlite";
    // Lives outside the outbox, so what was written to it survives a reopening, as a file would.
    testing_files::FakeTextStorage storage;
    std::unique_ptr<platform::AnalyticsOutbox> outbox = make(kKept);

    // Opens the kind of outbox the case asks for, always on the same path or storage, so a second
    // call finds what the first one left. It uses EXPECT because ASSERT works only in functions
    // that return void.
    std::unique_ptr<platform::AnalyticsOutbox> make(int kept) {
        if (GetParam().storedText) {
            auto opened = platform::StoredOutbox::open(storage, "outbox", kept);
            EXPECT_TRUE(opened.outbox) << opened.problem;
            return std::move(opened.outbox);
        }
        if (!GetParam().file) return std::make_unique<platform::MemoryOutbox>(kept);
        auto opened = SqliteOutbox::open(path, SqliteOutbox::Mode::CreateIfMissing, kept);
        EXPECT_TRUE(opened.outbox) << opened.problem;
        return std::move(opened.outbox);
    }
    // What the tests compare. The two lasting kinds are opened anew with kKept, whatever limit the
    // test chose before; the memory kind is read as it stands, since a new one would be empty.
    std::vector<OutboxEvent> events() {
        if (GetParam().file || GetParam().storedText) {
            // Closed before the next one opens: the assignment alone would run make() while the
            // old outbox was still open, and the look would not be a true reopening.
            outbox.reset();
            outbox = make(kKept);
        }
        return outbox->events();
    }
};

TEST_P(OutboxTest, KeepsEventsInOrderWithTheirParametersInOrderAndTyped) {
    // The keys are not in alphabetical order, so a store that sorts them fails here. The empty
    // string must come back as a string, and the two numbers are the ends of a 32-bit int; the
    // lowest is written as a subtraction because 2147483648 by itself does not fit an int.
    const AnalyticsParams level = {{"zeta", std::string("ice")},
                                   {"alpha", 3},
                                   {"mid", std::string("")},
                                   {"neg", -2147483647 - 1},
                                   {"max", 2147483647}};
    ASSERT_TRUE(outbox->add(OutboxKind::Event, "level_start", level));
    ASSERT_TRUE(outbox->add(OutboxKind::Progression, "progression", {{"status", std::string("start")}}));
    ASSERT_TRUE(outbox->add(OutboxKind::Event, "empty", {}));
    // The byte 0xff occurs nowhere in valid UTF-8, so this name shows that text is kept byte for
    // byte, neither refused nor repaired.
    ASSERT_TRUE(outbox->add(OutboxKind::Event, "Капитан \xff", {{"ключ", std::string("значение")}}));

    const auto kept = events();
    // ASSERT, because the lines below index the first four events.
    ASSERT_EQ(names(kept), (std::vector<std::string>{"level_start", "progression", "empty", "Капитан \xff"}));
    EXPECT_EQ(kept[0].params, level);
    EXPECT_EQ(kept[0].kind, OutboxKind::Event);
    EXPECT_EQ(kept[1].kind, OutboxKind::Progression);
    EXPECT_TRUE(kept[2].params.empty());
    EXPECT_EQ(kept[3].params, (AnalyticsParams{{"ключ", std::string("значение")}}));
    // Ids have to grow but need not be consecutive.
    for (std::size_t i = 1; i < kept.size(); ++i) EXPECT_GT(kept[i].id, kept[i - 1].id);
    EXPECT_EQ(batches(kept), (std::vector<long long>{0, 0, 0, 0}));
}

TEST_P(OutboxTest, EachSendTakesWhatWaitsAsTheNextBatch) {
    Shipments ship;
    outbox->add(OutboxKind::Event, "a", {});
    outbox->add(OutboxKind::Event, "b", {});
    ASSERT_TRUE(outbox->sendWaiting(ship.sender()));
    outbox->add(OutboxKind::Event, "c", {{"k", 1}});
    ASSERT_TRUE(outbox->sendWaiting(ship.sender()));
    // Sending with nothing waiting counts as success, yet the sender is not called, which is why
    // two batches and not three are expected below.
    ASSERT_TRUE(outbox->sendWaiting(ship.sender()));  // nothing waits: nothing shipped

    ASSERT_EQ(ship.batches.size(), 2u);
    EXPECT_EQ(ship.batches[0].first, 1);
    EXPECT_EQ(names(ship.batches[0].second), (std::vector<std::string>{"a", "b"}));
    // The events handed to the sender already carry their new batch number, not the 0 they waited
    // with.
    EXPECT_EQ(batches(ship.batches[0].second), (std::vector<long long>{1, 1}));
    EXPECT_EQ(ship.batches[1].first, 2);
    EXPECT_EQ(ship.batches[1].second.at(0).params, (AnalyticsParams{{"k", 1}}));
    // Sent events are not removed by sending; they stay, marked with their batch, until the limit
    // pushes them out.
    EXPECT_EQ(batches(events()), (std::vector<long long>{1, 1, 2}));
}

TEST_P(OutboxTest, ABatchNotShippedStaysWaitingAndGoesWithTheNextSend) {
    Shipments ship;
    outbox->add(OutboxKind::Event, "a", {});
    ship.accept = false;
    EXPECT_FALSE(outbox->sendWaiting(ship.sender()));
    EXPECT_FALSE(outbox->lastError().empty());
    // The 0 is read after a reopening for the lasting kinds, so it also shows that no mark of the
    // refused batch was left in the file or the text.
    EXPECT_EQ(batches(events()), (std::vector<long long>{0}));

    outbox->add(OutboxKind::Event, "b", {});
    ship.accept = true;
    ASSERT_TRUE(outbox->sendWaiting(ship.sender()));
    // The refused attempt is the first entry in ship.batches, so back() is the one that went
    // through, with the old event ahead of the new one.
    EXPECT_EQ(names(ship.batches.back().second), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(ship.batches.back().first, 1) << "a batch that failed does not use up its number";
    EXPECT_EQ(batches(events()), (std::vector<long long>{1, 1}));
}

TEST_P(OutboxTest, OnlyTheNewestSentEventsBeyondTheLimitAreKeptAndWaitingOnesNeverGo) {
    // Reopens the same path or storage with room for three sent events, before anything has been
    // added.
    outbox = make(3);
    Shipments ship;
    for (const char* n : {"a", "b", "c", "d"}) outbox->add(OutboxKind::Event, n, {{"n", std::string(n)}});
    // Four events are now sent and the limit is three, so "a", the oldest, is dropped.
    ASSERT_TRUE(outbox->sendWaiting(ship.sender()));
    outbox->add(OutboxKind::Event, "e", {});
    outbox->add(OutboxKind::Event, "f", {});
    const auto kept = outbox->events();  // no reopen: it would set the limit back
    // Five events stay although the limit is three: "e" and "f" are waiting and do not count
    // towards it.
    EXPECT_EQ(names(kept), (std::vector<std::string>{"b", "c", "d", "e", "f"}));
    ASSERT_TRUE(outbox->sendWaiting(ship.sender()));
    // Sending "e" and "f" makes five sent events, "b" to "f"; the newest three remain.
    EXPECT_EQ(names(outbox->events()), (std::vector<std::string>{"d", "e", "f"}));
    // Dropping older events must not take away or mix up the parameters of the ones that stay.
    EXPECT_EQ(outbox->events().front().params, (AnalyticsParams{{"n", std::string("d")}}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, OutboxTest,
                         ::testing::Values(OutboxKindCase{"InMemory", false}, OutboxKindCase{"SqliteFile", true},
                                           OutboxKindCase{"StoredText", false, true}),
                         test_names::byDescription);

// ---- the file ----

class OutboxFileTest : public ::testing::Test {
protected:
    TempFolder folder;
    fs::path path = folder / "p.analytics.sqlite";

    // Hands back the whole result, so that a test can look at the status and the problem as well
    // as the outbox.
    SqliteOutbox::OpenResult open(SqliteOutbox::Mode mode = SqliteOutbox::Mode::CreateIfMissing) {
        return SqliteOutbox::open(path, mode, kKept);
    }
    // A real outbox with events spanning several pages.
    void writeOutbox(int count = 300) {
        // The outbox is closed when this function returns, so the test that called it finds the
        // file at rest.
        auto opened = open();
        ASSERT_TRUE(opened.outbox) << opened.problem;
        for (int i = 0; i < count; ++i)
            opened.outbox->add(OutboxKind::Event, "level_start", {{"level_name", std::string(40, 'x')}, {"i", i}});
    }
};

TEST_F(OutboxFileTest, AMissingFileIsCreatedOnlyForTheGame) {
    // Tried first, while the folder is still empty: a read-only opening has to answer Missing and
    // not make the file it looks for.
    auto readOnly = open(SqliteOutbox::Mode::ReadOnly);
    EXPECT_EQ(readOnly.status, SqliteOutbox::Status::Missing);
    EXPECT_TRUE(folder.names().empty()) << "a look creates nothing";

    auto made = open();
    ASSERT_EQ(made.status, SqliteOutbox::Status::Created) << made.problem;
    // Closed before the folder is listed, so the list shows what remains after a session.
    made.outbox.reset();
    EXPECT_EQ(folder.names(), (std::set<std::string>{"p.analytics.sqlite"})) << "no scratch file is left behind";
    // The same call that created the file now reports Opened, which is how a caller can tell a
    // first start from a later one.
    EXPECT_EQ(open().status, SqliteOutbox::Status::Opened);
}

TEST_F(OutboxFileTest, ReadOnlyOpeningSeesEverythingAndCannotWrite) {
    writeOutbox(2);
    // The complete bytes are compared afterwards, so a change that left the events alike would
    // still be noticed.
    const std::string before = testing_files::readBytes(path);
    auto look = open(SqliteOutbox::Mode::ReadOnly);
    ASSERT_TRUE(look.outbox) << look.problem;
    EXPECT_EQ(look.outbox->events().size(), 2u);
    // Writing through a read-only outbox is answered with false, not with a crash or a silent
    // success.
    EXPECT_FALSE(look.outbox->add(OutboxKind::Event, "x", {}));
    look.outbox.reset();
    EXPECT_EQ(testing_files::readBytes(path), before);
}

// A kill at any moment leaves either the whole event or none of it: SQLite's
// own journal does that; what is checked here is that each add has reached
// the file once it returns, parameters and all, as another process sees it.
TEST_F(OutboxFileTest, AnEventIsOnDiskWhenAddReturns) {
    // Stays open until the end of the test, so the event cannot have reached the file merely
    // because closing wrote it out.
    auto game = open();
    ASSERT_TRUE(game.outbox);
    game.outbox->add(OutboxKind::Event, "tutorial", {{"step_name", std::string("01_start_tutorial")}});
    auto other = open(SqliteOutbox::Mode::ReadOnly);  // while the game still holds it open
    ASSERT_TRUE(other.outbox) << other.problem;
    const auto seen = other.outbox->events();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].params, (AnalyticsParams{{"step_name", std::string("01_start_tutorial")}}));
}

struct DamagedOutboxCase {
    // Puts the damaged file at a path where nothing exists yet. It is a plain function pointer, so
    // the builders in the table are lambdas without captures.
    const char* name;
    void (*make)(const fs::path& path);
};

// A free function, since those lambdas cannot reach the fixture. The outbox is closed on return,
// so a builder may then alter or cut the file without an open connection in the way.
void writeRealOutbox(const fs::path& p, int count) {
    auto opened = SqliteOutbox::open(p, SqliteOutbox::Mode::CreateIfMissing, kKept);
    for (int i = 0; i < count; ++i)
        opened.outbox->add(OutboxKind::Event, "level_finish", {{"result", std::string(60, 'w')}, {"i", i}});
}

// Every case has to come out as Damaged from a read-only opening, including the empty file, which
// exists and so is not Missing. The cases go from files that are not SQLite, through databases
// with other contents, to outboxes that were cut off.
const DamagedOutboxCase kDamagedOutboxes[] = {
    {"Empty", [](const fs::path& p) { testing_files::writeBytes(p, ""); }},
    {"TextFile", [](const fs::path& p) { testing_files::writeBytes(p, std::string(3000, 'x')); }},
    {"ForeignSqlite", [](const fs::path& p) { testing_files::runSql(p, "CREATE TABLE notes (id INTEGER);"); }},
    {"AProfileNotAnOutbox", [](const fs::path& p) { testing_files::writeProfile(p, 3); }},
    {"NewerFormat",
     [](const fs::path& p) {
         writeRealOutbox(p, 1);
         // Tables and events stay as they were; the version number alone must be enough to refuse
         // the file.
         testing_files::runSql(p, "PRAGMA user_version = 2;");
     }},
    {"ExtraTrigger",
     [](const fs::path& p) {
         writeRealOutbox(p, 1);
         // With this trigger each add would appear to succeed and then wipe the table, so sound
         // tables are not enough: additional objects in the database have to be noticed too.
         testing_files::runSql(p, "CREATE TRIGGER wipe AFTER INSERT ON events BEGIN DELETE FROM events; END;");
     }},
    {"WrongTables",
     [](const fs::path& p) {
         // Unlike the foreign database above, this one sets an application id and a version, so
         // the difference lies in its tables: events has nothing but an id and a name.
         testing_files::runSql(p,
                               "PRAGMA application_id = 1112687681; PRAGMA user_version = 1; "
                               "CREATE TABLE events (id INTEGER PRIMARY KEY, name TEXT);");
     }},
    {"CutShort",
     [](const fs::path& p) {
         writeRealOutbox(p, 200);
         // 200 events fill many pages, so the remaining half still begins with an intact header
         // and is missing pages further on.
         fs::resize_file(p, fs::file_size(p) / 2);
     }},
    {"HeaderOnly",
     [](const fs::path& p) {
         writeRealOutbox(p, 200);
         // SQLite's file header is 100 bytes long, so the file still starts like a database but
         // holds no complete page.
         fs::resize_file(p, 100);
     }},
};

// OutboxFileTest is not a parameterised fixture, so the parameter comes from the second base.
class DamagedOutboxTest : public OutboxFileTest, public ::testing::WithParamInterface<DamagedOutboxCase> {};

TEST_P(DamagedOutboxTest, IsReportedAndLeftAloneByALook) {
    GetParam().make(path);
    const std::string bytes = testing_files::readBytes(path);
    auto look = open(SqliteOutbox::Mode::ReadOnly);
    EXPECT_EQ(look.status, SqliteOutbox::Status::Damaged) << look.problem;
    EXPECT_FALSE(look.outbox);
    EXPECT_FALSE(look.problem.empty());
    EXPECT_EQ(testing_files::readBytes(path), bytes);
    // A look must not set the file aside either; that is left to openOrRecoverOutbox.
    EXPECT_EQ(folder.names(), (std::set<std::string>{"p.analytics.sqlite"}));
}

TEST_P(DamagedOutboxTest, IsSetAsideByteForByteAndAFreshOutboxStarts) {
    GetParam().make(path);
    const std::string bytes = testing_files::readBytes(path);
    // The time is passed in and fixed, which makes the name of the set-aside file known in
    // advance.
    platform::RecoveredOutbox recovered = platform::openOrRecoverOutbox(path, kKept, fixedTime());
    ASSERT_TRUE(recovered.outbox) << recovered.error;
    const std::string asideName = "p.analytics.sqlite.damaged-20240102-030405";
    EXPECT_EQ(testing_files::readBytes(folder / asideName), bytes);
    EXPECT_NE(recovered.notice.find(asideName), std::string::npos) << recovered.notice;
    // Nothing is carried over, although some of the damaged files, such as the one with the newer
    // format, did hold events.
    EXPECT_TRUE(recovered.outbox->events().empty());
    EXPECT_TRUE(recovered.outbox->add(OutboxKind::Event, "a", {}));
    // Closed first, so that the list below shows the fresh file and the one set aside and nothing
    // from an open session.
    recovered.outbox.reset();
    EXPECT_EQ(folder.names(), (std::set<std::string>{"p.analytics.sqlite", asideName}));
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedOutboxTest, ::testing::ValuesIn(kDamagedOutboxes), test_names::byDescription);

TEST_F(OutboxFileTest, ASecondDamagedFileTheSameSecondGetsItsOwnName) {
    // Both rounds use the same time and so want the same name. Round 0 gets it, and round 1 has to
    // take the one ending in "-2" instead of replacing the earlier file.
    for (int round = 0; round < 2; ++round) {
        testing_files::writeBytes(path, "not an outbox " + std::to_string(round));
        // Destroyed at the end of each round, so the fresh outbox of round 0 is closed before
        // round 1 writes over its file.
        auto recovered = platform::openOrRecoverOutbox(path, kKept, fixedTime());
        ASSERT_TRUE(recovered.outbox) << recovered.error;
    }
    EXPECT_EQ(testing_files::readBytes(folder / "p.analytics.sqlite.damaged-20240102-030405"), "not an outbox 0");
    EXPECT_EQ(testing_files::readBytes(folder / "p.analytics.sqlite.damaged-20240102-030405-2"), "not an outbox 1");
}

TEST_F(OutboxFileTest, AJournalWithoutItsFileIsDamageNotAFreshStart) {
    // SQLite pairs a journal with its database by name alone, so a new database at this path would
    // be matched with a journal that is not its own. Hence Damaged here, where an empty folder
    // gives Missing.
    testing_files::writeBytes(folder / "p.analytics.sqlite-journal", "half a write");
    EXPECT_EQ(open(SqliteOutbox::Mode::ReadOnly).status, SqliteOutbox::Status::Damaged);
    auto recovered = platform::openOrRecoverOutbox(path, kKept, fixedTime());
    ASSERT_TRUE(recovered.outbox) << recovered.error;
    // The "-journal" ending stays behind the time stamp, so the name still shows which set-aside
    // file it belongs to.
    EXPECT_EQ(testing_files::readBytes(folder / "p.analytics.sqlite.damaged-20240102-030405-journal"), "half a write");
}

// Something that is not a regular file in the outbox's place is neither
// written through nor moved: the game is told and keeps its analytics elsewhere.
struct NotAFileCase {
    const char* name;
    // The second path lies in another folder and is used by the two link cases only.
    void (*make)(const fs::path& path, const fs::path& elsewhere);
};

const NotAFileCase kNotFiles[] = {
    {"LinkToAnOutbox",
     [](const fs::path& p, const fs::path& elsewhere) {
         // The target is a sound outbox, so it is the link alone that causes the refusal.
         writeRealOutbox(elsewhere, 1);
         fs::create_symlink(elsewhere, p);
     }},
    {"DanglingLink", [](const fs::path& p, const fs::path& elsewhere) { fs::create_symlink(elsewhere, p); }},
    {"Folder", [](const fs::path& p, const fs::path&) { fs::create_directory(p); }},
    {"Pipe", [](const fs::path& p, const fs::path&) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
};

class NotAFileTest : public OutboxFileTest, public ::testing::WithParamInterface<NotAFileCase> {};

TEST_P(NotAFileTest, IsRefusedAndLeftWhereItIs) {
    // A separate folder, so that anything created through a link shows up apart from changes in
    // the outbox's own folder.
    TempFolder other;
    const fs::path elsewhere = other / "target.sqlite";
    GetParam().make(path, elsewhere);
    // Empty means that there was no target to begin with, as for the dangling link, the folder and
    // the pipe; the checks at the end tell the cases apart by it.
    const std::string targetBytes = fs::exists(elsewhere) ? testing_files::readBytes(elsewhere) : "";
    for (auto mode : {SqliteOutbox::Mode::ReadOnly, SqliteOutbox::Mode::CreateIfMissing}) {
        auto opened = open(mode);
        // Failed and not Damaged: a damaged file gets set aside, and here nothing may be moved.
        EXPECT_EQ(opened.status, SqliteOutbox::Status::Failed) << opened.problem;
        EXPECT_FALSE(opened.outbox);
    }
    auto recovered = platform::openOrRecoverOutbox(path, kKept, fixedTime());
    EXPECT_FALSE(recovered.outbox);
    EXPECT_NE(recovered.error.find(path.string()), std::string::npos) << recovered.error;
    EXPECT_EQ(folder.names(), (std::set<std::string>{"p.analytics.sqlite"}));
    if (!targetBytes.empty()) {
        EXPECT_EQ(testing_files::readBytes(elsewhere), targetBytes);
    }
    // Fails just when a target exists now that did not before. For the link to an outbox
    // targetBytes is not empty, so the condition is false and the comparison above does the work.
    EXPECT_FALSE(fs::exists(elsewhere) && targetBytes.empty()) << "a dangling link is not followed to make a file";
}

INSTANTIATE_TEST_SUITE_P(Paths, NotAFileTest, ::testing::ValuesIn(kNotFiles), test_names::byDescription);

}  // namespace
