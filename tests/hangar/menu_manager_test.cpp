// The hangar's controller: opening, views, gold, sound, nickname, Play and
// the purchase arrows, through the real scene.
#include "hangar/menu_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "hangar/hangar_fixture.h"
#include "hangar/info_plane.h"
#include "hangar/mini_tutor.h"
#include "platform/render/components.h"
#include "profile/hangar_setup.h"
#include "profile/nickname_text.h"

namespace hangar_test {
namespace {

using game::MenuManager;

// Returns a copy, so a test can keep the position and compare it after the view has changed.
Vec3 cameraAt(const Engine& engine) { return Camera::main(engine)->object().position(); }

// Unlike the tests below, this one does not call returningPlayer: the store is empty, and opening
// the hangar must itself write the first-start flag and the ownership of hull 0.
TEST_F(HangarFixture, TheFirstOpeningFillsAFreshProfileAndShowsTheMainView) {
    openHangar();
    EXPECT_EQ(store.getInt(keys::firstStart12), 1);
    EXPECT_EQ(store.getInt(game::shipKey(0)), 1);
    EXPECT_EQ(mm().curMode, "Main");
    EXPECT_TRUE(shown("MainScene"));
    EXPECT_TRUE(shown("b_play"));
    // The name given to a new player is not fixed here, only that the field and the store agree on
    // it.
    EXPECT_EQ(engine.find("InputField")->get<InputField>()->text, store.getText(keys::Nickname));
    EXPECT_EQ(text("t_gold"), "0");
    EXPECT_EQ(cameraAt(engine), mm().mainView);
    EXPECT_FALSE(shown("ButtonBuy"));
    // The shops stay active but out of sight.
    EXPECT_GE(engine.find("Ships")->localPosition().y, MenuManager::kHiddenRise);
    EXPECT_GE(engine.find("Capitan")->localPosition().y, MenuManager::kHiddenRise);

    // The anchor holds the model of the selected hull. Exactly one child is expected, as a second
    // would be drawn over the first.
    SceneObject* anchor = engine.find("ShipResp");
    ASSERT_EQ(anchor->children().size(), 1u);
    SceneObject& hull = *anchor->children()[0];
    EXPECT_EQ(hull.name(), "HullModel0");
    EXPECT_FLOAT_EQ(hull.localScale().x, 0.55f);
    // Searched for under the hull, because a shop panel in the same scene is also called Capitan.
    // The captain appears twice: on this seat and under CapitanResp.
    SceneObject* seat = hull.findChild("Capitan");
    ASSERT_NE(seat, nullptr);
    ASSERT_EQ(seat->children().size(), 1u);
    EXPECT_EQ(seat->children()[0]->name(), "CaptainModel0");
    ASSERT_EQ(engine.find("CapitanResp")->children().size(), 1u);
}

TEST_F(HangarFixture, EachViewMovesTheCameraAndShowsItsPanel) {
    returningPlayer(0);
    openHangar();
    struct Case {
        const char* button;
        const char* mode;
        // A pointer to member, so the expected camera position is read from the running manager
        // and not repeated here.
        Vec3 MenuManager::*view;
        const char* panel;
    };
    // The cannons view reports the mode None although its panel is in sight, so the mode alone
    // does not tell which panel is open.
    const Case cases[] = {{"b_ships", "Ships", &MenuManager::shipsView, "Ships"},
                          {"b_capitan", "Capitan", &MenuManager::capitanView, "Capitan"},
                          {"b_cannons", "None", &MenuManager::cannonsView, "Cannons"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Asks for the Menu view before each press, so that no case starts from the panel the one
        // before it opened.
        mm().ButtonMenu("Menu");
        ASSERT_TRUE(button(c.button)->click());
        EXPECT_EQ(mm().curMode, c.mode);
        EXPECT_EQ(cameraAt(engine), mm().*c.view);
        EXPECT_FALSE(shown("MainScene"));
        SceneObject* panel = engine.find(c.panel);
        ASSERT_NE(panel, nullptr);
        // The height decides, not the active state: panels stay active and are hidden by raising
        // them to kHiddenRise or above.
        EXPECT_LT(panel->localPosition().y, MenuManager::kHiddenRise) << "in sight";
    }
}

// A view name the manager does not know still plays the click and is logged, but the mode, the
// camera and the open panel stay as they were.
TEST_F(HangarFixture, AnUnknownViewOnlyClicks) {
    returningPlayer(0);
    openHangar();
    ASSERT_TRUE(button("b_ships")->click());
    const Vec3 camera = cameraAt(engine);
    // Forgets the click of the press above, so the count of one belongs to the unknown view.
    audio.clear();
    mm().ButtonMenu("Shipyard");
    EXPECT_EQ(audio.countOf("click"), 1u);
    EXPECT_EQ(mm().curMode, "Ships");
    EXPECT_EQ(cameraAt(engine), camera);
    EXPECT_LT(engine.find("Ships")->localPosition().y, MenuManager::kHiddenRise);
    EXPECT_TRUE(engine.log().contains("Shipyard"));
}

// The stored setting is inverted: 1 means silent and 0 means audible, so a profile without the key
// starts with sound.
TEST_F(HangarFixture, TheSoundButtonFlipsTheSettingTheVolumeAndTheLook) {
    returningPlayer(0);
    openHangar();
    const auto alpha = [&] { return engine.find("b_sounds")->get<Image>()->color.a; };
    ASSERT_TRUE(button("b_sounds")->click());
    EXPECT_EQ(store.getInt(keys::Sounds), 1);
    EXPECT_EQ(volume(), 0.0f);
    EXPECT_FLOAT_EQ(alpha(), 0.3f);
    EXPECT_EQ(text("t_sounds"), "SOUND OFF");
    ASSERT_TRUE(button("b_sounds")->click());
    EXPECT_EQ(store.getInt(keys::Sounds), 0);
    EXPECT_EQ(volume(), 1.0f);
    EXPECT_FLOAT_EQ(alpha(), 1.0f);
}

// The counter as stored, the scene it must name, and the counter after the press.
struct PlayCase {
    int stored;
    const char* scene;
    int after;
};

TEST_F(HangarFixture, PlayLoadsTheCountersSceneAfterTheCardAndAdvancesTheCounter) {
    // The counter names the scene to load and then moves on. From 3 it goes back to 1, so scene 0
    // is reached only from a stored 0.
    const PlayCase cases[] = {{0, "0", 1}, {1, "1", 2}, {2, "2", 3}, {3, "3", 1}};
    for (const PlayCase& c : cases) {
        SCOPED_TRACE(c.scene);
        // A fresh store for each case, so that nothing written by the case before, such as its
        // advanced counter, carries over.
        store = MemoryStore();
        returningPlayer(0, c.stored);
        openHangar();
        ASSERT_TRUE(button("b_play")->click());
        // The counter moves at the press itself, while the card still shows and before the scene
        // loads.
        EXPECT_EQ(store.getInt(keys::StartCounts), c.after);
        // 2.3 s is just short of the card's 2.4 s, and the 0.2 s that follow take it past.
        seconds(2.3f);
        EXPECT_EQ(engine.sceneName(), "Menu") << "the card holds for 2.4 s";
        seconds(0.2f);
        EXPECT_EQ(engine.sceneName(), c.scene);
    }
}

// Two presses, even in one frame, start one match: the counter moves once,
// one card shows, and the card asks for the scene once.
TEST_F(HangarFixture, ASecondPlayPressActsNotAtAll) {
    returningPlayer(0, 1);
    openHangar();
    ASSERT_TRUE(button("b_play")->click());
    EXPECT_FALSE(button("b_play")->click()) << "the button is off while the card shows";
    // Calling the manager directly goes round the disabled button, so StartGame needs a guard of
    // its own. A second start would have moved the counter from 1 to 3.
    mm().StartGame();  // a press by code is refused too
    EXPECT_EQ(store.getInt(keys::StartCounts), 2);
    int cards = 0;
    engine.forEachBehaviour([&](Behaviour& b) { cards += dynamic_cast<game::MiniTutor*>(&b) ? 1 : 0; });
    EXPECT_EQ(cards, 1);
    // Taken after the hangar has loaded, so the difference counts only what the card asks for.
    const std::uint64_t loads = engine.sceneLoadCount();
    seconds(2.6f);
    EXPECT_EQ(engine.sceneName(), "1");
    EXPECT_EQ(engine.sceneLoadCount(), loads + 1);
}

// Runs the card alone in a bare engine. 150 steps of 1/60 s make 2.5 s, which leaves a few frames
// after the 2.4 s wait in which a second request would show.
TEST(MiniTutorLoad, AsksForItsSceneOnceNotEveryFrame) {
    Engine engine;
    int builds = 0;
    engine.scenes().add("2", [&](Engine&) { ++builds; });
    auto& tutor = engine.createObject("Card").add<game::MiniTutor>();
    tutor.level = "2";
    for (int i = 0; i < 150; ++i) engine.step(1.0f / 60);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(engine.sceneLoadCount(), 1u);

    // Here the scene does not exist, so no load replaces the card and it lives on through the
    // remaining frames. Each request leaves a log line, and those lines are counted.
    Engine lost;
    auto& nowhere = lost.createObject("Card").add<game::MiniTutor>();
    nowhere.level = "9";
    for (int i = 0; i < 150; ++i) lost.step(1.0f / 60);
    int asked = 0;
    for (const std::string& line : lost.log().recent()) asked += line.find("no scene named '9'") != std::string::npos;
    EXPECT_EQ(asked, 1) << "asked once, not on every frame after the wait";
}

TEST_F(HangarFixture, SetGoldAddsThroughTheCheckedAddAndShowsIt) {
    returningPlayer(50);
    openHangar();
    // Adding nothing changes neither the stored gold nor the text.
    mm().SetGold(0);
    EXPECT_EQ(gold(), 50);
    EXPECT_EQ(text("t_gold"), "50");
    mm().SetGold(25);
    EXPECT_EQ(text("t_gold"), "75");
    // Written straight to the store, which SetGold adds to. 2,147,483,000 + 999,999 would pass the
    // largest int, so the sum must stop at 2,147,483,647.
    store.setInt(keys::Gold, 2'147'483'000);
    mm().SetGold(999'999);
    EXPECT_EQ(gold(), 2'147'483'647) << "never wraps round";
}

struct ArrowCase {
    const char* name;
    int gold;
    bool shipsLit;
    bool captainsLit;
};

// Hull 1 costs 600 and captain 1 150, the cheapest of each still for sale.
TEST_F(HangarFixture, ArrowsLightWhenTheGoldReachesTheCheapestPriceForSale) {
    // The limits are inclusive and tested from both sides: 149 lights nothing, 150 lights the
    // captains' arrows, 599 is still one short of a hull, and 600 lights both pairs.
    const ArrowCase cases[] = {
        {"nothing affordable", 149, false, false},
        {"exactly a captain", 150, false, true},
        {"just short of a hull", 599, false, true},
        {"exactly a hull", 600, true, true},
    };
    for (const ArrowCase& c : cases) {
        SCOPED_TRACE(c.name);
        store = MemoryStore();
        returningPlayer(c.gold);
        openHangar();
        frames(2);
        // The returning player owns hull 0 and captain 0, so these two prices come from the cells
        // still for sale.
        EXPECT_EQ(mm().minShipPrice, 600);
        EXPECT_EQ(mm().minCapitanPrice, 150);
        for (const char* a : {"upgradeArrowS1", "upgradeArrowS2"}) EXPECT_EQ(arrowLit(a), c.shipsLit) << a;
        for (const char* a : {"upgradeArrowC1", "upgradeArrowC2"}) EXPECT_EQ(arrowLit(a), c.captainsLit) << a;
    }
}

// With nothing left for sale the lowest price stays at kNoPrice, and no amount of gold may light
// an arrow against that.
TEST_F(HangarFixture, ArrowsStayOffWithEverythingOwnedWhateverTheGold) {
    returningPlayer(2'000'000);
    for (int i = 0; i < game::kHullCount; ++i) store.setInt(game::shipKey(i), 1);
    for (int i = 0; i < game::kCapitanCount; ++i) store.setInt(game::capitanKey(i), 1);
    openHangar();
    frames(5);
    EXPECT_EQ(mm().minShipPrice, MenuManager::kNoPrice);
    for (const char* a : {"upgradeArrowS1", "upgradeArrowS2", "upgradeArrowC1", "upgradeArrowC2"})
        EXPECT_FALSE(arrowLit(a)) << a;
}

TEST_F(HangarFixture, ArrowsKeepTheScenesStateForTheFirstHalfSecond) {
    returningPlayer(100'000);
    // Enters the scene directly, because openHangar would already run 0.6 s and pass the moment
    // under test.
    enter("Menu");
    mm().minShipPrice = 600;  // as if the cells had already scanned
    seconds(0.45f);
    EXPECT_FALSE(arrowLit("upgradeArrowS1")) << "not yet";
    // Brings the total to 0.6 s, past the half second; the arrows are then given two more frames
    // to follow.
    seconds(0.15f);
    frames(2);
    EXPECT_TRUE(arrowLit("upgradeArrowS1"));
}

// Follows the popup by its vertical scale: 0 is hidden, 1 is fully open, and values between are
// growth.
TEST_F(HangarFixture, ASecondMessageRestartsThePopupWithItsTextAndColour) {
    returningPlayer(0);
    openHangar();
    SceneObject* popup = engine.find("InfoText");
    auto& plane = *popup->get<game::InfoPlane>();
    EXPECT_EQ(popup->localScale().y, 0.0f) << "hidden at first";
    mm().InfoText("NOT ENOUGH MONEY", 0);
    seconds(0.1f);
    // Kept from part of the way through the growth. One frame into the second message the scale
    // must be smaller than this, which shows that the growth began anew.
    const float grown = popup->localScale().y;
    EXPECT_GT(grown, 0.0f);
    mm().InfoText("SECOND", 1);
    frames(1);
    EXPECT_LT(popup->localScale().y, grown) << "growth starts again from nothing";
    EXPECT_EQ(text("t_info"), "SECOND");
    EXPECT_EQ(engine.find("t_info")->get<Text>()->color, plane.ColorTemplate[1]);
    seconds(0.3f);
    EXPECT_EQ(popup->localScale().y, 1.0f);
    // About 1.75 s after the second message in all: 0.3 s to be fully open, then the hold and the
    // closing.
    seconds(1.45f);
    EXPECT_EQ(popup->localScale().y, 0.0f) << "gone after its hold";
}

TEST_F(HangarFixture, AMessageWithAColourOutOfRangeIsShownAndLogged) {
    returningPlayer(0);
    openHangar();
    // Tries an index below zero, one just past the two colours and one far outside. The text must
    // appear each time, though only the last index is looked for in the log.
    for (int clr : {-1, 2, 1000}) {
        mm().InfoText("HELLO", clr);
        EXPECT_EQ(text("t_info"), "HELLO");
    }
    EXPECT_TRUE(engine.log().contains("no colour 1000"));
}

// One entry in the nickname field, with the gold around it and the flag it must set. An empty flag
// means that none is checked.
struct CodeCase {
    const char* entered;
    int goldBefore;
    int goldAfter;
    std::string_view flag;  // empty: none
};

// The plain code adds 999,999, so 10 becomes 1,000,009; the clear code leaves 500; the others set
// a flag and leave the gold alone. The code must match exactly: with a trailing space it is just a
// nickname, stored with that space.
TEST_F(HangarFixture, EachHiddenCodeHasItsEffectAndBecomesTheNickname) {
    const CodeCase cases[] = {
        {"8193", 10, 1'000'009, {}},           {"8193clear", 1'000'000, 500, {}},
        {"8193lvl", 10, 10, keys::Exp},        {"8193attack", 10, 10, keys::BigDamage},
        {"8193hulls", 10, 10, keys::BigShips}, {"8193 ", 10, 10, {}},  // not exactly a code
    };
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(c.entered);
        store = MemoryStore();
        returningPlayer(c.goldBefore);
        openHangar();
        auto& field = *engine.find("InputField")->get<InputField>();
        // Focus, text, confirm: the steps of a player's entry. The code acts on the confirm, not
        // on the text being set.
        field.focus();
        field.text = c.entered;
        field.confirm();
        EXPECT_EQ(gold(), c.goldAfter);
        EXPECT_EQ(text("t_gold"), std::to_string(c.goldAfter));
        if (!c.flag.empty()) {
            EXPECT_EQ(store.getInt(c.flag), 1);
        }
        EXPECT_EQ(store.getText(keys::Nickname), c.entered);
    }
}

// From the second entry on the stored nickname is already 8193, so an entry equal to the current
// name must still act. Three entries give 2,999,997.
TEST_F(HangarFixture, TheGoldCodeAddsAgainOnEachEntry) {
    returningPlayer(0);
    openHangar();
    auto& field = *engine.find("InputField")->get<InputField>();
    for (int i = 1; i <= 3; ++i) {
        field.focus();
        field.text = "8193";
        field.confirm();
        EXPECT_EQ(gold(), 999'999 * i);
    }
}

// Blank entries of several lengths, none included. After each the field must show the stored name
// again, not the blank.
TEST_F(HangarFixture, ABlankNicknameIsRefusedAndTheStoredOneComesBack) {
    returningPlayer(0);
    store.setText(keys::Nickname, "Anne Bonny");
    openHangar();
    auto& field = *engine.find("InputField")->get<InputField>();
    for (const char* blank : {"", " ", "               ", "                                "}) {
        SCOPED_TRACE(std::string("'") + blank + "'");
        field.focus();
        field.text = blank;
        field.confirm();
        EXPECT_EQ(store.getText(keys::Nickname), "Anne Bonny");
        EXPECT_EQ(field.text, "Anne Bonny");
    }
    // A real name is still accepted after the refusals.
    field.focus();
    field.text = "Mary Read";
    field.confirm();
    EXPECT_EQ(store.getText(keys::Nickname), "Mary Read");
}

// The flags last only until the Menu scene is entered again, so a code has to be typed anew after
// each return to the hangar.
TEST_F(HangarFixture, ReopeningTheHangarClearsTheCodeFlags) {
    returningPlayer(0);
    openHangar();
    auto& field = *engine.find("InputField")->get<InputField>();
    field.focus();
    field.text = "8193hulls";
    field.confirm();
    ASSERT_EQ(store.getInt(keys::BigShips), 1);
    enter("Menu");
    EXPECT_EQ(store.getInt(keys::BigShips), 0);
}

// The same stored index is used for the hull and the captain, and both must read as the shown one.
struct SelectionCase {
    const char* name;
    int stored;
    bool owned;
    int shown;
};

// A selection the catalogue does not hold, or a skin not owned (a profile
// edited by hand), shows and counts as the first one.
TEST_F(HangarFixture, AStoredSelectionOutsideTheCatalogueOrNotOwnedReadsAsTheFirst) {
    const SelectionCase cases[] = {
        {"owned hull 3", 3, true, 3},
        {"hull 3 not owned", 3, false, 0},
        {"past the last", 6, true, 0},
        {"negative", -2, true, 0},
    };
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        store = MemoryStore();
        returningPlayer(0);
        store.setInt(keys::CurShips, c.stored);
        store.setInt(keys::CurCapitan, c.stored);
        // An ownership key is written only for an index inside the catalogue, so the rows with 6
        // and -2 have none to write despite their owned flag.
        if (c.owned && c.stored >= 0 && c.stored < game::kHullCount) {
            store.setInt(game::shipKey(c.stored), 1);
            store.setInt(game::capitanKey(c.stored), 1);
        }
        openHangar();
        EXPECT_EQ(mm().selectedShip(), c.shown);
        EXPECT_EQ(mm().selectedCapitan(), c.shown);
        // The model on display must agree with the selection reported above, or the player would
        // see one hull and sail another.
        EXPECT_EQ(engine.find("ShipResp")->children()[0]->name(), "HullModel" + std::to_string(c.shown));
        EXPECT_EQ(engine.find("CapitanResp")->children()[0]->name(), "CaptainModel" + std::to_string(c.shown));
    }
}

}  // namespace
}  // namespace hangar_test

namespace hangar_test {
namespace {

// A text typed into the field and the name that must be kept.
struct NameCase {
    const char* name;
    std::string typed;
    std::string stored;  // empty: refused, the old name stays
};

// What the field keeps is the cleaned name: never an invisible one, no
// control or direction characters, at most 16 characters.
TEST_F(HangarFixture, TheNicknameFieldKeepsTheCleanedName) {
    // Invisible characters are dropped and the rest is kept, so a bell inside a name just closes
    // up. A name with nothing left is refused, and twenty letters are cut after the sixteenth, P.
    const NameCase cases[] = {
        {"plain", "Mary Read", "Mary Read"},
        {"only tabs and no-break spaces", "\t\xC2\xA0\t", ""},
        {"only a zero-width space", "\xE2\x80\x8B", ""},
        {"a control character inside", "Ma\x07ry", "Mary"},
        {"a direction override", "\xE2\x80\xAEMary", "Mary"},
        {"twenty letters", "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOP"},
        {"another alphabet", "Кракен", "Кракен"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        store = MemoryStore();
        returningPlayer(0);
        // A known earlier name, so that a refused entry can be told from one stored as empty text.
        store.setText(keys::Nickname, "Anne Bonny");
        openHangar();
        auto& field = *engine.find("InputField")->get<InputField>();
        field.focus();
        field.text = c.typed;
        field.confirm();
        const std::string want = c.stored.empty() ? "Anne Bonny" : c.stored;
        EXPECT_EQ(store.getText(keys::Nickname), want);
        EXPECT_EQ(field.text, want) << "the field shows what is kept";
    }
}

}  // namespace
}  // namespace hangar_test

namespace hangar_test {
namespace {

// A nickname as found in the store and the text the field must show for it.
struct StoredNameCase {
    const char* name;
    std::string stored;
    std::string shown;
};

// A profile edited by hand can hold any text under the nickname: the field
// shows it as the match names the ship, and the stored text is not rewritten
// just by opening the hangar.
TEST_F(HangarFixture, TheNicknameFieldShowsAHandEditedNameCleaned) {
    // Only the escape byte of a colour code is invisible, so the printable [31m stays in the name.
    // Text with nothing visible reads as kUnnamedNickname, and 1,048,576 letters are shown as 16.
    const StoredNameCase cases[] = {
        {"terminal colour codes", "Ma\x1b[31mry", "Ma[31mry"},
        {"nothing visible", "\t\xE2\x80\x8B", std::string(game::kUnnamedNickname)},
        {"empty", "", std::string(game::kUnnamedNickname)},
        {"a megabyte of letters", std::string(1 << 20, 'A'), std::string(16, 'A')},
    };
    for (const StoredNameCase& c : cases) {
        SCOPED_TRACE(c.name);
        store = MemoryStore();
        returningPlayer(0);
        // Written to the store directly, past the cleaning that the field does on confirm.
        store.setText(keys::Nickname, c.stored);
        openHangar();
        EXPECT_EQ(engine.find("InputField")->get<InputField>()->text, c.shown);
        // Cleaning is for display only: opening the hangar must leave even the megabyte of text as
        // it was stored.
        EXPECT_EQ(store.getText(keys::Nickname), c.stored);
    }
}

}  // namespace
}  // namespace hangar_test
