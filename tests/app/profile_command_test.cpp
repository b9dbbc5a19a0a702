/*
 * Calls the profile command with a list of arguments and two string streams, then checks the exit
 * code, the output and the error text. Each test gets an empty temporary folder and a path in it
 * where no profile exists until the test makes one, so it can set up a good, missing, damaged or
 * linked profile. The codes are kept apart: 0 for success, 1 for an absent key, 2 for bad usage
 * and 3 for a profile that cannot be used. Where nothing may be written, the file's bytes or the
 * folder's names are compared afterwards.
 */
#include "app/profile_command.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/store/profile_fixtures.h"

namespace {

namespace fs = std::filesystem;
using testing_files::readBytes;

// Output and errors are kept apart because results go to one and notes and complaints to the
// other.
struct Outcome {
    int code;
    std::string out;
    std::string err;
};

class ProfileCommandTest : public ::testing::Test {
protected:
    testing_files::TempFolder folder;
    // Built from the folder, so it must be declared after it.
    fs::path path = folder / "profile.sqlite";

    Outcome run(std::vector<std::string> args) {
        // Puts the test's own path in front of the command word, so that the command works on the
        // temporary profile and not on the player's default one.
        args.insert(args.begin(), {"--profile", path.string()});
        return runBare(args);
    }
    // Passes the arguments untouched, for lines where the --profile option is itself under test or
    // absent.
    static Outcome runBare(const std::vector<std::string>& args) {
        std::ostringstream out, err;
        const int code = app::runProfileCommand(args, out, err);
        return {code, out.str(), err.str()};
    }
    // Opens the test's profile and creates it if there is none. Tests let the returned store go
    // before they run the command, so the command opens the file by itself.
    std::unique_ptr<platform::SqliteStore> store() { return platform::SqliteStore::open(path).store; }
};

TEST_F(ProfileCommandTest, DumpListsEveryKeyWithItsTypeAndValueAsJson) {
    {
        auto s = store();
        s->setInt("Gold", 1500);
        s->setText("Nickname", "Капитан");
        s->setInt("BigShips", 0);
        s->setText("odd", std::string("\xff\xfe", 2));  // not UTF-8: still dumps
    }
    const Outcome result = run({"dump"});
    ASSERT_EQ(result.code, 0) << result.err;
    const auto json = nlohmann::json::parse(result.out);
    EXPECT_EQ(json["profile"], path.string());
    // The entries come sorted by key and not in the order written, with capitals before small
    // letters, so "odd" is last. Each of its two bad bytes becomes one replacement character.
    const auto expected = nlohmann::json::parse(R"([
        {"key": "BigShips", "type": "integer", "value": 0},
        {"key": "Gold", "type": "integer", "value": 1500},
        {"key": "Nickname", "type": "text", "value": "Капитан"},
        {"key": "odd", "type": "text", "value": "\ufffd\ufffd"}
    ])");
    EXPECT_EQ(json["entries"], expected);
}

TEST_F(ProfileCommandTest, DumpOfAnEmptyProfileListsNothing) {
    // Opened only for its side effect: it leaves an empty profile, without which the command would
    // report a missing one.
    store();
    const Outcome result = run({"dump"});
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(nlohmann::json::parse(result.out)["entries"], nlohmann::json::array());
}

TEST_F(ProfileCommandTest, GetPrintsTheValueOrSaysTheKeyIsAbsent) {
    {
        auto s = store();
        s->setInt("Gold", -7);
        s->setText("Nickname", "Bosun");
    }
    EXPECT_EQ(run({"get", "Gold"}).out, "-7\n");
    EXPECT_EQ(run({"get", "Nickname"}).out, "Bosun\n");
    // Keys are case sensitive, so "gold" is absent although "Gold" is there. Code 1 and an empty
    // output let a script tell this from an empty value.
    const Outcome absent = run({"get", "gold"});
    EXPECT_EQ(absent.code, 1);
    EXPECT_EQ(absent.out, "");
    EXPECT_NE(absent.err.find("no key \"gold\""), std::string::npos) << absent.err;
}

// The expected value is kept as text for both types, so one comparison serves every row.
struct SetCase {
    std::vector<std::string> args;  // after "set"
    std::string key;
    bool isText;
    std::string value;  // the text, or the integer in decimal
};

