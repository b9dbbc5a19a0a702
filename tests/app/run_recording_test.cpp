// The recording file: what goes in comes back, and a file that is not a
// recording of this game, or not a regular file, is refused with its line.
#include "app/run_recording.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/case_names.h"

namespace {

namespace fs = std::filesystem;
using game::RecordedEvent;
using game::RunRecording;
using Kind = RecordedEvent::Kind;

// Builds the sample used by the format and file tests. Its values are those a careless writer or
// reader would lose: number limits, a negative zero, an empty text, characters that need escaping
// and a frame without events.
RunRecording everyKind() {
    RunRecording r;
    // This is the largest 64-bit unsigned value. The table of bad texts holds the next number up,
    // which must be refused.
    r.seed = 18446744073709551615ull;
    r.scene = "1";
    game::RecordedFrame a;
    a.dt = 1.0f / 60.0f;
    // Negative zero equals zero under ==, so a lost sign shows only when the bits are compared.
    a.before.push_back({Kind::Axis, "Horizontal", {-0.0f, 0}});
    a.before.push_back({Kind::Press, "space"});
    RecordedEvent p{Kind::Pointer, {}, {12.5f, -3}};
    p.held = true;
    a.during.push_back(p);
    a.during.push_back({Kind::PointerAt, {}, {1e30f, 0}});
    a.during.push_back({Kind::Release, "space"});
    a.during.push_back({Kind::Text, "caf\xc3\xa9 100% -ok\n"});
    // An empty text is written as a single "-", so the line still has a name field.
    a.during.push_back({Kind::Text, ""});
    RecordedEvent c{Kind::Click, "Skill Card-2"};
    c.keptScene = true;
    c.index = 412;
    a.during.push_back(c);
    game::RecordedFrame b;
    b.dt = 0.25f;
    // The second frame has no events and must still come back as a frame with its own time.
    r.frames = {a, b};
    // Zero and the value with a leading zero digit check that hashes are padded to their full 16
    // digits. The middle one checks that all 64 bits survive.
    r.stepHashes = {0, 0xffffffffffffffffull, 0x0123456789abcdefull};
    return r;
}

void expectSame(const RecordedEvent& a, const RecordedEvent& b) {
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.name, b.name);
    // Floats are compared as bit patterns, because == would accept 0.0 for -0.0. A replay needs
    // the exact value that was recorded.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(a.value.x), std::bit_cast<std::uint32_t>(b.value.x));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(a.value.y), std::bit_cast<std::uint32_t>(b.value.y));
    EXPECT_EQ(a.held, b.held);
    EXPECT_EQ(a.keptScene, b.keptScene);
    EXPECT_EQ(a.index, b.index);
}

TEST(RunRecordingText, EveryKindOfEventComesBackToTheBit) {
    const RunRecording r = everyKind();
    const game::RecordingParse p = game::parseRecording(game::formatRecording(r));
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.recording.seed, r.seed);
    EXPECT_EQ(p.recording.scene, r.scene);
    EXPECT_EQ(p.recording.stepHashes, r.stepHashes);
    // The sizes are asserted before the loops, since the indexing below would run past the end of
    // a shorter result.
    ASSERT_EQ(p.recording.frames.size(), r.frames.size());
    for (std::size_t f = 0; f < r.frames.size(); ++f) {
        const auto& want = r.frames[f];
        const auto& got = p.recording.frames[f];
        EXPECT_EQ(std::bit_cast<std::uint32_t>(got.dt), std::bit_cast<std::uint32_t>(want.dt));
        ASSERT_EQ(got.before.size(), want.before.size());
        ASSERT_EQ(got.during.size(), want.during.size());
        for (std::size_t i = 0; i < want.before.size(); ++i) expectSame(got.before[i], want.before[i]);
        for (std::size_t i = 0; i < want.during.size(); ++i) expectSame(got.during[i], want.during[i]);
    }
}

TEST(RunRecordingText, NamesAreWrittenWithoutSpacesOrControls) {
    const std::string text = game::formatRecording(everyKind());
    // Each byte of the two-byte UTF-8 letter is escaped separately. The percent sign is escaped
    // because it starts an escape, and the hyphen because a lone "-" means an empty text.
    EXPECT_NE(text.find("during text caf%C3%A9%20100%25%20%2Dok%0A\n"), std::string::npos);
    EXPECT_NE(text.find("during text -\n"), std::string::npos);  // the empty text
    // The fields are the scene flag, the index and the name. The name's space becomes %20, so
    // splitting the line at spaces still gives the right fields.
    EXPECT_NE(text.find("during click kept 412 Skill%20Card%2D2\n"), std::string::npos);
}

struct BadText {
    const char* description;
    std::string text;
    const char* problem;  // a part of the message, with its line
};

const std::string kHead = "broadside-recording 1\nseed 3\nscene 1\n";

class RunRecordingRefuses : public ::testing::TestWithParam<BadText> {};

