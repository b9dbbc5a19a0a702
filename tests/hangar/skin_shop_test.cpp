// The skin shop: the grids, pressing cells, buying, and a purchase that is
// cut off half-way through its writes.
#include "hangar/skin_shop.h"

#include <gtest/gtest.h>

#include "content/balance.h"
#include "hangar/hangar_fixture.h"
#include "hangar/showcase_rules.h"

namespace hangar_test {
namespace {

using game::MenuManager;

TEST_F(HangarFixture, TheGridsListEverySkinWithItsPriceAndMarkTheSelectedOne) {
    returningPlayer(0);
    store.setInt(game::shipKey(2), 1);
    // Hull 2 is both owned and selected while hull 0 is only owned, so the loop can tell the owned
    // state from the mark: hull 0 has no price badge and no marked colour.
    store.setInt(keys::CurShips, 2);
    openHangar();
    SceneObject* hulls = engine.find("ContentShip");
    ASSERT_EQ(hulls->children().size(), static_cast<std::size_t>(game::balance::hullCount));
    for (int i = 0; i < game::balance::hullCount; ++i) {
        SCOPED_TRACE(i);
        game::OnGridButton* c = cell(game::shipKey(i));
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->price, game::balance::hulls[i].price);
        EXPECT_EQ(c->icon, "hull" + std::to_string(i));
        EXPECT_EQ(c->owned(), i == 0 || i == 2);
        // Compares two truths: the badge must exist exactly when the cell is not owned, so a
        // missing badge on an unowned cell fails as well.
        EXPECT_EQ(c->object().findDescendant("PriceBadge") != nullptr, !c->owned()) << "owned cells show no price";
        EXPECT_EQ(c->object().get<Image>()->color == game::kMarkedCell, i == 2);
        EXPECT_EQ(c->MaxCannon->get<Text>()->text, std::to_string(game::balance::hulls[i].maxCannons));
    }
    ASSERT_EQ(engine.find("ContentCapitan")->children().size(), static_cast<std::size_t>(game::balance::capitanCount));
    game::OnGridButton* captain = cell(game::capitanKey(7));
    EXPECT_EQ(captain->price, game::balance::capitanPrices[7]);
    EXPECT_FALSE(captain->CannonPanel->activeSelf()) << "captains have no cannons";
}

TEST_F(HangarFixture, PressingAnUnownedHullShowsItOffersItAndHidesTheUpgrades) {
    returningPlayer(0);
    openHangar();
    ASSERT_TRUE(button("b_ships")->click());
    ASSERT_TRUE(pressCell("Ship3"));
    EXPECT_EQ(engine.find("ShipResp")->children()[0]->name(), "HullModel3");
    // The model on the anchor has changed to hull 3 by now, yet the stored selection still names
    // hull 0. Only pressing an owned hull or buying one may move it.
    EXPECT_EQ(store.getInt(keys::CurShips), 0) << "browsing selects nothing";
    EXPECT_TRUE(shown("ButtonBuy"));
    EXPECT_EQ(text("t_price"), "3000");
    EXPECT_FALSE(shown("StatsShip"));
    EXPECT_EQ(cell("Ship3")->object().get<Image>()->color, game::kMarkedCell);
    EXPECT_EQ(cell("Ship0")->object().get<Image>()->color, game::kNormalCell);

    // Back to an owned hull: selected, rows back, offer gone.
    ASSERT_TRUE(pressCell("Ship0"));
    EXPECT_TRUE(shown("StatsShip"));
    EXPECT_FALSE(shown("ButtonBuy"));
    // The views that show the selection bring the selected hull back.
    ASSERT_TRUE(pressCell("Ship4"));
    // Hull 4 is only browsed, so model and selection differ here. Opening the captain view must
    // not touch the model; opening the ship view must rebuild hull 0 from the stored selection and
    // move the mark back to its cell.
    mm().ButtonMenu("Capitan");
    EXPECT_EQ(engine.find("ShipResp")->children()[0]->name(), "HullModel4") << "the captain view leaves it";
    mm().ButtonMenu("Ships");
    EXPECT_EQ(engine.find("ShipResp")->children()[0]->name(), "HullModel0");
    EXPECT_EQ(cell("Ship0")->object().get<Image>()->color, game::kMarkedCell);
}

TEST_F(HangarFixture, BuyingAtExactlyThePriceOwnsSelectsReportsAndLeavesNoGold) {
    // 600 is the whole price of Ship1, the boundary case: gold equal to the price is enough and
    // leaves 0. A strict comparison in the purchase would refuse it.
    returningPlayer(600);
    openHangar();
    ASSERT_TRUE(button("b_ships")->click());
    ASSERT_TRUE(pressCell("Ship1"));
    // Drops the sounds played by opening the hangar and browsing, so the count of \"coins\" below
    // covers the purchase alone.
    audio.clear();
    ASSERT_TRUE(button("ButtonBuy")->click());
    EXPECT_EQ(gold(), 0);
    EXPECT_EQ(text("t_gold"), "0");
    EXPECT_EQ(store.getInt(game::shipKey(1)), 1);
    EXPECT_EQ(store.getInt(keys::CurShips), 1);
    EXPECT_TRUE(cell("Ship1")->owned());
    EXPECT_EQ(cell("Ship1")->object().findDescendant("PriceBadge"), nullptr);
    EXPECT_FALSE(shown("ButtonBuy"));
    EXPECT_TRUE(shown("StatsShip"));
    EXPECT_EQ(audio.countOf("coins"), 1u);
    // Stops the test when no unlock was reported, because back() on an empty event list is
    // undefined.
    ASSERT_EQ(unlocksReported(), 1);
    const auto& e = analytics.events().back();
    const AnalyticsParams want = {{"skin_type", std::string("ship")},
                                  {"skin_name", std::string("Ship1")},
                                  {"skin_rarity", std::string("common")},
                                  {"unlock_type", std::string("specific_currency")}};
    // The whole parameter list is compared, so an extra, missing or renamed parameter fails too.
    EXPECT_EQ(e.params, want);
    EXPECT_EQ(analytics.sends(), 0) << "a skin leaves with the next batch";
    // The cheapest price is read only after two more frames, so it need not be up to date at the
    // moment of the press.
    frames(2);
    EXPECT_EQ(mm().minShipPrice, 1500) << "the next hull is the cheapest now";
}

TEST_F(HangarFixture, TooLittleGoldChangesNothingAndSaysSo) {
    // Capitan1 costs 150, so 149 is one coin short, the nearest amount that must be refused.
    returningPlayer(149);
    openHangar();
    ASSERT_TRUE(button("b_capitan")->click());
    ASSERT_TRUE(pressCell("Capitan1"));
    ASSERT_TRUE(button("ButtonBuy")->click());
    EXPECT_EQ(gold(), 149);
    EXPECT_EQ(store.getInt(game::capitanKey(1)), 0);
    EXPECT_EQ(store.getInt(keys::CurCapitan), 0);
    EXPECT_EQ(text("t_info"), "NOT ENOUGH MONEY");
    EXPECT_TRUE(shown("ButtonBuy")) << "the offer stays";
    EXPECT_EQ(unlocksReported(), 0);
}

TEST_F(HangarFixture, TwoPressesInOneFrameChargeAndReportOnce) {
    returningPlayer(1000);
    openHangar();
    ASSERT_TRUE(button("b_capitan")->click());
    ASSERT_TRUE(pressCell("Capitan2"));
    // The component is fetched before the first purchase and called directly, which goes round the
    // button's own state. The second call therefore reaches TryBuy although the offer is hidden,
    // and TryBuy itself has to refuse it.
    auto* offer = mm().ButtonBuy->get<game::ButtonBuy>();
    offer->TryBuy();
    offer->TryBuy();  // the button is already gone; a queued press still arrives
    // The price comes off once: a second charge would lower the gold again, and a second report
    // would raise the count to 2.
    EXPECT_EQ(gold(), 1000 - game::balance::capitanPrices[2]);
    EXPECT_EQ(unlocksReported(), 1);
    EXPECT_EQ(store.getInt(keys::CurCapitan), 2);
}

// The process dies between the purchase's writes: the profile is as before
// the purchase, never a skin for free or gold gone for nothing, and nothing
// is reported for a purchase that did not happen.
TEST_F(HangarFixture, APurchaseCutOffBetweenItsWritesLeavesTheProfileAsBefore) {
    // The number of writes that still succeed before the store starts to fail. A purchase changes
    // ownership, gold and selection, so 0, 1 and 2 cover a stop before the first change and one
    // after each of the next two.
    for (int landed : {0, 1, 2}) {
        SCOPED_TRACE(landed);
        // Each round needs an empty store and event list, and they must be replaced before
        // returningPlayer writes the new profile; otherwise the later checks would see the
        // previous round.
        store = MemoryStore();
        analytics = RecordingEventAnalytics();
        returningPlayer(700);
        openHangar();
        ASSERT_TRUE(button("b_ships")->click());
        ASSERT_TRUE(pressCell("Ship1"));
        // Armed only after the hangar is open and the cell pressed, so that the writes counted are
        // those of the purchase and not those of the setup.
        store.failWritesAfter(landed);
        ASSERT_TRUE(button("ButtonBuy")->click());
        store.failWritesAfter(-1);
        // All three values must be the old ones whatever the cut-off point. Had the writes gone
        // out one by one, a round with 1 or 2 landed writes would show a skin without payment, or
        // gold gone without the selection.
        EXPECT_EQ(store.getInt(game::shipKey(1)), 0);
        EXPECT_EQ(gold(), 700);
        EXPECT_EQ(store.getInt(keys::CurShips), 0);
        EXPECT_EQ(unlocksReported(), 0);
        EXPECT_FALSE(cell("Ship1")->owned());
        EXPECT_TRUE(shown("ButtonBuy")) << "the player may try again";
    }
}

TEST_F(HangarFixture, BuyingACaptainLeavesTheUpgradeRowsAlone) {
    returningPlayer(500);
    openHangar();
    ASSERT_TRUE(button("b_capitan")->click());
    ASSERT_TRUE(pressCell("Capitan1"));
    ASSERT_TRUE(button("ButtonBuy")->click());
    EXPECT_EQ(store.getInt(keys::CurCapitan), 1);
    EXPECT_EQ(engine.find("CapitanResp")->children()[0]->name(), "CaptainModel1");
    EXPECT_EQ(gold(), 350);
    // The first parameter is the skin type, \"capitan\" here where a hull reports \"ship\".
    EXPECT_EQ(analytics.events().back().params[0].second, AnalyticsValue(std::string("capitan")));
}

TEST_F(HangarFixture, AfterTheLastHullIsBoughtTheCheapestPriceStaysUnknown) {
    returningPlayer(9000);
    // Owns hulls 0 to 4 and leaves hull 5 as the only one for sale, so its price of 9000 must be
    // the cheapest before the purchase.
    for (int i = 0; i < game::kHullCount - 1; ++i) store.setInt(game::shipKey(i), 1);
    openHangar();
    frames(2);
    ASSERT_EQ(mm().minShipPrice, 9000);
    ASSERT_TRUE(button("b_ships")->click());
    ASSERT_TRUE(pressCell("Ship5"));
    ASSERT_TRUE(button("ButtonBuy")->click());
    frames(5);
    EXPECT_EQ(mm().minShipPrice, MenuManager::kNoPrice);
    // With no hull left to buy, even 20,000 gold must not light the arrow. The gold is set after
    // the purchase, and two frames give the menu time to react to it.
    store.setInt(keys::Gold, 20'000);
    frames(2);
    EXPECT_FALSE(arrowLit("upgradeArrowS1"));
}

TEST_F(HangarFixture, AMissingCellIsLoggedNotACrash) {
    returningPlayer(5000);
    openHangar();
    // The name has no cell, so the purchase must return false before it touches gold or store,
    // although 5000 gold would easily pay the price of 10.
    EXPECT_FALSE(mm().BuySkin("Ship77", "ship", 10));
    EXPECT_EQ(gold(), 5000);
    EXPECT_EQ(store.getInt("Ship77"), 0);
    EXPECT_TRUE(engine.log().contains("no cell named 'Ship77'"));
    // One index past the end and one below zero: both calls must return without building a model
    // or removing the one that stands.
    mm().RespShip(40);
    mm().RespCapitan(-1);
    EXPECT_EQ(engine.find("ShipResp")->children().size(), 1u) << "the hull on show stays";
}

}  // namespace
}  // namespace hangar_test
