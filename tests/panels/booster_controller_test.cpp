/*
 * Plays through the scene in which a visitor runs in, a panel offers coins, HP and attack, and
 * closing it sends the visitor off and the enemy in. The visitor's run ends by opening the panel.
 * Buying only marks a booster as bought; the close handler then pays it out to the GameManager and
 * the fighter. The tests call the handlers directly and check most delays just before and just
 * after they run out.
 */
#include "panels/booster_controller.h"

#include "combat/duel_fixture.h"
#include "combat/giftbox_animal_controller.h"
#include "core/player_pref_manager.h"
#include "platform/services/local_ad_network.h"
#include "services/ads_manager.h"
#include "services/global_data_manager.h"

namespace {

using duel_testing::Record;
using engine::GameObject;

// The gift box visitor, the boosters panel and the level flow they talk to, with one enemy
// waiting for the panel to close.
class BoosterTest : public engine::testing::GameWorld {
  protected:
    void SetUp() override {
        StartAnalytics();
        PlayerPrefManager::SetTutorialControlCompleted(true);
        GameObject& keep = Make("Services");
        keep.AddComponent<AdsManager>();
        data = &keep.AddComponent<GlobalDataManager>();
        // With this on, the buy clicks take effect at once; the failed-ad test turns it off so
        // that the ad network decides.
        data->SetIsTestGame(true);
        hud = duel_testing::MakeHud();
        // An empty object is enough for the notice, since Notices() goes by the name alone.
        engine::Prefab notice;
        notice.name = "NoAdsNotice";
        notice.build = [](GameObject&) {};
        hud.canvas->_noAdsObject = notice;

        gm = &Make("GameManager").AddComponent<GameManager>();
        // 300 HP and 40 damage are the base on which the boosters' gains are counted below.
        fighter = &duel_testing::MakeFighter(Record(0, 300, 40, 1));
        enemy = &duel_testing::MakeEnemy(Record(3, 100, 10, 30));
        gm->_playerCtrl = fighter;
        gm->_enemyCtrls = {enemy};
        gm->_earnCoin = 100;

        GameObject& point = Make("GiftboxAnimal");
        gift = &point.AddComponent<GiftboxAnimalController>();
        GameObject& body = Make("GiftboxBody", &point.transform());
        gift->_bodyTranfom = &body.transform();
        // These 2 s of running follow a wait of 1.5 s, so the panel opens 3.5 s after
        // StartOpenGift().
        gift->_timeRunAni = 2;
        gm->_giftboxAnimalCtrl = gift;

        // The panel: the three buy buttons with their marks.
        GameObject& panel = *hud.boosterPanel;
        booster = &panel.AddComponent<BoosterController>();
        // No tap is simulated: the tests call the click handlers and read the button's
        // interactable state.
        auto button = [&](const char* name) {
            GameObject& go =
                GameObject::CreateWith<engine::RectTransform>(name, &panel.transform());
            go.AddComponent<engine::Image>();
            return &go.AddComponent<engine::Button>();
        };
        booster->_btnBuyCoin = button("BtnBuyCoin");
        booster->_btnBuyHp = button("BtnBuyHP");
        booster->_btnBuyATK = button("BtnBuyATK");
        booster->_btnCoinUsed = &duel_testing::HudObject(panel.transform(), "CoinUsed", true);
        booster->_btnHpUsed = &duel_testing::HudObject(panel.transform(), "HpUsed", true);
        booster->_btnAtkUsed = &duel_testing::HudObject(panel.transform(), "AtkUsed", true);
        // One frame for start-up code to run with all the fields above in place; the visitor's
        // body is hidden after it.
        Step();
    }
    size_t Notices() {
        size_t n = 0;
        for (engine::Transform* t : hud.canvas->transform().children())
            n += t->gameObject().name() == "NoAdsNotice" ? 1 : 0;
        return n;
    }
    // Opens the panel the way the visitor does and waits for it.
    void OpenPanel() {
        gift->StartOpenGift();
        // The limit of 5 s leaves room above the 3.5 s the visitor needs.
        ASSERT_TRUE(StepUntil([&] { return hud.boosterPanel->activeSelf(); }, 5));
        Step();  // the panel's start-up, before the player can tap it
    }

