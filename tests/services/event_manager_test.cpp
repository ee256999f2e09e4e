/*
 * Sends each analytics event once and compares the lines it writes, as exact text, with the
 * expected ones. The table pairs a call with its lines, and one loop runs the whole table against
 * a single growing record, taking only the lines each call has added.
 */
#include "services/event_manager.h"
#include "core/game_config.h"
#include "support/game_world.h"

namespace {

using engine::testing::GameWorld;

class EventManagerTest : public GameWorld {
  protected:
    void SetUp() override { StartAnalytics(); }
};

TEST_F(EventManagerTest, EachEventWritesItsLinesInServiceOrder) {
    struct Case {
        std::function<void()> send;
        std::vector<std::string> lines;
    };
    // Read from the settings and spliced into the ad lines, so a change of the configured name
    // does not break them.
    const std::string sdk = GameConfig::settings().mediationSdkName;
    // Key spellings such as attemptNun and placment are part of the compared text. Level numbers
    // are quoted for attribution but plain for the logger, so level 4 is "4" in one and 4 in the
    // other. A screen view goes to the logger alone, and a game start has no progression line.
    const Case cases[] = {
        {[] { EventManager::SendEventLevelStart(0, 1); },
         {R"({"service":"attribution","event":"level_start","partner":{"level":"0","attemptNun":"1"}})",
          R"({"service":"progression","type":"progression","status":"start","name":"0"})",
          R"({"service":"logger","event":"level_start","params":{"level":0,"attemptNun":1}})"}},
        {[] { EventManager::SendEventLevelReStart(4, 2); },
         {R"({"service":"attribution","event":"level_restart","partner":{"level":"4","attemptNun":"2"}})",
          R"({"service":"progression","type":"progression","status":"undefined","name":"4"})",
          R"({"service":"logger","event":"level_restart","params":{"level":4,"attemptNun":2}})"}},
        {[] { EventManager::SendEventLevelCompleted(7, 3); },
         {R"({"service":"attribution","event":"level_completed","partner":{"level":"7","attemptNun":"3"}})",
          R"({"service":"progression","type":"progression","status":"complete","name":"7"})",
          R"({"service":"logger","event":"level_completed","params":{"level":7,"attemptNun":3}})"}},
        {[] { EventManager::SendEventLevelFail(7, 3); },
         {R"({"service":"attribution","event":"level_fail","partner":{"level":"7","attemptNun":"3"}})",
          R"({"service":"progression","type":"progression","status":"fail","name":"7"})",
          R"({"service":"logger","event":"level_fail","params":{"level":7,"attemptNun":3}})"}},
        {[] { EventManager::SendEventAdClick("revive_reward"); },
         {R"({"service":"attribution","event":"ad_reward_click","partner":{"sdkName":")" + sdk +
              R"(","placment":"revive_reward"}})",
          R"({"service":"progression","type":"ad","action":"clicked","adType":"rewarded_video","sdk":")" +
              sdk + R"(","placement":"revive_reward"})",
          R"({"service":"logger","event":"ad_reward_click","params":{"sdkName":")" + sdk +
              R"(","placment":"revive_reward"}})"}},
        {[] { EventManager::SendEventScreenView("MainMenuScreen"); },
         {R"({"service":"logger","event":"screen_view","params":{"screen_name":"MainMenuScreen"}})"}},
        {[] { EventManager::SendEventGameStart(); },
         {R"({"service":"attribution","event":"game_start","partner":{}})",
          R"({"service":"logger","event":"game_start","params":{}})"}},
    };
    for (const Case& c : cases) {
        // Lines of earlier cases stay in the record, so the count taken here marks where the new
        // ones begin: with three lines before, the comparison starts at index 3.
        const size_t before = AnalyticsLines().size();
        c.send();
        const auto all = AnalyticsLines();
        const std::vector<std::string> got(all.begin() + static_cast<long>(before), all.end());
        // Comparing whole lists catches a missing, extra or reordered line as well as a changed
        // one.
        EXPECT_EQ(got, c.lines);
    }
}

}  // namespace