TEST_P(RunRecordingRefuses, WithTheLineAndTheProblem) {
    const game::RecordingParse p = game::parseRecording(GetParam().text);
    EXPECT_NE(p.error.find(GetParam().problem), std::string::npos) << p.error;
    // A refused text leaves no frames or hashes behind, even when the lines before the problem
    // were good.
    EXPECT_TRUE(p.recording.frames.empty() && p.recording.stepHashes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RunRecordingRefuses,
    ::testing::Values(
        BadText{"empty", "", "line 1: not a recording"},
        BadText{"another version", "broadside-recording 2\n", "line 1: not a recording"},
        BadText{"negative seed", "broadside-recording 1\nseed -3\n", "line 2: expected 'seed N'"},
        BadText{"seed too big", "broadside-recording 1\nseed 18446744073709551616\n", "line 2"},
        BadText{"no scene", "broadside-recording 1\nseed 3\nscene -\n", "line 3: expected 'scene NAME'"},
        BadText{"no steps line", kHead + "frame 3c888889\n", "line 4: the recording ends before its 'steps'"},
        BadText{"event before any frame", kHead + "before press space\n", "line 4: an event before the first frame"},
        BadText{"zero frame time", kHead + "frame 00000000\n", "line 4: a frame time"},
        BadText{"NaN frame time", kHead + "frame 7fc00000\n", "line 4: a frame time"},
        BadText{"frame time over a second", kHead + "frame 40000000\n", "line 4: a frame time"},
        BadText{"uppercase hex", kHead + "frame 3C888889\n", "line 4: a frame time"},
        BadText{"infinite axis", kHead + "frame 3c888889\nduring axis Horizontal 7f800000\n", "line 5: an axis value"},
        BadText{"axis without value", kHead + "frame 3c888889\nduring axis Horizontal\n", "line 5: an axis needs"},
        BadText{"pointer held 2", kHead + "frame 3c888889\nduring pointer 2 00000000 00000000\n",
                "line 5: pointer held"},
        BadText{"bad escape", kHead + "frame 3c888889\nduring press sp%2\n", "line 5: a badly written name"},
        BadText{"raw control in name", kHead + "frame 3c888889\nduring press a\tb\n", "line 5: a badly written name"},
        BadText{"click in no scene", kHead + "frame 3c888889\nduring click other 1 B\n", "line 5: a click's scene"},
        BadText{"before after during", kHead + "frame 3c888889\nduring press a\nbefore press b\n",
                "line 6: a 'before' event after"},
        BadText{"unknown event", kHead + "frame 3c888889\nduring jump high\n", "line 5: unknown event 'jump'"},
        BadText{"fewer hashes than announced", kHead + "steps 2\n0000000000000000\n",
                "line 5: the recording ends after 1 of its 2"},
        BadText{"short hash", kHead + "steps 1\n00000000\n", "line 5: a step hash"},
        BadText{"text after the hashes", kHead + "steps 0\nframe 3c888889\n", "line 5: text after the last step hash"},
        BadText{"huge step count", kHead + "steps 99999999999\n", "line 4: more steps announced than the file holds"}),
    test_names::byDescription);

// A scratch folder of its own per test.
class RecordingFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process ID keeps parallel test processes apart. Tests in the same process reuse the
        // path, so it is emptied first.
        dir = fs::path(::testing::TempDir()) / ("recording_files_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(RecordingFiles, AWrittenRecordingReadsBackAndLeavesNoScratchFile) {
    const fs::path path = dir / "run.rec";
    { std::ofstream(path) << "an older recording, replaced"; }
    // The older file was written in a block of its own, so its stream is closed by the time the
    // recording replaces it.
    ASSERT_EQ(game::writeRecording(path, everyKind()), "");
    const game::RecordingParse p = game::readRecording(path);
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.recording.stepHashes, everyKind().stepHashes);
    // Counts the folder's entries. Only run.rec may be there, and a temporary file left by the
    // writer would make it 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(RecordingFiles, NeverWritesThroughALinkAPipeOrAFolder) {
    const fs::path target = dir / "target.txt";
    { std::ofstream(target) << "keep me"; }
    fs::create_symlink(target, dir / "link.rec");
    // Opening a pipe for writing normally blocks until somebody reads from it, so the path has to
    // be refused without waiting on such an open, or the test would hang.
    ASSERT_EQ(::mkfifo((dir / "pipe.rec").c_str(), 0600), 0);
    fs::create_directory(dir / "folder.rec");
    for (const char* name : {"link.rec", "pipe.rec", "folder.rec"}) {
        EXPECT_NE(game::writeRecording(dir / name, everyKind()).find("not a regular file"), std::string::npos) << name;
        // The path check must agree with the writer, so that a run can be refused at its start
        // instead of after it has been played.
        EXPECT_NE(game::recordingPathProblem(dir / name), "") << name;
    }
    std::ifstream in(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me");
    // Checking the target's text is not enough: renaming a finished file over the link would keep
    // the target intact but destroy the link.
    EXPECT_TRUE(fs::is_symlink(dir / "link.rec"));
    // A path where nothing exists yet is the normal case and gives no problem.
    EXPECT_EQ(game::recordingPathProblem(dir / "new.rec"), "");
}

TEST_F(RecordingFiles, ReadsOnlyARegularFileOfASaneSize) {
    ASSERT_EQ(::mkfifo((dir / "pipe.rec").c_str(), 0600), 0);  // must not hang
    fs::create_directory(dir / "folder.rec");
    // The file begins with a valid first line, so its size is the reason for the refusal and not
    // its content.
    const fs::path huge = dir / "huge.rec";
    { std::ofstream(huge) << "broadside-recording 1\n"; }
    // One byte over the limit is the smallest size that has to be refused.
    fs::resize_file(huge, game::kMaxRecordingBytes + 1);  // sparse: costs no disk
    struct Case {
        fs::path path;
        const char* problem;
    };
    for (const Case& c : {Case{dir / "pipe.rec", "not a regular file"}, Case{dir / "folder.rec", "not a regular file"},
                          Case{dir / "missing.rec", "cannot open it"}, Case{huge, "too large for a recording"}}) {
        const game::RecordingParse p = game::readRecording(c.path);
        EXPECT_NE(p.error.find(c.problem), std::string::npos) << p.error;
        // rfind with position 0 can match only at the start of the text, so this checks that the
        // message begins with the path.
        EXPECT_EQ(p.error.rfind(c.path.string(), 0), 0u) << "the message names the file: " << p.error;
    }
}

}  // namespace
