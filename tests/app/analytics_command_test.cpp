// `broadside analytics dump`: the outbox beside a profile as JSON lines, in
// order, keys as reported; exit codes as for `broadside profile`; nothing on
// disk is ever created or changed.
#include "app/analytics_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>

#include "app/run_analytics.h"
#include "platform/sdk/sqlite_outbox.h"
#include "platform/store/profile_fixtures.h"
#include "support/case_names.h"

namespace {

namespace fs = std::filesystem;
using platform::OutboxKind;
using testing_files::readBytes;

// What one run of the command gave back: its exit code and both output streams as text.
struct Outcome {
    int code;
    std::string out;
    std::string err;
};

// Each test gets its own temporary folder. The two paths are only names at first: neither file
// exists until a test creates it, so a test can check the folder's exact contents.
class AnalyticsCommandTest : public ::testing::Test {
protected:
    testing_files::TempFolder folder;
    fs::path profile = folder / "p.sqlite";
    fs::path outbox = folder / "p.analytics.sqlite";

    Outcome run(std::vector<std::string> args) {
        std::ostringstream out, err;
        const int code = app::runAnalyticsCommand(args, out, err);
        return {code, out.str(), err.str()};
    }
    Outcome dump() { return run({"--profile", profile.string(), "dump"}); }
    // The outbox stays open as long as the returned pointer lives, so tests let go of it before
    // they dump.
    std::unique_ptr<platform::SqliteOutbox> open() {
        return platform::SqliteOutbox::open(outbox, platform::SqliteOutbox::Mode::CreateIfMissing, 100).outbox;
    }
};

TEST_F(AnalyticsCommandTest, TheOutboxOfAProfileIsNamedAfterIt) {
    EXPECT_EQ(app::outboxPathFor(profile), outbox);
    EXPECT_EQ(app::sentLogPathFor(profile), folder / "p.analytics-sent.jsonl");
    // The extension gives way to the new suffix; /tmp/plain has none and simply gains it.
    EXPECT_EQ(app::outboxPathFor("/data/broadside/profile.sqlite"), "/data/broadside/profile.analytics.sqlite");
    EXPECT_EQ(app::outboxPathFor("/tmp/plain"), "/tmp/plain.analytics.sqlite");
}

TEST_F(AnalyticsCommandTest, DumpPrintsEveryEventAsALineWithItsKeysInTheOrderReported) {
    {
        auto o = open();
        ASSERT_TRUE(o);
        // By name a_late_key would sort first, yet it is added last, so sorted keys would fail the
        // comparison below.
        o->add(OutboxKind::Event, "level_start",
               {{"level_name", std::string("ice")}, {"level_count", 3}, {"a_late_key", std::string("x")}});
        // The callback accepts the one event added so far, which leaves one sent row ahead of two
        // waiting ones.
        o->sendWaiting([](long long, const auto&) { return true; });  // sent ones are listed too
        o->add(OutboxKind::Progression, "progression",
               {{"status", std::string("start")}, {"progression", std::string("1")}});
        // The byte FF is never valid in UTF-8; the expected line has the replacement character
        // U+FFFD (EF BF BD) in its place, so the output stays valid JSON.
        o->add(OutboxKind::Event, "odd", {{"text", std::string("\xff")}, {"n", -5}});
    }
    const Outcome r = dump();
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
              "{\"name\":\"level_start\",\"params\":{\"level_name\":\"ice\",\"level_count\":3,\"a_late_key\":\"x\"}}\n"
              "{\"name\":\"progression\",\"params\":{\"status\":\"start\",\"progression\":\"1\"}}\n"
              "{\"name\":\"odd\",\"params\":{\"text\":\"\xEF\xBF\xBD\",\"n\":-5}}\n");
}

TEST_F(AnalyticsCommandTest, AnEmptyOutboxPrintsNothingAndSucceeds) {
    // The returned pointer is dropped at once, which leaves a closed outbox with no events, unlike
    // the missing one in the next test.
    open();
    const Outcome r = dump();
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "");
}

