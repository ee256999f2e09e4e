/*
 * Loads level scenes from a prepared save, presses their controls by name and then reads the
 * canvas's own objects to see what it made of both. Values the start panel depends on are saved
 * before Load, so the canvas starts up with them; the table tests repeat this per row on one and
 * the same save. Results are read from object flags and texts, from the save, from the analytics
 * lines and from the memory log. IdleInterstitialTest swaps in an ad network that fills nothing
 * and leaves test mode, so the idle timer's requests can be counted as log lines.
 */
#include "ui/canvas_manager.h"

#include "core/audio_manager.h"
#include "platform/services/local_ad_network.h"
#include "support/level_world.h"

namespace {

using engine::testing::LevelWorld;

class CanvasTest : public LevelWorld {
  protected:
    // The resolution is global and World's constructor does not set it, so a size chosen by one
    // test would carry over into the next. The runtime is shut down first, so no canvas is alive
    // when the size changes back.
    void TearDown() override {
        LevelWorld::TearDown();
        engine::Screen::SetResolution(1080, 1920);
    }
    // Hides LevelWorld::Active and reads the object's own flag instead of the whole parent chain,
    // so a mark switched on below a hidden panel counts as active here. A null reference gives
    // false.
    static bool Active(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
    std::string CoinText() { return canvas()._listTextCoin.front()->text(); }
    void NoAds() { NoAdsFill(); }
    // Counts direct children of the canvas that carry the notice template's name, so it relies on
    // the instances keeping that name. A notice placed deeper in the hierarchy would not be
    // counted.
    size_t Notices() {
        size_t n = 0;
        for (engine::Transform* t : canvas().transform().children())
            n += t->gameObject().name() == canvas()._noAdsObject.name ? 1 : 0;
        return n;
    }
    // Compares the whole text of a line, so a line with anything added to the text is not counted.
    size_t LogCount(const std::string& text) {
        size_t n = 0;
        for (const auto& line : log().lines())
            n += line.text == text ? 1 : 0;
        return n;
    }
};

// The rows sit at the edges of the rules. The world number fits level / 6 + 1: level 5 gives 1,
// level 6 gives 2, level 41 gives 6 + 1 = 7. The chest and the idle timer need both level 3 and
// the finished land tutorial; the zoo button needs the level alone, and the gift marks start at
// level 6 whatever the tutorial says.
TEST_F(CanvasTest, StartPanelShowsWhatTheSavedProgressAllows) {
    struct Case {
        int32_t level;
        bool landTutorialDone;
        const char* world;
        bool chest;
        bool zoo;
        bool idleTimer;
        bool giftMarks;
    };
    const Case cases[] = {
        {0, false, "WORLD 1", false, false, false, false},
        {2, true, "WORLD 1", false, false, false, false},
        {3, false, "WORLD 1", false, true, false, false},
        {3, true, "WORLD 1", true, true, true, false},
        {5, true, "WORLD 1", true, true, true, false},
        {6, true, "WORLD 2", true, true, true, true},
        {41, false, "WORLD 7", false, true, false, true},
    };
    for (const Case& c : cases) {
        PlayerPrefManager::SetIsTutLandCompleted(c.landTutorialDone);
        Load(c.level);
        for (const auto& t : canvas()._listWorldName)
            EXPECT_EQ(t->text(), c.world) << c.level;
        EXPECT_EQ(Active(canvas()._btnChestIdle), c.chest) << c.level;
        EXPECT_EQ(Active(canvas()._btnLand), c.zoo) << c.level;
        EXPECT_EQ(canvas().isIdleInterstitialTimerRunning(), c.idleTimer) << c.level;
        // An empty list would let the loop below pass without checking a single mark.
        ASSERT_FALSE(canvas()._giftUIInListMap.empty());
        for (const auto& g : canvas()._giftUIInListMap)
            EXPECT_EQ(g->activeSelf(), c.giftMarks) << c.level;
        EXPECT_TRUE(Active(canvas()._startPanel));
    }
}

// Level 3 with the land tutorial done has both the zoo button and a running idle timer. Load puts
// levels at scene index 2 and up, so index 1 right after the click's two frames is the zoo, and
// the way back leads to 3 % 36 + 2 = 5.
TEST_F(CanvasTest, TheZooButtonLoadsTheZooAtOnce) {
    PlayerPrefManager::SetIsTutLandCompleted(true);
    Load(3);
    ASSERT_TRUE(canvas().isIdleInterstitialTimerRunning());
    ClickControl("btnOpenLandIdleScene");
    EXPECT_EQ(scene(), 1);
    EXPECT_EQ(CanvasManager::Instance(), nullptr) << "the zoo has no level canvas";
    // Its back button returns to the saved level.
    Step(2);
    ClickControl("CloseScene");
    EXPECT_TRUE(StepUntil([&] { return scene() == 3 % 36 + 2; }, 2));
}

// The same key has three outcomes: nothing on the bare start panel, closing the settings when they
// are open, and a return to the saved level from the zoo. A press takes effect at the next frame,
// hence the steps before each check.
TEST_F(CanvasTest, TheBackKeyClosesTheTopPanelAndLeavesTheZoo) {
    PlayerPrefManager::SetIsTutLandCompleted(true);
    Load(3);
    BackPress();
    Step(2);
    EXPECT_TRUE(Active(canvas()._startPanel)) << "nothing to close: the start panel stays";
    EXPECT_EQ(scene(), 3 + 2);

    ClickControl("BtnStartPanelSetting");
    ASSERT_TRUE(Active(canvas()._settingPanel));
    BackPress();
    Step(2);
    EXPECT_FALSE(Active(canvas()._settingPanel));
    EXPECT_TRUE(Active(canvas()._startPanel));

    ClickControl("btnOpenLandIdleScene");
    ASSERT_EQ(scene(), 1);
    Step(2);
    BackPress();
    EXPECT_TRUE(StepUntil([&] { return scene() == 3 + 2; }, 2));
}

// The door buttons follow the control tutorial alone, while the mission button also needs the
// hybrid tutorial and the clear-3 flag. The mark turns on once one mission reaches its target: 5,
// 9, 4, 0 leaves it off, and 6, 10, 5 or 1 in the matching column turns it on. Rows two and three
// expect the mark's own flag on although the mission button is off.
TEST_F(CanvasTest, StartPanelButtonsFollowTheTutorialsAndTheMissionMarkItsProgress) {
    struct Case {
        bool control, hybrid, clear3;
        int32_t m0, m1, m2, m3;
        bool doors, mission, mark;
    };
    const Case cases[] = {
        {false, false, false, 0, 0, 4, 0, false, false, false},
        {true, false, true, 0, 0, 5, 0, true, false, true},
        {true, true, false, 6, 0, 0, 0, true, false, true},
        {true, true, true, 0, 10, 0, 0, true, true, true},
        {true, true, true, 5, 9, 4, 0, true, true, false},
        {true, true, true, 0, 0, 0, 1, true, true, true},
    };
    // The save lives on from row to row, so each row writes all seven values; one left out would
    // keep the previous row's.
    for (const Case& c : cases) {
        PlayerPrefManager::SetTutorialControlCompleted(c.control);
        PlayerPrefManager::SetTutorialHybridCompleted(c.hybrid);
        PlayerPrefManager::SetCompletedClearLevel3(c.clear3);
        const int32_t progress[] = {c.m0, c.m1, c.m2, c.m3};
        for (int32_t id = 0; id < 4; ++id)
            PlayerPrefManager::SetMisitionProcess(id, progress[id]);
        Load(1);
        EXPECT_EQ(Active(canvas()._btnStartHybrid), c.doors);
        EXPECT_EQ(Active(canvas()._btnStartZoo), c.doors);
        EXPECT_EQ(Active(canvas()._btnStartMission), c.mission);
        EXPECT_EQ(Active(canvas()._imgNotifiMission), c.mark)
            << c.m0 << " " << c.m1 << " " << c.m2 << " " << c.m3;
    }
}

// Height over width decides: 1920 / 1080 = 1.78 and 1600 / 1200 = 1.33 give match 1 (height), 2160
// / 1080 = 2 gives 0 (width). The size is set before Load, so the canvas of each row starts up on
// it.
TEST_F(CanvasTest, TheScalerMatchesWidthOnTallScreens) {
    struct Case {
        int w, h;
        float match;
    };
    for (const Case c :
         {Case{1080, 1920, 1}, Case{1080, 2160, 0}, Case{1080, 2400, 0}, Case{1200, 1600, 1}}) {
        engine::Screen::SetResolution(c.w, c.h);
        Load(1);
        EXPECT_FLOAT_EQ(canvas()._canvasScaler->matchWidthOrHeight(), c.match) << c.h;
    }
}

TEST_F(CanvasTest, StartPressHidesThePanelAndShadeAndReportsTheScreens) {
    Load(1);
    EXPECT_EQ(CountAnalytics({"\"screen_name\":\"MainMenuScreen\""}), 1u);
    EXPECT_TRUE(Active(canvas()._shadowPanel));
    // The extra 0.05 s is three frames at 60 fps, which lets the fade finish despite whole-frame
    // steps.
    StepSeconds(canvas()._timeHideShadowPanel + 0.05);
    EXPECT_FLOAT_EQ(canvas()._shadowPanel->GetComponent<engine::Image>()->alpha(), 0)
        << "the shade fades out";
    PressStart();
    EXPECT_FALSE(Active(canvas()._startPanel));
    EXPECT_FALSE(Active(canvas()._shadowPanel));
    EXPECT_EQ(CountAnalytics({"\"screen_name\":\"GamePlayScreen\""}), 1u);
    EXPECT_EQ(PlayerPrefManager::GetCountPlayLevel(1), 1) << "the level started";
}

// The text and playerCoin() are two separate things: the text runs towards a new total, while
// playerCoin() stays at the old one until the count is over.
TEST_F(CanvasTest, TheCoinCounterCountsToEveryNewTotal) {
    PlayerPrefManager::SetPlayerCoin(300);
    Load(1);
    EXPECT_EQ(CoinText(), "300");
    EXPECT_EQ(canvas().playerCoin(), 300);
    canvas().UpdateCoinUI(300, true);
    EXPECT_EQ(CoinText(), "300") << "the same total is written at once";

    PlayerPrefManager::SetPlayerCoin(500);  // every coin write refreshes the counter
    // A look into the middle of the count from 300 to 500. The 0.3 s stepped later brings it to
    // 0.55 s, by which time it must have ended.
    StepSeconds(0.25);
    const int shown = std::stoi(CoinText());
    EXPECT_GT(shown, 300);
    EXPECT_LT(shown, 500);
    EXPECT_EQ(canvas().playerCoin(), 300) << "settles at the end of the count";
    StepSeconds(0.3);
    EXPECT_EQ(CoinText(), "500");
    EXPECT_EQ(canvas().playerCoin(), 500);

    canvas().UpdateCoinUI(120, false);
    EXPECT_EQ(CoinText(), "120");
    EXPECT_EQ(canvas().playerCoin(), 500) << "a plain write settles nothing";
}

// Both flights move the same pooled coins. If the second took the coins' places in mid-air for
// their resting places, they would end up displaced, so the resting places are noted before the
// first flight and compared after the last.
TEST_F(CanvasTest, ASecondCoinFlightWhileOneRunsLeavesTheCoinsWhereTheyRest) {
    Load(1);
    engine::Transform& layer = *canvas()._panelCoinTraform;
    engine::Transform& holder = *layer.GetChild(0);
    ASSERT_GE(holder.childCount(), 2);
    std::vector<engine::Vector3> rest;
    for (engine::Transform* coin : holder.children())
        rest.push_back(coin->localPosition());
    // The coins leave one after another, so the last of n starts n - 1 delays late and lands one
    // flight time after that.
    const float flight =
        canvas()._timeCoinAni + canvas()._timeDisCoinPlay * static_cast<float>(rest.size() - 1);

    // Two mission claims in a row, from two different places on the canvas.
    canvas().ShowEffectCoinAnimationReward(&canvas()._btnStartZoo->transform(), false);
    StepSeconds(0.3);
    canvas().ShowEffectCoinAnimationReward(&canvas()._btnSpecialSkill->transform(), false);
    // This is flight + 0.2 s after the first start and flight - 0.1 s after the second: the first
    // flight's end has already passed and must not have hidden the layer under the second.
    StepSeconds(flight - 0.1);
    EXPECT_TRUE(layer.gameObject().activeSelf()) << "the second flight is still on its way";
    StepSeconds(0.5);
    EXPECT_FALSE(layer.gameObject().activeSelf());
    for (size_t i = 0; i < rest.size(); ++i) {
        engine::Transform& coin = *holder.GetChild(static_cast<int32_t>(i));
        EXPECT_FALSE(coin.gameObject().activeSelf()) << i;
        EXPECT_LT(glm::length(coin.localPosition() - rest[i]), 0.01f) << "coin " << i;
    }
}

// Each switch is flipped in both directions, and the panel, the caption, the save and the audio
// source must agree afterwards. The caption names the new state: music that was on reads "Music
// Off", is saved as off and has its source muted.
TEST_F(CanvasTest, SettingsSwitchesFlipSaveAndMute) {
    struct Case {
        const char* button;
        bool music;  // else sound
        bool before;
        const char* caption;
    };
    const Case cases[] = {{"BtnSettingMusic", true, true, "Music Off"},
                          {"BtnSettingMusic", true, false, "Music On"},
                          {"BtnSettingSound", false, true, "Sound Off"},
                          {"BtnSettingSound", false, false, "Sound On"}};
    for (const Case& c : cases) {
        // The switch not under test is saved as on, so a value from an earlier row cannot leak
        // into this one.
        PlayerPrefManager::SetMusicStatus(c.music ? c.before : true);
        PlayerPrefManager::SetSoundStatus(c.music ? true : c.before);
        Load(1);
        ClickControl("BtnStartPanelSetting");
        ASSERT_TRUE(Active(canvas()._settingPanel));
        auto& on = c.music ? canvas()._musicOn : canvas()._soundOn;
        auto& off = c.music ? canvas()._musicOff : canvas()._sounOff;
        EXPECT_EQ(Active(on), c.before) << "the panel shows the saved switch";
        EXPECT_EQ(Active(off), !c.before);
        ClickControl(c.button);
        EXPECT_EQ(Active(on), !c.before) << c.button;
        EXPECT_EQ(Active(off), c.before);
        auto& caption = c.music ? canvas()._musicStatus : canvas()._soundStatus;
        EXPECT_EQ(caption->text(), c.caption);
        EXPECT_EQ(c.music ? PlayerPrefManager::MusicStatus() : PlayerPrefManager::SoundStatus(),
                  !c.before);
        AudioManager& audio = *AudioManager::Instance();
        auto& source = c.music ? audio._musicPlayer : audio._soundPlayer;
        EXPECT_EQ(source->mute(), c.before) << c.button;
        ClickControl("BtnSettingClose");
        EXPECT_FALSE(Active(canvas()._settingPanel));
    }
}

// Goes through the failing ad first and the paying one second on the same button, which shows that
// a failure leaves it usable.
TEST_F(CanvasTest, AFailedSpecialSkillAdShowsTheNoticeAndKeepsTheButton) {
    Load(1);
    PressStart();
    canvas().ShowBtnSpecialSkill(true);
    NoAds();
    ClickControl("BtnSpecialSkill");
    Step();
    EXPECT_EQ(Notices(), 1u);
    EXPECT_TRUE(Active(canvas()._btnSpecialSkill));
    EXPECT_FALSE(player().isUseSpecialSkill());
    canvas().ShowNoAdsPanel("again");
    Step();
    EXPECT_EQ(Notices(), 2u) << "one notice per failure";
    // Notices live 3 s; the wait starts after the second one appeared, so both must be gone.
    StepSeconds(3.05);
    EXPECT_EQ(Notices(), 0u);

    // The network still fills nothing, so the reward now comes from test mode, which pays a
    // rewarded ad at once.
    data->SetIsTestGame(true);
    ClickControl("BtnSpecialSkill");
    EXPECT_TRUE(player().isUseSpecialSkill());
    EXPECT_FALSE(Active(canvas()._btnSpecialSkill));
}

// Ads that do not fill from the very start, so no interstitial is loaded before the test.
class IdleInterstitialTest : public CanvasTest {
  protected:
    // The options go in before the base SetUp creates AdsManager. They replace the ones GameWorld
    // installed, so latency and duration are given again. Test mode goes off last, because the
    // base SetUp turns it on and no interstitial shows while it is on.
    void SetUp() override {
        engine::AdOptions none;
        none.fill = 0;
        none.latency = 0.1f;
        none.duration = 1;
        engine::Services::Get().localAds()->SetOptions(none);
        CanvasTest::SetUp();
        data->SetIsTestGame(false);
    }
    size_t Displayed() {
        size_t n = 0;
        for (const auto& line : log().lines())
            n += line.text.find("interstitial displayed") != std::string::npos ? 1 : 0;
        return n;
    }
};

// With the period of 15 s the requests fall at about 15, 30 and 45 s. The first two fail and log
// "No Ads", each starting the timer again; the third shows an ad, which ends the cycle.
TEST_F(IdleInterstitialTest, AskedForEveryPeriodWhileItFailsThenNotAfterOneWasShown) {
    PlayerPrefManager::SetIsTutLandCompleted(true);
    Load(7);
    const double period = data->TimeInterstitialScreenView();
    ASSERT_TRUE(canvas().isIdleInterstitialTimerRunning());
    StepSeconds(period - 0.1);
    EXPECT_EQ(LogCount("No Ads"), 0u);
    StepSeconds(0.2);
    EXPECT_EQ(LogCount("No Ads"), 1u);
    StepSeconds(period);
    EXPECT_EQ(LogCount("No Ads"), 2u) << "a failure starts the timer again";
    // Set just after the second failure, which leaves almost a full period for an ad to load
    // before the third request.
    engine::AdOptions fill;
    fill.latency = 0.1f;
    fill.duration = 1;
    engine::Services::Get().localAds()->SetOptions(fill);
    StepSeconds(period);
    EXPECT_EQ(LogCount("No Ads"), 2u);
    EXPECT_EQ(Displayed(), 1u) << "the third request shows one";
    EXPECT_FALSE(canvas().isIdleInterstitialTimerRunning());
    StepSeconds(2 * period);
    EXPECT_EQ(LogCount("No Ads"), 2u) << "nothing more until the timer is started again";
    EXPECT_EQ(Displayed(), 1u);
}

// The network fills nothing here, so a request from a timer still running would leave a "No Ads"
// line within the 16 s.
TEST_F(IdleInterstitialTest, TheStartPressStopsTheTimer) {
    PlayerPrefManager::SetIsTutLandCompleted(true);
    Load(7);
    const double period = data->TimeInterstitialScreenView();
    PressStart();
    EXPECT_FALSE(canvas().isIdleInterstitialTimerRunning());
    StepSeconds(period + 1);
    EXPECT_EQ(LogCount("No Ads"), 0u);
}

TEST_F(CanvasTest, HudMarksBeatenEnemiesAndSetsIconsOnlyForKnownAnimals) {
    Load(3);
    ASSERT_GE(canvas()._enemyStatus.size(), 2u);
    for (const auto& m : canvas()._enemyStatus)
        EXPECT_FALSE(m->activeSelf());
    canvas().ChangeEnemyDieStatus(1);
    EXPECT_TRUE(canvas()._enemyStatus[1]->activeSelf());
    EXPECT_FALSE(canvas()._enemyStatus[0]->activeSelf());
    canvas().ChangeEnemyDieStatus(99);  // out of range: nothing

    const ItemCharacterData* animal = canvas().GetItemCharacterData(1);
    ASSERT_NE(animal, nullptr);
    // The icon is recognised by its colour, which the canvas copies from the animal's record. The
    // colour is then kept so the unknown id 12345 can be shown to change nothing.
    canvas().UpdateEnemyIcon(1);
    EXPECT_EQ(canvas()._enemyIcon->color(), animal->CharacterInfo.CombatIcon->color);
    const engine::Color before = canvas()._enemyIcon->color();
    canvas().UpdateEnemyIcon(12345);
    EXPECT_EQ(canvas()._enemyIcon->color(), before) << "an unknown id keeps the icon";
    EXPECT_EQ(canvas()._playerIcon->color(),
              canvas().GetItemCharacterData(0)->CharacterInfo.CombatIcon->color)
        << "the fighter's icon comes with its record";
}

TEST_F(CanvasTest, CombatEffectsReplayOneAtATimeAndTheRunnerHintPausesTheGame) {
    Load(1);
    auto activeEffects = [&] {
        int n = 0;
        for (const auto& e : canvas()._combatEffect)
            n += e->gameObject().activeSelf() ? 1 : 0;
        return n;
    };
    ASSERT_EQ(activeEffects(), 0);
    canvas().PlayRandomEffect(true);
    EXPECT_EQ(activeEffects(), 1);
    // The effect is picked at random, so one call could miss a wrong start by luck; twenty make
    // that unlikely. The bound is "at most one" because a stop may or may not hit the running
    // effect.
    for (int i = 0; i < 20; ++i)
        canvas().PlayRandomEffect(false);
    EXPECT_LE(activeEffects(), 1) << "a stop never starts one";

    // Time scale 0 stops game time but not the frames, so the click that closes the hint still
    // gets through and sets the scale back to 1.
    canvas().SHowTutorialNewControl(true);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
    EXPECT_FALSE(Active(canvas()._btnSpecialSkill));
    ClickControl("TutorialNewControlpanel");
    EXPECT_FALSE(Active(canvas()._tutorialNewCotrolPanel));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_TRUE(Active(canvas()._btnSpecialSkill));
}

}  // namespace