    // Plain pointers to components made in SetUp; nothing here frees them.
    GlobalDataManager* data = nullptr;
    duel_testing::Hud hud;
    GameManager* gm = nullptr;
    PlayerController* fighter = nullptr;
    EnemyController* enemy = nullptr;
    GiftboxAnimalController* gift = nullptr;
    BoosterController* booster = nullptr;
};

TEST_F(BoosterTest, TheVisitorRunsInForTheBoosterPanelAndRunsOffAfterIt) {
    engine::Transform& body = *gift->_bodyTranfom;
    EXPECT_FALSE(body.gameObject().activeSelf()) << "hidden from the start";
    gift->StartOpenGift();
    EXPECT_TRUE(body.gameObject().activeSelf());
    EXPECT_EQ(body.localPosition(), engine::Vector3(-10, 2, -5));
    // The steps add up to 1.45, 3.45 and 3.55 s, so they fall on either side of the panel's
    // opening at 3.5 s.
    StepSeconds(1.45);
    EXPECT_EQ(body.localPosition(), engine::Vector3(-10, 2, -5)) << "the run waits 1.5 s";
    StepSeconds(2.0);
    EXPECT_FALSE(hud.boosterPanel->activeSelf()) << "3.45 s in";
    StepSeconds(0.1);
    EXPECT_TRUE(hud.boosterPanel->activeSelf()) << "open 3.5 s after the call";
    EXPECT_EQ(body.localPosition(), engine::Vector3(0, 0, 0));

    gift->EndCloseGift();
    StepSeconds(2.95);
    EXPECT_TRUE(body.gameObject().activeSelf());
    EXPECT_GT(body.localPosition().z, 10) << "leaving towards z 15";
    StepSeconds(0.1);
    EXPECT_FALSE(body.gameObject().activeSelf()) << "hidden 3 s after the call";
    // Once hidden, the body is put at z 5, neither where it was heading nor at the z -5 from which
    // it ran in.
    EXPECT_EQ(body.localPosition(), engine::Vector3(-10, 2, 5));
}

TEST_F(BoosterTest, ClosingWithNothingBoughtOnlyEndsThePanelAndStartsTheFight) {
    OpenPanel();
    EXPECT_TRUE(booster->_btnBuyCoin->interactable());
    EXPECT_FALSE(booster->_btnCoinUsed->activeSelf());
    // The close click alone starts both delays: the enemy appears after 1 s and the visitor is
    // gone after 3 s. The steps below end at 0.95, 1.05 and 4.05 s.
    booster->BtnBoosterClose_Click();
    EXPECT_FALSE(hud.boosterPanel->activeSelf());
    EXPECT_EQ(gm->_earnCoin, 100);
    EXPECT_EQ(fighter->fakeHP(), 0);
    EXPECT_EQ(fighter->CharacterInfo().Damage, 40);
    StepSeconds(0.95);
    EXPECT_FALSE(enemy->gameObject().activeSelf());
    StepSeconds(0.1);
    EXPECT_TRUE(enemy->gameObject().activeSelf()) << "the enemy walks in";
    StepSeconds(3);
    EXPECT_FALSE(gift->_bodyTranfom->gameObject().activeSelf()) << "the visitor has left";
}

TEST_F(BoosterTest, EachBoughtBoosterIsAppliedOnceOnCloseAndAgainOnASecondShowing) {
    OpenPanel();
    booster->BtnBuyCoin_Click();
    booster->BtnBuyHP_Click();
    booster->BtnBuyATK_Click();
    for (auto* b :
         {booster->_btnBuyCoin.get(), booster->_btnBuyHp.get(), booster->_btnBuyATK.get()})
        EXPECT_FALSE(b->interactable());
    for (auto* used :
         {booster->_btnCoinUsed.get(), booster->_btnHpUsed.get(), booster->_btnAtkUsed.get()})
        EXPECT_TRUE(used->activeSelf());
    booster->BtnBoosterClose_Click();
    // Closing adds 250 coins to the 100 earned, 100 HP that show in fakeHP and in the base (300 +
    // 100), and 25 damage (40 + 25).
    EXPECT_EQ(gm->_earnCoin, 350);
    EXPECT_EQ(fighter->fakeHP(), 100);
    EXPECT_EQ(fighter->baseHP(), 400);
    EXPECT_EQ(fighter->CharacterInfo().Damage, 65);

    // The flags live as long as the panel: shown again, they show used and apply again.
    hud.canvas->ShowBoosterPanel(true);
    EXPECT_TRUE(booster->_btnHpUsed->activeSelf());
    booster->BtnBoosterClose_Click();
    // The second close adds the same fixed amounts, not a share of the raised values: 350 + 250,
    // 100 + 100 and 65 + 25.
    EXPECT_EQ(gm->_earnCoin, 600);
    EXPECT_EQ(fighter->fakeHP(), 200);
    EXPECT_EQ(fighter->CharacterInfo().Damage, 90);
}

TEST_F(BoosterTest, AFailedAdLeavesTheBoosterOfferedAndABoughtOneAsksForNoAd) {
    data->SetIsTestGame(false);
    engine::AdOptions none;
    // A fill of 0 leaves the local network without an ad to give, so the HP click fails and the
    // booster must stay on offer.
    none.fill = 0;
    engine::Services::Get().localAds()->SetOptions(none);
    OpenPanel();
    booster->BtnBuyHP_Click();
    EXPECT_FALSE(booster->isBuyHP());
    EXPECT_TRUE(booster->_btnBuyHp->interactable());
    Step();
    EXPECT_EQ(Notices(), 1u) << "the no-ads notice";
    StepSeconds(3.1);
    EXPECT_EQ(Notices(), 0u) << "it lives 3 s";

    // Marks the coin booster as bought without an ad, as none can be had here. Clearing the log
    // drops anything the failed HP click wrote, so the line searched for could only come from the
    // coin click.
    booster->BuyCoinSuccess();
    log().Clear();
    booster->BtnBuyCoin_Click();
    EXPECT_FALSE(log().Contains("AdRW not ready")) << "a bought booster asks for nothing";
    Step();
    EXPECT_EQ(Notices(), 0u);
}

}  // namespace
