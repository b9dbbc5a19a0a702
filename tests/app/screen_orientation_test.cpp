// A phone held upright pauses a match and asks to be turned, but never the
// screens that lay themselves out either way.
#include "app/screen_orientation.h"

#include <gtest/gtest.h>

#include "support/case_names.h"

namespace game {
namespace {

struct SceneCase {
    const char* description;
    const char* scene;
    bool sideways;
};

const SceneCase kScenes[] = {
    {"the start-up screen turns freely", "Boot", false},
    {"the hangar turns freely", "Menu", false},
    {"the results turn freely", "Reward", false},
    {"the tutorial is played sideways", "0", true},
    {"the ice arena is played sideways", "1", true},
    {"the summer arena is played sideways", "2", true},
    {"the storm arena is played sideways", "3", true},
    {"a name that only starts like an arena", "10", false},
    {"no scene", "", false},
};

class ScreenOrientation : public ::testing::TestWithParam<SceneCase> {};

TEST_P(ScreenOrientation, SidewaysOnlyForMatches) { EXPECT_EQ(playedSideways(GetParam().scene), GetParam().sideways); }

INSTANTIATE_TEST_SUITE_P(Scenes, ScreenOrientation, ::testing::ValuesIn(kScenes), test_names::byDescription);

}  // namespace
}  // namespace game