TEST_F(ProfileCommandTest, SetStoresAnIntegerWhenTheValueIsOneAndATextOtherwise) {
    // The integer rows reach both ends of a 32-bit int; 2147483648 is one too many and is kept as
    // a text. A leading space or trailing letters also make a text. The --text option forces a
    // text before or after the key, and a lone -- ends the options, so that "--odd" can be a key.
    const SetCase cases[] = {
        {{"Gold", "500"}, "Gold", false, "500"},
        {{"Gold", "-5"}, "Gold", false, "-5"},
        {{"Gold", "2147483647"}, "Gold", false, "2147483647"},
        {{"Gold", "-2147483648"}, "Gold", false, "-2147483648"},
        {{"Big", "2147483648"}, "Big", true, "2147483648"},  // does not fit int
        {{"Nickname", "Bob"}, "Nickname", true, "Bob"},
        {{"Nickname", "12abc"}, "Nickname", true, "12abc"},
        {{"Nickname", " 12"}, "Nickname", true, " 12"},
        {{"Nickname", ""}, "Nickname", true, ""},
        {{"--text", "Nickname", "123"}, "Nickname", true, "123"},
        {{"Nickname", "--text", "123"}, "Nickname", true, "123"},
        {{"--", "--odd", "1"}, "--odd", false, "1"},
    };
    // The set command does not create a profile, so one must exist first.
    store();
    for (const SetCase& c : cases) {
        std::vector<std::string> args = {"set"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(::testing::PrintToString(args));
        const Outcome result = run(args);
        ASSERT_EQ(result.code, 0) << result.err;
        auto s = store();
        // The rows share one profile, so later ones overwrite earlier ones: Gold goes from 500 to
        // -5, and the entry must show the newest value and type.
        const auto entries = s->entries();
        const auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.key == c.key; });
        ASSERT_NE(it, entries.end());
        EXPECT_EQ(it->isText, c.isText);
        EXPECT_EQ(it->isText ? it->textValue : std::to_string(it->intValue), c.value);
    }
}

TEST_F(ProfileCommandTest, SetWarnsWhenAKeyChangesTypeOrANumberDoesNotFit) {
    store()->setText("Nickname", "Bosun");
    // A change of type is only noted on the error stream; the command still succeeds with code 0.
    const Outcome retyped = run({"set", "Nickname", "123"});
    EXPECT_EQ(retyped.code, 0);
    EXPECT_NE(retyped.err.find("held a text and now holds an integer"), std::string::npos) << retyped.err;
    const Outcome tooBig = run({"set", "Gold", "99999999999"});
    EXPECT_EQ(tooBig.code, 0);
    EXPECT_NE(tooBig.err.find("does not fit an integer"), std::string::npos) << tooBig.err;
    EXPECT_EQ(run({"set", "kills", "7"}).err, "") << "no note for a plain write";
    EXPECT_EQ(run({"set", "kills", "8"}).err, "") << "nor for a rewrite of the same type";
}

// What the command echoes goes to a terminal: a key or text carrying control
// sequences is shown escaped, while the profile keeps exactly what was given.
TEST_F(ProfileCommandTest, SetAndMissingKeyMessagesShowControlCharactersEscaped) {
    const std::string key = "Ni\x1b]0;pwned\x07ck";
    const std::string value = "\x1b[2J\rBosun";
    // Stored as an integer first, so that setting a text brings out the note on the changed type,
    // and the error stream has something to check.
    store()->setInt(key, 1);
    const Outcome set = run({"set", key, value});
    ASSERT_EQ(set.code, 0) << set.err;
    const Outcome absent = run({"get", "gold\x1b[31m"});
    ASSERT_EQ(absent.code, 1);
    for (const std::string& shown : {set.out, set.err, absent.err}) {
        // None of the three messages may hold a raw escape, bell or carriage return, the
        // characters a terminal would act on.
        EXPECT_EQ(shown.find_first_of("\x1b\x07\r"), std::string::npos) << shown;
    }
    EXPECT_NE(set.out.find("\\u001b[2J"), std::string::npos) << set.out;
    EXPECT_NE(set.err.find("held an integer and now holds a text"), std::string::npos) << set.err;
    auto s = store();
    EXPECT_EQ(s->getText(key), value);
}