TEST_F(AnalyticsCommandTest, AMissingOutboxIsReportedAndNothingIsCreated) {
    // With the profile present, only the outbox can be what is missing.
    testing_files::writeProfile(profile, 1);
    const Outcome r = dump();
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("no analytics outbox at " + outbox.string()), std::string::npos) << r.err;
    EXPECT_EQ(folder.names(), (std::set<std::string>{"p.sqlite"}));
}

TEST_F(AnalyticsCommandTest, ADamagedOutboxIsReportedAndLeftExactlyAsItIs) {
    testing_files::writeBytes(outbox, "garbage, not a database");
    const Outcome r = dump();
    EXPECT_EQ(r.code, 3);
    EXPECT_NE(r.err.find("is damaged"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Nothing was changed"), std::string::npos) << r.err;
    EXPECT_EQ(readBytes(outbox), "garbage, not a database");
    // Together with the byte comparison this rules out a repair in place, a renamed copy and a
    // leftover journal file.
    EXPECT_EQ(folder.names(), (std::set<std::string>{"p.analytics.sqlite"}));
}

TEST_F(AnalyticsCommandTest, AnOutboxThatIsAPipeIsNotOpened) {
    // Opening a pipe for reading normally waits for a writer, and none comes here, so the file
    // type has to be checked first.
    ASSERT_EQ(::mkfifo(outbox.c_str(), 0600), 0);
    const Outcome r = dump();  // would hang here if the pipe were read
    EXPECT_EQ(r.code, 3);
    EXPECT_NE(r.err.find("not a regular file"), std::string::npos) << r.err;
}

TEST_F(AnalyticsCommandTest, DumpDoesNotChangeTheFile) {
    {
        // Closed by the end of the block, so writes made on closing are not mistaken for changes
        // made by the dump.
        auto o = open();
        o->add(OutboxKind::Event, "tutorial", {{"step_name", std::string("01_start_tutorial")}});
    }
    const std::string before = readBytes(outbox);
    // Asserted first, because a dump that failed early would also leave the bytes unchanged.
    ASSERT_EQ(dump().code, 0);
    EXPECT_EQ(readBytes(outbox), before);
    EXPECT_EQ(folder.names(), (std::set<std::string>{"p.analytics.sqlite"}));
}

// One bad command line: args are passed as they stand, and fragment must appear in the error
// output.
struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    const char* fragment;
};

// A --profile with nothing after it and a --profile= with an empty value must end in the same
// message.
const UsageCase kBadUsage[] = {
    {"NoCommand", {}, "no command given"},
    {"UnknownCommand", {"list"}, "unknown command list"},
    {"UnknownOption", {"--verbose", "dump"}, "unknown option --verbose"},
    {"ProfileWithoutPath", {"--profile"}, "--profile needs a PATH"},
    {"EmptyProfilePath", {"--profile=", "dump"}, "--profile needs a PATH"},
    {"ArgumentAfterDump", {"dump", "extra"}, "dump takes no arguments"},
};

class AnalyticsUsageTest : public AnalyticsCommandTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(AnalyticsUsageTest, IsBadUsageWithTheUsagePrinted) {
    const Outcome r = run(GetParam().args);
    // Code 2 means a bad command line, as opposed to the 3 expected above for an outbox that
    // cannot be read.
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find(GetParam().fragment), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("usage: broadside analytics"), std::string::npos);
    EXPECT_TRUE(folder.names().empty());
}

INSTANTIATE_TEST_SUITE_P(Lines, AnalyticsUsageTest, ::testing::ValuesIn(kBadUsage), test_names::byDescription);

// Usage that was asked for goes to standard output with code 0; after a mistake it goes to the
// error stream with code 2.
TEST_F(AnalyticsCommandTest, HelpPrintsTheUsageAndSucceeds) {
    const Outcome r = run({"--help"});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("usage: broadside analytics"), std::string::npos);
}

}  // namespace
