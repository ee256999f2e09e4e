/*
 * Checks how a remote setting reaches the game: a default is stored, a fetch is started on the
 * data manager, and the test steps until the log tells how it ended. A successful fetch replaces
 * the default only if the file has a value; a failed or throttled one leaves it in place.
 */
#include "services/global_data_manager.h"
#include "support/game_world.h"
#include "support/scratch_dir.h"

namespace {

using engine::testing::GameWorld;

class RemoteSettingsTest : public GameWorld {
  protected:
    GlobalDataManager& Make(const std::string& remoteJson) {
        engine::LocalServiceOptions options;
        if (!remoteJson.empty()) {
            options.remoteConfig.path = dir.Write("remote_settings.json", remoteJson);
        }
        engine::Services::Get().InstallLocal(options);
        bool stored = false;
        // The default of 15 is stored before the manager exists; the step lets the callback run.
        engine::Services::Get().remoteConfig().SetDefaultsAsync(
            {{"TimeInterstitialScreenView", int32_t{15}}}, [&] { stored = true; });
        Step();
        EXPECT_TRUE(stored);
        return engine::GameObject::Create("Global").AddComponent<GlobalDataManager>();
    }
    engine::testing::ScratchDir dir;
};

TEST_F(RemoteSettingsTest, NoRemoteFileKeepsTheDefault) {
    auto& data = Make("");
    data.FeatchDataFromeRemote();
    EXPECT_TRUE(StepUntil([&] { return log().Contains("Remote data loaded and ready"); }, 3));
    EXPECT_TRUE(log().Contains("Fetching data..."));
    EXPECT_TRUE(log().Contains("Fetch completed successfully!"));
    EXPECT_EQ(data.TimeInterstitialScreenView(), 15);
}

TEST_F(RemoteSettingsTest, RemoteValueIsSeenAfterActivation) {
    auto& data = Make(R"({"TimeInterstitialScreenView": 30})");
    // The file already holds 30, but the default is read until the fetch has been activated.
    EXPECT_EQ(data.TimeInterstitialScreenView(), 15);
    data.FeatchDataFromeRemote();
    EXPECT_TRUE(StepUntil([&] { return log().Contains("Remote data loaded and ready"); }, 3));
    EXPECT_EQ(data.TimeInterstitialScreenView(), 30);
    EXPECT_TRUE(log().Contains("30 seconds"));
}

TEST_F(RemoteSettingsTest, FailedAndThrottledFetchesAreOnlyLogged) {
    struct Case {
        const char* json;
        const char* line;
    };
    for (const Case c : {Case{R"({"_fail": true})", "Fetch failed for unknown reason"},
                         Case{R"({"_throttle": 60})", "Fetch throttled until "}}) {
        // Cleared so that the second case cannot pass on lines logged by the first.
        log().Clear();
        auto& data = Make(c.json);
        data.FeatchDataFromeRemote();
        EXPECT_TRUE(StepUntil([&] { return log().Contains(c.line); }, 3)) << c.json;
        EXPECT_TRUE(log().Contains("Fetch encountered an error.")) << c.json;
        EXPECT_EQ(data.TimeInterstitialScreenView(), 15) << c.json;
        // The manager is removed, and the step completes that, before the next case creates its
        // own.
        engine::Destroy(data.gameObject());
        Step();
    }
}

}  // namespace
