// The local analytics back-end over a real outbox file and sent-batch file:
// "send now" marks the batch sent and appends it as JSON Lines; failures
// keep the events for the next send and are logged once, without parameters.
#include "platform/sdk/local_analytics.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/sdk/outbox_json.h"
#include "platform/sdk/sqlite_outbox.h"
#include "platform/store/profile_fixtures.h"

namespace {

namespace fs = std::filesystem;
using platform::AnalyticsParams;
using platform::OutboxKind;
using testing_files::TempFolder;

// Parses each line on its own, so a line that is blank or not whole JSON throws and fails the
// test.
std::vector<nlohmann::json> jsonLines(const std::string& text) {
    std::vector<nlohmann::json> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

// The members build on each other in the order declared: the paths need the folder, and the
// analytics object holds on to the outbox, the file and the log. Destruction runs the other way,
// so the database is closed before its folder goes.
class LocalAnalyticsTest : public ::testing::Test {
protected:
    TempFolder folder;
    fs::path outboxPath = folder / "p.analytics.sqlite";
    fs::path sentPath = folder / "p.analytics-sent.jsonl";
    std::unique_ptr<platform::SqliteOutbox> outbox =
        platform::SqliteOutbox::open(outboxPath, platform::SqliteOutbox::Mode::CreateIfMissing, 100).outbox;
    platform::JsonLinesFile sent{sentPath, 1 << 20, 3};
    platform::Log log;
    platform::LocalEventAnalytics events{*outbox, sent, &log};
};

TEST_F(LocalAnalyticsTest, SendNowMarksTheWaitingBatchAndAppendsItAsJsonLines) {
    events.reportEvent("skin_unlock", {{"skin_type", std::string("ship")}, {"skin_name", std::string("Ship3")}});
    events.reportEvent("level_start", {{"level_name", std::string("ice")}, {"level_count", 4}});
    // The first send takes the two events above as batch 1 and the second takes the tutorial as
    // batch 2, which makes three lines in all.
    events.sendBuffered();
    events.reportEvent("tutorial", {{"step_name", std::string("04_start_tutorial_upgrade")}});
    events.sendBuffered();
    events.sendBuffered();  // nothing waits: nothing is appended

    const auto lines = jsonLines(testing_files::readBytes(sentPath));
    ASSERT_EQ(lines.size(), 3u);
    // Parsed objects compare equal whatever order their keys come in, so this checks the content;
    // the order of keys is checked on the raw text in the OutboxJson test.
    EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"batch":1,"id":1,"kind":"event","name":"skin_unlock",
                                                 "params":{"skin_type":"ship","skin_name":"Ship3"}})"));
    EXPECT_EQ(lines[1]["batch"], 1);
    EXPECT_EQ(lines[1]["params"]["level_count"], 4) << "an integer stays a number";
    EXPECT_EQ(lines[2]["batch"], 2);
    EXPECT_EQ(lines[2]["name"], "tutorial");
    // Batch 0 means still waiting, so after the sends no event may carry it.
    for (const auto& e : outbox->events()) EXPECT_NE(e.batch, 0) << e.name;
}

TEST_F(LocalAnalyticsTest, EventsThatCouldNotBeSentGoWithTheNextSendThatWorks) {
    // A directory under the file's name makes the append fail without touching the outbox.
    fs::create_directory(sentPath);  // in the way: the file cannot be written
    events.reportEvent("level_start", {{"level_count", 1}});
    events.sendBuffered();
    events.reportEvent("level_finish", {{"level_count", 1}});
    events.sendBuffered();
    for (const auto& e : outbox->events()) EXPECT_EQ(e.batch, 0) << e.name << " stays waiting";
    // The same failure twice is written down once.
    int notes = 0;
    for (const auto& line : log.recent()) notes += line.find("could not send") != std::string::npos;
    EXPECT_EQ(notes, 1);

    // The directory is empty, so a plain remove clears the way for the file.
    fs::remove(sentPath);
    events.sendBuffered();
    const auto lines = jsonLines(testing_files::readBytes(sentPath));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "level_start");
    EXPECT_EQ(lines[1]["name"], "level_finish");
    // Failed sends must leave no trace in the numbering of single events: both wait at 0 and then
    // leave together in one batch.
    EXPECT_EQ(lines[0]["batch"], lines[1]["batch"]);
}

