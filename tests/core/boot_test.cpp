/*
 * Boots from scene 0 with a store that the test has filled, and steps until a level scene opens or
 * a limit runs out. Two things hold that load back: the loading bar and the answer to the remote
 * settings' dependency check. ControlledRemoteConfig puts the answer in the test's hands, so
 * either can be made to come last. It has to be installed with SetRemoteConfig before Boot, so
 * that the boot asks it and not the default service.
 */
#include <atomic>
#include <thread>

#include "core/loading.h"
#include "core/player_pref_manager.h"
#include "services/ads_manager.h"
#include "services/global_data_manager.h"
#include "support/game_world.h"

namespace {

using engine::testing::GameWorld;

// A remote settings service whose dependency check answers when the test says, from a
// worker thread like the real one.
class ControlledRemoteConfig final : public engine::RemoteConfig {
  public:
    // Destroying a std::thread that is still joinable ends the program, hence the check and join.
    ~ControlledRemoteConfig() override {
        if (worker.joinable()) worker.join();
    }
    // Only stores the callback, so the check stays open until the test calls Answer.
    void CheckDependencies(std::function<void(engine::DependencyStatus)> onDone) override {
        pending = std::move(onDone);
    }
    void SetDefaultsAsync(engine::ConfigDefaults d, std::function<void()> done) override {
        local.SetDefaultsAsync(std::move(d), std::move(done));
    }
    void FetchAsync(double e, std::function<void(engine::FetchResult)> done) override {
        local.FetchAsync(e, std::move(done));
    }
    void ActivateAsync(std::function<void(bool)> done) override {
        local.ActivateAsync(std::move(done));
    }
    engine::ConfigValue GetValue(const std::string& key) const override {
        return local.GetValue(key);
    }
    engine::RemoteConfigInfo info() const override { return local.info(); }
    void Tick(float dt) override { local.Tick(dt); }
    // Does the real work for every call except the dependency check.
    engine::LocalRemoteConfig local;
    // Runs the stored callback on a second thread but waits for it to end, so its effects can be
    // checked as soon as this returns. The callback must have been stored already: calling an
    // empty std::function throws, and an exception that leaves the thread ends the program.
    void Answer(engine::DependencyStatus status) {
        worker = std::thread([this, status] { pending(status); });
        worker.join();
    }
    std::function<void(engine::DependencyStatus)> pending;
    std::thread worker;
};

class BootTest : public GameWorld {
  protected:
    int Scene() const { return engine::SceneManager::GetActiveScene().buildIndex; }
    void Boot() { runtime().LoadSceneNow(0); }
};

TEST_F(BootTest, FreshStoreBootsToTheFirstLevelSceneWithVersionAndChestMinuteStored) {
    Boot();
    EXPECT_TRUE(StepUntil([&] { return Scene() == 2; }, 10));
    EXPECT_EQ(store.GetInt("CHECK_DATA_VER_KEY", -1), 6);
    // With -1 as the fallback, a stored 0 can be told from a missing key.
    EXPECT_EQ(store.GetInt("CHEST_FILL_COUNT_KEY", -1), 0);
    EXPECT_TRUE(store.HasKey("CHEST_FILL_COUNT_KEY"));
    EXPECT_EQ(CountAnalytics({"\"service\":\"attribution\"", "\"event\":\"game_start\""}), 1u);
    EXPECT_EQ(CountAnalytics({"\"service\":\"logger\"", "\"event\":\"game_start\""}), 1u);
    EXPECT_TRUE(log().Contains("RemoteConfig configured and ready!"));
    EXPECT_TRUE(log().Contains("Fetching data..."));
    // The service singletons survive the load, named after their classes.
    ASSERT_NE(AdsManager::Instance(), nullptr);
    EXPECT_EQ(AdsManager::Instance()->gameObject().name(), "AdsManager");
    EXPECT_TRUE(GlobalDataManager::Instance()->IsOpenShowChestFirstTime());
}

TEST_F(BootTest, OldDataVersionIsWipedBeforeTheNewVersionIsWritten) {
    struct Case {
        int32_t version;
        bool wiped;
    };
    // Version 6 is the current one and keeps the coins, while 5 and 0 lose them. The chest count
    // of 42 goes back to 0 in all three rows, so its reset does not depend on the wipe.
    for (const Case c : {Case{5, true}, Case{0, true}, Case{6, false}}) {
        store.DeleteAll();
        store.SetInt("CHECK_DATA_VER_KEY", c.version);
        store.SetInt("PLAYER_COIN_KEY", 1000);
        store.SetInt("CHEST_FILL_COUNT_KEY", 42);
        Boot();
        Step();  // Loading starts
        EXPECT_EQ(PlayerPrefManager::PlayerCoin(), c.wiped ? 0 : 1000) << c.version;
        EXPECT_EQ(PlayerPrefManager::DataVer(), 6) << c.version;
        EXPECT_EQ(PlayerPrefManager::ChestFillCount(), 0) << c.version;
    }
}

TEST_F(BootTest, SavedLevelChoosesTheSceneByTheRepeatingRule) {
    struct Case {
        int32_t level;
        int scene;
    };
    // The 36 level scenes start at 2 and repeat: level 35 gives 35 + 2 = 37, level 36 starts again
    // at 2, and 75 leaves 3 after two rounds of 36, so scene 5.
    for (const Case c : {Case{0, 2}, Case{35, 37}, Case{36, 2}, Case{75, 5}}) {
        EXPECT_EQ(Loading::LevelSceneIndex(c.level), c.scene) << c.level;
    }
    // Without the current version in the store, the wipe would take the saved level with it and
    // the boot would end in scene 2.
    store.SetInt("CHECK_DATA_VER_KEY", 6);
    store.SetInt("LEVEL_ID_KEY", 75);
    Boot();
    EXPECT_TRUE(StepUntil([&] { return Scene() == 5; }, 10));
}

// A level below 0 cannot be a real save: it boots into the first level (scene 2) instead of
// waiting for ever for scene -3 (-5) or opening the zoo as if it were a level (-1).
TEST_F(BootTest, ALevelBelowZeroBootsIntoTheFirstLevel) {
    // A C++ remainder keeps the sign of the dividend (-5 % 36 is -5), so the repeating rule alone
    // does not bring these values into range.
    for (const int32_t stored : {-5, -1, INT32_MIN}) {
        store.SetInt("CHECK_DATA_VER_KEY", 6);
        store.SetInt("LEVEL_ID_KEY", stored);
        Boot();
        EXPECT_TRUE(StepUntil([&] { return Scene() == 2; }, 10)) << stored;
        // The store itself must be corrected to 0; opening the right scene is not enough.
        EXPECT_EQ(store.GetInt("LEVEL_ID_KEY", -99), 0) << stored;
    }
}

TEST_F(BootTest, ServicesReadyLateKeepTheFullBarUntilTheyAre) {
    auto remote = std::make_unique<ControlledRemoteConfig>();
    // Ownership moves to Services on the next line, so this plain pointer is the test's way to the
    // object and is good only while Services keeps it.
    ControlledRemoteConfig* controlled = remote.get();
    engine::Services::Get().SetRemoteConfig(std::move(remote));
    Boot();
    auto* loading = engine::GameObject::Find("Loading")->GetComponent<Loading>();
    StepSeconds(5);  // well past the bar
    EXPECT_FLOAT_EQ(loading->fillLoading(), 1.0f);
    EXPECT_EQ(Scene(), 0) << "no load before the services are ready";
    // Answer needs the stored callback, so the test stops here if the boot never asked for the
    // check.
    ASSERT_TRUE(controlled->pending);
    controlled->Answer(engine::DependencyStatus::Available);
    EXPECT_TRUE(StepUntil([&] { return Scene() == 2; }, 2));
}

TEST_F(BootTest, ServicesReadyEarlyStillWaitForTheBar) {
    auto remote = std::make_unique<ControlledRemoteConfig>();
    ControlledRemoteConfig* controlled = remote.get();
    engine::Services::Get().SetRemoteConfig(std::move(remote));
    Boot();
    auto* loading = engine::GameObject::Find("Loading")->GetComponent<Loading>();
    // Loading starts in this frame and asks for the check; an answer before it would find no
    // callback.
    Step();
    controlled->Answer(engine::DependencyStatus::Available);
    // The flag can be read without another step, because Answer has waited for the callback.
    EXPECT_TRUE(loading->loadSDKSuccess());
    EXPECT_LT(loading->fillLoading(), 1.0f);
    StepSeconds(0.5);
    EXPECT_EQ(Scene(), 0) << "the bar (2 s) is not full yet";
    EXPECT_TRUE(StepUntil([&] { return Scene() == 2; }, 3));
}

TEST_F(BootTest, FailedDependencyCheckIsLoggedAndBootGoesOnWithDefaults) {
    auto remote = std::make_unique<ControlledRemoteConfig>();
    ControlledRemoteConfig* controlled = remote.get();
    engine::Services::Get().SetRemoteConfig(std::move(remote));
    Boot();
    Step();
    // A failed check has to release the boot just as a good one does, or the scene would stay at
    // 0.
    controlled->Answer(engine::DependencyStatus::UnavailableOther);
    EXPECT_TRUE(StepUntil([&] { return Scene() == 2; }, 5));
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "dependencies"));
    StepSeconds(0.5);
    EXPECT_EQ(GlobalDataManager::Instance()->TimeInterstitialScreenView(), 15);
}

TEST_F(BootTest, SecondServiceSingletonDestroysItselfAndTheFirstStays) {
    Boot();
    AdsManager* first = AdsManager::Instance();
    ASSERT_NE(first, nullptr);
    auto& copy = engine::GameObject::Create("Another").AddComponent<AdsManager>();
    // The Ref turns false once its object is destroyed, whereas the plain reference would dangle;
    // copy must not be used after the step.
    engine::Ref<engine::GameObject> copyObject(copy.gameObject());
    Step();
    EXPECT_FALSE(copyObject);
    EXPECT_EQ(AdsManager::Instance(), first);
    EXPECT_EQ(first->gameObject().name(), "AdsManager");
}

}  // namespace
