/*
 * Checks when the rating prompt appears on a level, how its stars fill, and what rating or closing
 * it leaves behind. Whether it appears depends on the level number, the saved rated flag and the
 * level at which it was last closed, held in GlobalDataManager. The tests set or produce that
 * state, load a level, and look for the panel under the canvas. Store pages are never really
 * opened: the headless opener records the addresses for the tests to read.
 */
#include <gtest/gtest.h>

#include "core/game_config.h"
#include "panels/rate_us_panel_controller.h"
#include "platform/services/headless_url_opener.h"
#include "support/level_world.h"

namespace {

using engine::testing::LevelWorld;

class RateUs : public LevelWorld {
  protected:
    RateUs() : LevelWorld(StartSave::Fresh) {}
    // Looks the panel up on each call, so it follows level loads. A level without the prompt gives
    // null, while a closed prompt is still found, only inactive. FilledStars uses the result
    // unchecked, so the prompt must exist there.
    RateUsPanelController* Prompt() {
        engine::Transform* t = canvas().transform().Find("RatePanel");
        return t ? t->gameObject().GetComponent<RateUsPanelController>() : nullptr;
    }
    int FilledStars() {
        int n = 0;
        for (const auto& star : Prompt()->_listRateItem)
            n += star->_startImage->activeSelf();
        return n;
    }
    const std::vector<std::string>& Opened() {
        return engine::Services::Get().headlessUrlOpener()->opened();
    }
    void LoadRateLevel(int32_t n = 12) {
        PlayerPastTutorials();
        PlayerPrefManager::SetIsTutLandCompleted(true);
        LoadLevel(n);
    }
};

TEST_F(RateUs, ThePromptComesEverySixthLevelUntilRated) {
    struct Case {
        int32_t level, closedAt;
        bool rated, shown;
    };
    // Level 12 closed at 6 shows the prompt, but 13 is no multiple of six. Level 0 is a multiple
    // and still shows nothing. Closing at 12 hides it on 12 but not on 18.
    const Case cases[] = {{12, 6, false, true}, {13, 6, false, false},  {12, 6, true, false},
                          {0, 0, false, false}, {12, 12, false, false}, {18, 12, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", closed at " << c.closedAt
                                        << (c.rated ? ", rated" : ""));
        // Both values outlive a level load, so every case sets them again, and before the load
        // that decides on the prompt.
        PlayerPrefManager::SetCheckRateSuccess(c.rated);
        GlobalDataManager::Instance()->IndexSceneShowRateUs = c.closedAt;
        LoadRateLevel(c.level);
        EXPECT_EQ(Prompt() != nullptr, c.shown);
    }
}

TEST_F(RateUs, StarsFillUpToTheTappedOne) {
    LoadRateLevel();
    ASSERT_NE(Prompt(), nullptr);
    EXPECT_EQ(FilledStars(), 0);
    ASSERT_TRUE(Press("Item2"));
    // Item names count from 0, so Item2 is the third star. Tapping Item0 afterwards lowers the
    // rating to one.
    EXPECT_EQ(FilledStars(), 3);
    ASSERT_TRUE(Press("Item0"));
    EXPECT_EQ(FilledStars(), 1);
    EXPECT_EQ(Prompt()->countStar(), 1);

    // Fewer than five stars: the rating is saved, no store page, thanks for 1.5 s.
    ASSERT_TRUE(Press("BtnRate"));
    EXPECT_TRUE(PlayerPrefManager::CheckRateSuccess());
    EXPECT_TRUE(Opened().empty());
    EXPECT_FALSE(Active(Prompt()->_ratePanel));
    EXPECT_TRUE(Active(Prompt()->_thanksRate));
    // The two waits enclose the 1.5 s mark: 1.4 s is still before it, 1.6 s is past it.
    StepSeconds(1.4);
    EXPECT_TRUE(Active(Prompt()->_thanksRate));
    StepSeconds(0.2);
    EXPECT_FALSE(Prompt()->gameObject().activeSelf());
    LoadRateLevel(18);
    EXPECT_EQ(Prompt(), nullptr) << "a rated prompt never returns";
}

TEST_F(RateUs, FiveStarsOpenTheStorePageOfThePackage) {
    LoadRateLevel();
    ASSERT_TRUE(Press("Item4"));
    ASSERT_TRUE(Press("BtnRate"));
    ASSERT_EQ(Opened().size(), 1u);
    EXPECT_EQ(Opened()[0], "market://details?id=" + GameConfig::settings().storePackageId);
    // The comparison above would also hold with an empty package id, so that case is ruled out
    // separately.
    EXPECT_FALSE(GameConfig::settings().storePackageId.empty());
}

TEST_F(RateUs, RatingWithoutStarsEndsThePromptWithoutTheStore) {
    LoadRateLevel();
    // No star has been tapped, yet the press still counts as rated and the prompt will not come
    // back.
    ASSERT_TRUE(Press("BtnRate"));
    EXPECT_TRUE(Opened().empty());
    EXPECT_TRUE(PlayerPrefManager::CheckRateSuccess());
}

TEST_F(RateUs, ClosingKeepsItAwayFromThatLevelForTheRun) {
    LoadRateLevel(12);
    ASSERT_TRUE(Press("BtnClose"));
    EXPECT_FALSE(Prompt()->gameObject().activeSelf());
    // Closing remembers the level without setting the rated flag. That is why 12 stays quiet
    // afterwards and 18 asks again.
    EXPECT_EQ(GlobalDataManager::Instance()->IndexSceneShowRateUs, 12);
    EXPECT_FALSE(PlayerPrefManager::CheckRateSuccess());
    LoadRateLevel(12);
    EXPECT_EQ(Prompt(), nullptr);
    LoadRateLevel(18);
    EXPECT_NE(Prompt(), nullptr);
}

}  // namespace