TEST_F(LocalAnalyticsTest, AFailureIsLoggedWithoutTheEventsParameters) {
    // A second handle on the database the fixture has already created. Opened for reading only, it
    // refuses the write, which brings about the failure wanted here.
    auto readOnly = platform::SqliteOutbox::open(outboxPath, platform::SqliteOutbox::Mode::ReadOnly, 100).outbox;
    ASSERT_TRUE(readOnly);
    platform::LocalEventAnalytics cannotKeep{*readOnly, sent, &log};
    cannotKeep.reportEvent("level_start", {{"level_name", std::string("secret-looking value")}});
    // This has to hold first: with an empty log the check below would pass without proving
    // anything.
    ASSERT_TRUE(log.contains("could not keep an event \"level_start\"")) << "the failure is noted";
    EXPECT_FALSE(log.contains("secret-looking value"));
}

TEST_F(LocalAnalyticsTest, AKeyGivenTwiceKeepsItsFirstPlaceAndItsLastValue) {
    // "a" is first reported as 1 and again as "three". Two parameters remain, with "a" still ahead
    // of "b".
    events.reportEvent("e", {{"a", 1}, {"b", 2}, {"a", std::string("three")}});
    const auto kept = outbox->events();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].params, (AnalyticsParams{{"a", std::string("three")}, {"b", 2}}));
}

TEST_F(LocalAnalyticsTest, ProgressionsAreKeptOnlyOnceTheServiceIsStarted) {
    // Shares the outbox with the event analytics, so both kinds of record wait in one queue and
    // are told apart by their kind.
    platform::LocalProgressionAnalytics progression{*outbox, &log};
    progression.reportProgression(platform::ProgressionStatus::Start, "0");
    // A progression reported too early is dropped with a note, not held back until the start; the
    // count of two further down confirms it.
    EXPECT_TRUE(outbox->events().empty());
    EXPECT_TRUE(log.contains("before the service was started"));

    progression.initialize();
    progression.initialize();  // a second start changes nothing
    progression.reportProgression(platform::ProgressionStatus::Start, "1");
    progression.reportProgression(platform::ProgressionStatus::Complete, "1");
    const auto kept = outbox->events();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].kind, OutboxKind::Progression);
    EXPECT_EQ(kept[0].name, "progression");
    EXPECT_EQ(kept[0].params, (AnalyticsParams{{"status", std::string("start")}, {"progression", std::string("1")}}));
    // The status is the first parameter, ahead of the progression's name.
    EXPECT_EQ(kept[1].params[0].second, platform::AnalyticsValue(std::string("complete")));
    EXPECT_EQ(kept[0].batch, 0) << "a progression waits for the next send";
}

// The dump's line and the sent line, for each kind of value.
TEST(OutboxJson, LinesKeepTheOrderAndTheTypesAndReplaceBadText) {
    // The fields are id 7, the kind, the name, the parameters and batch 3. The byte 0xff can never
    // occur in UTF-8, so it has to come out as the replacement character, EF BF BD.
    platform::OutboxEvent e{
        7,
        OutboxKind::Event,
        "level_finish",
        {{"result", std::string("win")}, {"progress", 100}, {"a", -1}, {"odd", std::string("\xff")}},
        3};
    // The dump's line has only the name and parameters; id 7 and batch 3 must not appear in it.
    EXPECT_EQ(platform::outboxEventLine(e),
              std::string(R"({"name":"level_finish","params":{"result":"win","progress":100,"a":-1,"odd":")") +
                  "\xEF\xBF\xBD" + R"("}})")
        << "keys in the order reported, not sorted";
    EXPECT_EQ(platform::outboxEventLine({1, OutboxKind::Event, "empty", {}, 0}), R"({"name":"empty","params":{}})");
    // The sent line adds the batch, id and kind in front of the same two fields.
    EXPECT_EQ(
        platform::sentEventLine({2, OutboxKind::Progression, "progression", {{"status", std::string("start")}}, 5}),
        R"({"batch":5,"id":2,"kind":"progression","name":"progression","params":{"status":"start"}})");
}

}  // namespace
