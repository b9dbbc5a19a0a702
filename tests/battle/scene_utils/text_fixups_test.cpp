/*
 * Checks small components that adjust captions and renderers: they turn markers into line breaks,
 * pick a caption by device language, set a sorting order and switch a renderer off. Each component
 * test builds its own Engine, attaches the component to an object beside the text or renderer it
 * works on, and reads the result back. Some act while they are being added, so their results are
 * read without a step; others wait for the first frame, so a step comes before the check.
 */
#include "battle/scene_utils/text_fixups.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/device/device.h"
#include "platform/render/components.h"
#include "platform/ui/widgets.h"
#include "support/case_names.h"

namespace game {
namespace {

constexpr float kFrame = 1.0f / 60;

struct LineBreakCase {
    const char* in;
    const char* out;
};

class FixLineBreaks : public ::testing::TestWithParam<LineBreakCase> {};

TEST_P(FixLineBreaks, TurnsMarkersIntoLineBreaks) { EXPECT_EQ(fixLineBreaks(GetParam().in), GetParam().out); }

// Both spellings of the marker can share a text: a*b\nc* holds three of them and gives three
// breaks, the last one kept at the end. The two characters \n count even inside a path, so C:\new
// comes out as "C:", a break and "ew".
INSTANTIATE_TEST_SUITE_P(
    Texts, FixLineBreaks,
    ::testing::Values(LineBreakCase{"ATTACK*RANGE", "ATTACK\nRANGE"}, LineBreakCase{"one\\ntwo", "one\ntwo"},
                      LineBreakCase{"a*b\\nc*", "a\nb\nc\n"}, LineBreakCase{"**", "\n\n"},
                      LineBreakCase{"\\n\\n", "\n\n"},
                      // a lone backslash or n is not a marker
                      LineBreakCase{"C:\\new", "C:\new"}, LineBreakCase{"back\\slash n", "back\\slash n"},
                      LineBreakCase{"", ""}, LineBreakCase{"PLAIN", "PLAIN"}),
    [](const auto& info) {
        std::string spelled;  // the markers spelled out, so "**" and "\\n\\n" get names of their own
        for (const char c : std::string(info.param.in))
            spelled += c == '*' ? std::string(" star ") : c == '\\' ? std::string(" backslash ") : std::string(1, c);
        return test_names::words("from", spelled.empty() ? "nothing" : spelled);
    });

TEST(NewLineText, FixesOnFirstFrameOnlyAndLeavesTheObject) {
    platform::Engine engine;
    auto& obj = engine.createObject("title");
    auto& label = obj.add<platform::Text>();
    label.text = "ATTACK*RANGE";
    obj.add<newLineText>();

    engine.step(kFrame);
    EXPECT_EQ(label.text, "ATTACK\nRANGE");
    EXPECT_EQ(obj.get<newLineText>(), nullptr);
    EXPECT_TRUE(obj.alive());

    // The component has removed itself by now, so a marker written later stays as it is.
    label.text = "LATER*TEXT";
    engine.step(kFrame);
    EXPECT_EQ(label.text, "LATER*TEXT");
}

struct LanguageCase {
    const char* language;
    const char* france;
    // Chooses the component expected to change: true for the UI Text, false for the TextMesh.
    bool canvass;
    const char* expected;
};

class TranslateLanguages : public ::testing::TestWithParam<LanguageCase> {};

// The text is laid on both a UI text and a text mesh, so a case also shows
// that the other kind of text is left alone.
TEST_P(TranslateLanguages, PicksTheDeviceLanguageOrKeepsTheAuthoredText) {
    const LanguageCase& c = GetParam();
    platform::Engine engine;
    platform::FixedDevice device;
    device.language = c.language;
    // Has to come before the component is added: no frame is stepped here, so the language is
    // needed during add itself.
    engine.provide<platform::Device>(&device);

    auto& obj = engine.createObject("caption");
    auto& label = obj.add<platform::Text>();
    auto& mesh = obj.add<platform::TextMesh>();
    label.text = mesh.text = "PLAY";
    translateLanguages::Texts texts;
    texts.rus = "ИГРАТЬ";
    texts.France = c.france;
    texts.Brazil = "JOGAR*AGORA";
    texts.canvass = c.canvass;
    // The texts go in with add because the choice is made there.
    obj.add<translateLanguages>(texts);

    EXPECT_EQ(c.canvass ? label.text : mesh.text, c.expected);
    EXPECT_EQ(c.canvass ? mesh.text : label.text, "PLAY");
}

// An empty French text counts as no translation and keeps PLAY. German, Arabic and Unknown keep it
// too, rather than falling back to the French text. Portuguese takes the Brazil text, and its
// marker is replaced as well.
INSTANTIATE_TEST_SUITE_P(
    Devices, TranslateLanguages,
    ::testing::Values(LanguageCase{"French", "JOUER*MAINTENANT", false, "JOUER\nMAINTENANT"},
                      LanguageCase{"French", "JOUER*MAINTENANT", true, "JOUER\nMAINTENANT"},
                      LanguageCase{"French", "", false, "PLAY"}, LanguageCase{"German", "JOUER", false, "PLAY"},
                      LanguageCase{"Unknown", "JOUER", true, "PLAY"}, LanguageCase{"Russian", "JOUER", true, "ИГРАТЬ"},
                      LanguageCase{"Portuguese", "", false, "JOGAR\nAGORA"},
                      LanguageCase{"Arabic", "JOUER", false, "PLAY"}),
    [](const auto& info) {
        return test_names::words(info.param.language, info.param.france, info.param.canvass ? "canvas" : "text");
    });

TEST(TranslateLanguagesWithoutDevice, KeepsTheAuthoredText) {
    platform::Engine engine;
    auto& obj = engine.createObject("caption");
    auto& mesh = obj.add<platform::TextMesh>();
    mesh.text = "PLAY";
    translateLanguages::Texts texts;
    texts.France = "JOUER";
    obj.add<translateLanguages>(texts);
    EXPECT_EQ(mesh.text, "PLAY");
}

class OnTextLayerOrder : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(OnTextLayerOrder, SetsTheRendererOrderOnTheFirstFrame) {
    platform::Engine engine;
    auto& obj = engine.createObject("label");
    auto& renderer = obj.add<platform::MeshRenderer>();
    // Order can still be set after add, since it is read on the first frame; the check before the
    // step shows that nothing has happened yet.
    obj.add<OnTextLayer>().Order = GetParam().first;
    EXPECT_EQ(renderer.sortingOrder, 0);
    engine.step(kFrame);
    EXPECT_EQ(renderer.sortingOrder, GetParam().second);
}

// An Order of 0 becomes 600, while 5 and -3 pass through unchanged.
INSTANTIATE_TEST_SUITE_P(Orders, OnTextLayerOrder,
                         ::testing::Values(std::pair{0, 600}, std::pair{5, 5}, std::pair{-3, -3}),
                         [](const auto& info) { return test_names::words("order", info.param); });

TEST(RemoveRender, SwitchesTheRendererOffWhicheverWasAttachedFirst) {
    platform::Engine engine;
    auto& before = engine.createObject("renderer first");
    auto& r1 = before.add<platform::MeshRenderer>();
    before.add<removeRender>();
    // With the renderer already there, it is off before any frame has run.
    EXPECT_FALSE(r1.enabled());

    auto& after = engine.createObject("renderer later");
    after.add<removeRender>();
    auto& r2 = after.add<platform::MeshRenderer>();
    // This renderer came after the component, so it is found only once a frame runs.
    engine.step(kFrame);
    EXPECT_FALSE(r2.enabled());
    EXPECT_TRUE(before.activeSelf());
    EXPECT_TRUE(after.activeSelf());
}

}  // namespace
}  // namespace game
