// The page's view of a running game for its browser test: what it reports
// must be what the game holds, and a page's match, played with the frames of
// a headless run, must be the headless run's match.
#include "app/page_probe.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/autopilot.h"
#include "app/game_session.h"
#include "app/headless_run.h"
#include "platform/store/memory_store.h"
#include "platform/ui/ui_layout.h"
#include "profile/profile_keys.h"

namespace game {
namespace {

constexpr float kWidth = 844, kHeight = 390;
constexpr int kFrameCap = 60 * 60 * 12;  // twelve simulated minutes: a match takes a few

nlohmann::json state(const PageProbe& probe) { return nlohmann::json::parse(probe.stateJson(kWidth, kHeight)); }

// The match a headless run plays from the boot scene with this seed, as its --json line.
nlohmann::json headlessMatch(std::uint64_t seed) {
    platform::MemoryStore store;
    GameSession session(seed, store);
    Autopilot pilot(session.engine(), session.input(), seed);
    HeadlessResults results(session, /*playerLeavesScreens=*/true);
    std::ostringstream line;
    results.onDone = [&](const MatchResult& m) { printMatch(line, m, /*json=*/true); };
    EXPECT_TRUE(session.start("Boot"));
    runHeadless(session, defaultLimits({}), [&] { return results.done(); });
    return nlohmann::json::parse(line.str());
}

TEST(PageProbe, APagesAutopilotMatchIsTheHeadlessRunsAndItsLineIsWrittenOnce) {
    constexpr std::uint64_t seed = 7;
    platform::MemoryStore store;
    GameSession session(seed, store, /*presenting=*/true);
    Autopilot pilot(session.engine(), session.input(), seed);
    std::ostringstream console;
    PageProbe probe(session, /*autopilot=*/true, console);
    ASSERT_TRUE(session.start("Boot"));
    EXPECT_EQ(state(probe)["matches"], 0);
    EXPECT_TRUE(state(probe)["last_match"].is_null());
    for (int i = 0; i < kFrameCap && state(probe)["matches"] == 0; ++i) session.step(kHeadlessFrameTime);
    const nlohmann::json s = state(probe);
    ASSERT_EQ(s["matches"], 1);

    const std::string text = console.str();
    ASSERT_EQ(text.rfind(kMatchLinePrefix, 0), 0u) << text;
    ASSERT_EQ(text.find('\n'), text.size() - 1) << "one line only: " << text;
    const nlohmann::json line = nlohmann::json::parse(text.substr(std::string(kMatchLinePrefix).size()));
    EXPECT_EQ(line, s["last_match"]);
    EXPECT_EQ(line, headlessMatch(seed));
    // The gold shown is the profile's, and the match paid some.
    EXPECT_EQ(s["gold"], store.getInt(keys::Gold));
    EXPECT_EQ(s["gold"], line["gold_after"]);
    EXPECT_EQ(s["profile"]["Gold"], s["gold"]);
    EXPECT_GT(line["gold_after"].get<int>(), line["gold_before"].get<int>());
}

TEST(PageProbe, ShowsTheHangarsButtonsThenTheShipsHeadingOnceAMatchIsOn) {
    platform::MemoryStore store;
    GameSession session(3, store, /*presenting=*/true);
    std::ostringstream console;
    PageProbe probe(session, /*autopilot=*/false, console);
    ASSERT_TRUE(session.start("Boot"));
    for (int i = 0; i < 600 && state(probe)["buttons"].count("b_play") == 0; ++i) session.step(kHeadlessFrameTime);
    // A hangar just loaded has not yet put its panels away; a player sees it a moment later.
    for (int i = 0; i < 30; ++i) session.step(kHeadlessFrameTime);
    nlohmann::json s = state(probe);
    ASSERT_EQ(s["buttons"].count("b_play"), 1u) << s.dump();
    EXPECT_TRUE(s["heading"].is_null());
    EXPECT_EQ(s["frame"], session.engine().frameCount());
    // The button lies on the canvas, and where it is said to be a press finds it.
    const auto rect = s["buttons"]["b_play"].get<std::vector<float>>();
    ASSERT_EQ(rect.size(), 4u);
    EXPECT_GE(rect[0], 0.0f);
    EXPECT_GE(rect[1], 0.0f);
    EXPECT_GT(rect[2], 0.0f);
    EXPECT_GT(rect[3], 0.0f);
    EXPECT_LE(rect[0] + rect[2], 1.0f);
    EXPECT_LE(rect[1] + rect[3], 1.0f);
    const platform::UiLayout layout = platform::layoutUi(session.engine(), kWidth, kHeight);
    const platform::UiNode* hit = layout.hit({(rect[0] + rect[2] / 2) * kWidth, (rect[1] + rect[3] / 2) * kHeight});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->object->name(), "b_play");

    const std::string hangar = s["scene"];
    ASSERT_TRUE(hit->button->click());
    for (int i = 0; i < 600 && state(probe)["heading"].is_null(); ++i) session.step(kHeadlessFrameTime);
    s = state(probe);
    EXPECT_NE(s["scene"], hangar);
    ASSERT_TRUE(s["heading"].is_number()) << s.dump();
    EXPECT_GT(s["ships"].get<int>(), 1);  // the player's and at least one more
    const auto stick = s["joystick"].get<std::vector<float>>();
    ASSERT_EQ(stick.size(), 4u);
    EXPECT_GT(stick[2] * stick[3], 0.0f);
    EXPECT_EQ(console.str(), "");  // no match finished yet
}

TEST(PageProbe, AProfileTextThatIsNotUtf8IsShownNotThrownOn) {
    platform::MemoryStore store;
    store.setText("Nick", std::string("Ca\xff\xfept", 6));
    GameSession session(3, store, /*presenting=*/true);
    std::ostringstream console;
    PageProbe probe(session, /*autopilot=*/false, console);
    ASSERT_TRUE(session.start("Boot"));
    const nlohmann::json s = state(probe);
    EXPECT_EQ(s["profile"]["Nick"], "Ca\xEF\xBF\xBD\xEF\xBF\xBDpt");
}

}  // namespace
}  // namespace game