TEST_F(ProfileCommandTest, BadUsageSaysWhyShowsUsageAndTouchesNothing) {
    // The profile is a good one, so each refusal below can only come from the arguments.
    store()->setInt("Gold", 9);
    const std::string bytes = readBytes(path);
    // A valid --profile option is put in front of every row, so the empty row is a line without a
    // command word, and the last row gives the option again with an empty path.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frob"},
        {"--bogus", "dump"},
        {"dump", "extra"},
        {"get"},
        {"get", "a", "b"},
        {"get", "--text", "Gold"},
        {"set", "Gold"},
        {"set", "Gold", "1", "2"},
        {"set", "--txt", "Gold", "1"},
        {"--profile="},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const Outcome result = run(args);
        EXPECT_EQ(result.code, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find("usage: broadside profile"), std::string::npos) << result.err;
    }
    EXPECT_EQ(runBare({"--profile"}).code, 2);
    EXPECT_EQ(readBytes(path), bytes);
    // Also shows that no journal or temporary file was left beside the profile.
    EXPECT_EQ(folder.names(), (std::set<std::string>{"profile.sqlite"}));
}

TEST_F(ProfileCommandTest, HelpPrintsUsage) {
    const Outcome result = runBare({"--help"});
    EXPECT_EQ(result.code, 0);
    EXPECT_NE(result.out.find("usage: broadside profile"), std::string::npos);
}

TEST_F(ProfileCommandTest, AMissingProfileIsReportedAndNotCreated) {
    // The set command is included because it writes, and so would be the likeliest to create the
    // file.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"dump"}, {"get", "Gold"}, {"set", "Gold", "1"}}) {
        const Outcome result = run(args);
        EXPECT_EQ(result.code, 3);
        EXPECT_NE(result.err.find("no profile at " + path.string()), std::string::npos) << result.err;
    }
    EXPECT_TRUE(folder.names().empty());
}

TEST_F(ProfileCommandTest, ADamagedProfileIsReportedAndLeftUnchanged) {
    // A real SQLite database, but without the profile's own table. Its application_id is left at
    // SQLite's default, so it is reported as damaged and not as another program's.
    testing_files::runSql(path, "CREATE TABLE notes (body TEXT);");
    const std::string bytes = readBytes(path);
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"dump"}, {"get", "Gold"}, {"set", "Gold", "1"}}) {
        const Outcome result = run(args);
        EXPECT_EQ(result.code, 3);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find("damaged"), std::string::npos) << result.err;
    }
    EXPECT_EQ(readBytes(path), bytes);
    EXPECT_EQ(folder.names(), (std::set<std::string>{"profile.sqlite"}));
}

// A look at a profile another tool switched to write-ahead-log mode used to
// leave "-wal" and "-shm" files behind.
TEST_F(ProfileCommandTest, DumpAndGetOfAWriteAheadLogProfileLeaveNothingBeside) {
    testing_files::writeProfile(path, 2);
    // SQLite records this mode in the file itself, so whoever opens the file next is in
    // write-ahead-log mode too.
    testing_files::runSql(path, "PRAGMA journal_mode = WAL;");
    // Read after the switch, because the switch changes the file's header.
    const std::string bytes = readBytes(path);
    EXPECT_EQ(run({"dump"}).code, 0);
    const Outcome got = run({"get", "key1"});
    EXPECT_EQ(got.code, 0);
    EXPECT_EQ(got.out, "1\n");
    EXPECT_EQ(folder.names(), (std::set<std::string>{"profile.sqlite"}));
    EXPECT_EQ(readBytes(path), bytes);
}

TEST_F(ProfileCommandTest, ADanglingLinkIsReportedAsOneForEveryCommand) {
    // The link's target does not exist, so a check that follows links sees nothing while the name
    // is already taken. The message must name the link and not claim that a file already exists.
    fs::create_symlink(folder / "moved.sqlite", path);
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"dump"}, {"get", "Gold"}, {"set", "Gold", "1"}}) {
        const Outcome result = run(args);
        EXPECT_EQ(result.code, 3);
        EXPECT_NE(result.err.find("symbolic link"), std::string::npos) << result.err;
        EXPECT_EQ(result.err.find("already exists"), std::string::npos) << result.err;
    }
    // Only the link is left, so no command created the file it points to.
    EXPECT_EQ(folder.names(), (std::set<std::string>{"profile.sqlite"}));
}

TEST(ResolveProfilePath, AnOverrideWinsOverTheDataFolder) {
    EXPECT_EQ(app::resolveProfilePath(std::string("/tmp/elsewhere.sqlite")).path, "/tmp/elsewhere.sqlite");
    const platform::DataPath fallback = app::resolveProfilePath(std::nullopt);
    // Compared with the platform's own answer because the default folder differs between machines.
    EXPECT_EQ(fallback.path, platform::defaultProfilePath(app::kDataFolderName).path);
}

}  // namespace
