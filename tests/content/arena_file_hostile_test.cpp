// Arena files written to break the loader: numbers past any range, keys
// given twice, deep nesting, huge or escape-laden values, files that are
// not regular files. Each gets the loader's one-line message, never an
// exception, a hang or a flood of text.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "content/arena_loader.h"
#include "platform/store/profile_fixtures.h"
#include "platform/text/unicode_text.h"

namespace {

namespace fs = std::filesystem;

// A sound arena with `zoneStart` spliced in as the zone's start radius and
// `tail` added inside the top object, as raw text.
std::string arena(const std::string& zoneStart, const std::string& tail = "") {
    // Built by joining strings because a parsed JSON value could hold neither 1e400 nor a repeated
    // key. The opening must keep its exact length: several cases swap the theme with replace(10,
    // 5, ...), which relies on "ice" with its quotes starting at offset 10 and taking 5 bytes.
    return R"({"theme": "ice", "zone": {"startRadial": )" + zoneStart +
           R"(, "minRadial": 10, "speedZone": 0.5}, "islands": [], "spawnPoints": [[0, 40]], "waypoints": [[20, 20]], "barrels": [])" +
           tail + "}";
}

// The name becomes part of the test's name, so it must be unique and use only letters, digits and
// underscores.
struct TextCase {
    const char* name;
    std::string text;
    std::string message;  // everything after "t.json: "
};

// The two kinds of number fault read differently. 1e400 does not fit a double, so the message
// quotes it as written; 1e300 fits a double but not a float, whose limit is about 3.4e38, so it is
// printed back as 1e+300. Control and direction characters must come out as visible escapes, since
// the message may end up in a terminal. In the broken UTF-8 case the opening quote is column 11,
// which puts the bad byte at column 12.
const TextCase kTexts[] = {
    {"huge_exponent", arena("1e400"), "zone.startRadial: is too large a number, found 1e400"},
    {"huge_negative_exponent", arena("-1e400"), "zone.startRadial: is too large a number, found -1e400"},
    {"four_hundred_digits", arena(std::string(400, '9')),
     "zone.startRadial: is too large a number, found " + std::string(40, '9') + "... (400 bytes in all)"},
    {"beyond_float_but_a_double", arena("1e300"), "zone.startRadial: is too large, found 1e+300"},
    {"huge_number_in_a_list", arena("80", R"(, "tutorialEnemy": [1, 1e999])"),
     "tutorialEnemy[1]: is too large a number, found 1e999"},
    {"duplicate_top_key", arena("80", R"(, "theme": "storm")"), "theme: is given twice; each field may appear once"},
    {"duplicate_nested_key", R"({"zone": {"minRadial": 1, "minRadial": 2}})",
     "zone.minRadial: is given twice; each field may appear once"},
    {"deep_nesting", std::string(100000, '[') + std::string(100000, ']'),
     "[0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0]: nests deeper "
     "than 32 levels"},
    {"terminal_escape_in_a_value", arena("80", "").replace(10, 5, "\"\\u001b[2J\\u001b]0;owned\\u0007\""),
     "theme: must be \"ice\", \"summer\" or \"storm\", found the text \"\\x1B[2J\\x1B]0;owned\\x07\""},
    {"escape_in_a_key", arena("80", ", \"\\u001b[31mred\": 1"), "\\x1B[31mred: is not a field of an arena"},
    {"broken_utf8_in_a_value", arena("80", "").replace(10, 5, "\"\xC0\xAF\xFF\""),
     "not valid JSON: parse error at line 1, column 12: syntax error while parsing value - invalid string: ill-formed "
     "UTF-8 byte; last read: '\\\"\\xC0'"},
    {"escaped_controls_and_bidi_in_a_value", arena("80", "").replace(10, 5, "\"ice\\u202e\\u0000\""),
     "theme: must be \"ice\", \"summer\" or \"storm\", found the text \"ice\\u{202E}\\x00\""},
};

class HostileArenaText : public ::testing::TestWithParam<TextCase> {};

TEST_P(HostileArenaText, GivesOneShortMessage) {
    const TextCase& c = GetParam();
    // Parses the text directly, with no file involved; "t.json" is only the label that starts the
    // message.
    const game::ArenaLoad load = game::parseArena(c.text, "t.json");
    EXPECT_FALSE(load.layout);
    EXPECT_EQ(load.error, "t.json: " + c.message);
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileArenaText, ::testing::ValuesIn(kTexts),
                         [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

TEST(HostileArenaValues, AHugeValueIsCutAndTheMessageStaysShort) {
    std::string text = arena("80");
    // 20 MiB, more than the 16 MiB file limit, which does not get in the way here because the text
    // is handed straight to the parser.
    const std::string huge(20u << 20, 'A');
    text.replace(10, 5, "\"" + huge + "\"");
    const game::ArenaLoad load = game::parseArena(text, "t.json");
    EXPECT_FALSE(load.layout);
    // On failure only the first 300 characters are printed, or a message that was not cut would
    // put 20 MB in the test log.
    EXPECT_LT(load.error.size(), 200u) << load.error.substr(0, 300);
    EXPECT_NE(load.error.find(std::to_string(huge.size()) + " bytes in all"), std::string::npos) << load.error;
}

TEST(HostileArenaValues, SyntaxErrorsAreEscapedToo) {
    // The escape byte stands outside any quotes, so this fails as syntax, where the message comes
    // from the JSON parser and could carry the raw byte or the long run of x along.
    const game::ArenaLoad load = game::parseArena("{\"theme\": \x1B[2J" + std::string(1 << 20, 'x'), "t.json");
    EXPECT_FALSE(load.layout);
    EXPECT_EQ(load.error.find('\x1B'), std::string::npos) << load.error;
    EXPECT_LT(load.error.size(), 400u);
    // rfind with position 0 can only match at the very start, so this is a test for the prefix.
    EXPECT_EQ(load.error.rfind("t.json: not valid JSON: ", 0), 0u) << load.error;
}

// make creates the offending file at the path it is given, and reason is the end of the message,
// after "cannot be read: ".
struct FileCase {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* reason;
};

// Opening a pipe that has no writer would block, and /dev/zero never ends, so a loader that simply
// read them would hang. The oversized file is a sound arena followed by spaces, which JSON allows,
// so its size is its only fault. The limit is spelt out in the message and has to be changed along
// with kMaxArenaFileBytes.
const FileCase kFiles[] = {
    {"named_pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
     "it is a named pipe, not a regular file"},
    {"link_to_dev_zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
     "it is a device or socket, not a regular file"},
    {"over_the_size_limit",
     [](const fs::path& p) { testing_files::writeBytes(p, arena("80") + std::string(game::kMaxArenaFileBytes, ' ')); },
     "it is larger than the limit of 16777216 bytes"},
};

class HostileArenaFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(HostileArenaFile, IsRefusedWithoutReadingIt) {
    testing_files::TempFolder folder;
    const fs::path file = folder / "1.json";
    // An ASSERT inside make leaves only the lambda, so the test carries on and the comparison of
    // the message fails as well.
    GetParam().make(file);
    const game::ArenaLoad load = game::loadArenaFile(file);
    EXPECT_FALSE(load.layout);
    EXPECT_EQ(load.error, file.string() + ": cannot be read: " + GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileArenaFile, ::testing::ValuesIn(kFiles),
                         [](const ::testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

}  // namespace
