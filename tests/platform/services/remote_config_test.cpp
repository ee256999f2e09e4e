/*
 * Checks how configuration values convert, how a configuration file is parsed, and how a local
 * remote configuration fetches and activates. Defaults are stored first. A fetch then reads the
 * file and completes after a latency counted in frames, and its values stay out of sight of
 * GetValue until an activation. The fixture wraps these callback calls in helpers that step the
 * world until the answer is in. It runs on a manual clock, so fetch and throttle times can be
 * compared exactly.
 */
#include <atomic>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <thread>

#include "platform/services/local_remote_config.h"
#include "platform/services/services.h"
#include "support/scratch_dir.h"
#include "support/test_world.h"

namespace engine {
namespace {

// The JSON texts below spell this name out, so they have to change together with it.
const char* kKey = "TimeInterstitialScreenView";

TEST(ConfigValueTest, EveryKindReadsAsEveryType) {
    struct Case {
        ConfigValue value;
        int64_t asLong;
        double asDouble;
        bool asBool;
        std::string asString;
    };
    // Reals are cut towards zero, so 30.9 reads as 30 and -2.5 as -2, and 1e300 is held at the
    // largest 64-bit integer. Text counts as a number only as a whole: "12.75" gives 12, but "12
    // s" gives 0. Numbers are true unless zero, while text is true only for certain words, so "45"
    // reads as 45 and still as false.
    const Case cases[] = {
        {ConfigValue(15), 15, 15, true, "15"},
        {ConfigValue(int64_t{-3}), -3, -3, true, "-3"},
        {ConfigValue(30.9), 30, 30.9, true, "30.9"},
        {ConfigValue(-2.5), -2, -2.5, true, "-2.5"},
        {ConfigValue(30.0), 30, 30, true, "30"},
        {ConfigValue(1e300), std::numeric_limits<int64_t>::max(), 1e300, true, "1e+300"},
        {ConfigValue(0.0), 0, 0, false, "0"},
        {ConfigValue(true), 1, 1, true, "true"},
        {ConfigValue(false), 0, 0, false, "false"},
        {ConfigValue("45"), 45, 45, false, "45"},
        {ConfigValue("12.75"), 12, 12.75, false, "12.75"},
        {ConfigValue("TRUE"), 0, 0, true, "TRUE"},
        {ConfigValue("1"), 1, 1, true, "1"},
        {ConfigValue("on"), 0, 0, true, "on"},
        {ConfigValue("12 s"), 0, 0, false, "12 s"},
        {ConfigValue(""), 0, 0, false, ""},
        {ConfigValue(), 0, 0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asString);
        EXPECT_EQ(c.value.AsLong(), c.asLong);
        EXPECT_DOUBLE_EQ(c.value.AsDouble(), c.asDouble);
        EXPECT_EQ(c.value.AsBool(), c.asBool);
        EXPECT_EQ(c.value.AsString(), c.asString);
    }
    // Kept out of the table because NaN compares unequal to itself, so the AsDouble check would
    // fail. As an integer it reads as 0.
    EXPECT_EQ(ConfigValue(std::nan("")).AsLong(), 0);
    EXPECT_EQ(ConfigValue().source(), ValueSource::Static);
}

TEST(RemoteConfigFileTest, BadFilesAreRejectedWithTheReason) {
    struct Case {
        const char* text;
        const char* reason;
    };
    // Names that begin with an underscore are options, and an unknown one is an error, so a
    // misspelt option is not quietly taken for a value. The limits are 600 s for the latency and
    // 86400 s, one day, for the throttle.
    const Case cases[] = {
        {"{", "not valid JSON"},
        {"[1, 2]", "must be an object"},
        {R"({"_latency": -1})", "\"_latency\" must be a number of seconds from 0 to 600"},
        {R"({"_latency": "1"})", "\"_latency\" must be a number"},
        {R"({"_throttle": 90000})", "\"_throttle\" must be a number of seconds from 0 to 86400"},
        {R"({"_fail": 2})", "\"_fail\" must be true, false or a chance from 0 to 1"},
        {R"({"_fail": "yes"})", "\"_fail\" must be"},
        {R"({"_latnecy": 1})", "unknown option \"_latnecy\""},
        {R"({"K": null})", "the value of \"K\" must be a number, a text or a boolean"},
        {R"({"K": [1]})", "the value of \"K\" must be"},
        {R"({"K": {"a": 1}})", "the value of \"K\" must be"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RemoteConfigFile out;
        std::string error;
        EXPECT_FALSE(RemoteConfigFile::Parse(c.text, &out, &error));
        // The reason only has to occur somewhere in the message, which lets several cases give
        // just its beginning.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    RemoteConfigFile out;
    std::string error;
    ASSERT_TRUE(RemoteConfigFile::Parse(
        R"({"A": 1, "B": 2.5, "C": "t", "D": false, "E": 18446744073709551615, "_fail": true})",
        &out, &error))
        << error;
    EXPECT_EQ(out.values.at("A").kind(), ConfigValue::Kind::Integer);
    EXPECT_EQ(out.values.at("B").kind(), ConfigValue::Kind::Real);
    EXPECT_EQ(out.values.at("C").kind(), ConfigValue::Kind::Text);
    EXPECT_EQ(out.values.at("D").kind(), ConfigValue::Kind::Bool);
    // 18446744073709551615 is 2^64 - 1, above the signed maximum of 2^63 - 1, so it is kept as a
    // real number and loses exactness.
    EXPECT_EQ(out.values.at("E").kind(), ConfigValue::Kind::Real) << "beyond 64-bit integers";
    EXPECT_EQ(out.values.at("A").source(), ValueSource::Remote);
    // true is stored as the chance 1, so both spellings of the option end up in one field.
    EXPECT_EQ(out.failChance, 1);
    // An option that is not in the file stays unset, which keeps it distinct from an explicit 0.
    EXPECT_FALSE(out.latency.has_value());
    EXPECT_FALSE(RemoteConfigFile::Load("/nonexistent/remote.json", &out, &error));
    EXPECT_NE(error.find("/nonexistent/remote.json: cannot be read"), std::string::npos);
}

// A local remote configuration in the test runtime, on a manual clock, with boot's default.
class RemoteConfigTest : public testing::TestWorld {
  protected:
    // A fixed start time makes the fetch and throttle times the same in each run.
    void SetUp() override { Clock::UseManualTime(DateTime::FromMicros(0).AddSeconds(1.7e9)); }
    void TearDown() override {
        // The world is torn down while the clock is still manual. The system clock comes back
        // last, so that later tests do not inherit the fixed time.
        testing::TestWorld::TearDown();
        Clock::UseSystemTime();
    }
    // Hands the configuration to the services, keeps a plain pointer to it and stores 15 as the
    // default for kKey. Each test therefore starts with a default that fetched values can
    // override.
    LocalRemoteConfig& Install(RemoteConfigOptions options) {
        auto owned = std::make_unique<LocalRemoteConfig>(std::move(options));
        config_ = owned.get();
        Services::Get().SetRemoteConfig(std::move(owned));
        bool stored = false;
        config_->SetDefaultsAsync({{kKey, 15}}, [&] { stored = true; });
        EXPECT_FALSE(stored) << "completes in a frame";
        Step();
        EXPECT_TRUE(stored);
        return *config_;
    }
    // The file stays in the test's folder under this name, so a test can write it again and let
    // the next fetch pick up the change.
    LocalRemoteConfig& InstallFile(const std::string& json) {
        return Install(RemoteConfigOptions{.path = dir_.Write("remote.json", json)});
    }
    struct Done {
        FetchResult result;
        int frames;  // frames stepped until the completion
    };
    // Starts a fetch and steps until it completes, counting the frames so that tests can check the
    // latency. The limit of 6000 frames is 100 s; when it is reached, the check below fails and
    // Cancelled stands in for the answer. An expiration of 0 asks for a fresh fetch.
    Done Fetch(double cacheExpiration = 0) {
        std::optional<FetchResult> result;
        config_->FetchAsync(cacheExpiration, [&](FetchResult r) { result = r; });
        // The status changes inside the call, before any frame has run.
        EXPECT_EQ(config_->info().lastFetchStatus, LastFetchStatus::Pending);
        int frames = 0;
        while (!result && frames < 6000) {
            Step();
            ++frames;
        }
        EXPECT_TRUE(result.has_value());
        return {result.value_or(FetchResult::Cancelled), frames};
    }
    // Returns what the activation reported: true when a fetched set became active, false when
    // there was nothing new. The answer has to arrive within one frame.
    bool Activate() {
        std::optional<bool> activated;
        config_->ActivateAsync([&](bool a) { activated = a; });
        Step();
        EXPECT_TRUE(activated.has_value());
        return activated.value_or(false);
    }

    testing::ScratchDir dir_;
    LocalRemoteConfig* config_ = nullptr;
};

TEST_F(RemoteConfigTest, WithoutAFileFetchesSucceedAndDefaultsStay) {
    Install({});
    EXPECT_EQ(config_->info().lastFetchStatus, LastFetchStatus::NoFetchYet);
    const Done done = Fetch();
    EXPECT_EQ(done.result, FetchResult::Completed);
    EXPECT_EQ(done.frames, 12) << "0.2 s at 60 frames a second";
    const RemoteConfigInfo info = config_->info();
    EXPECT_EQ(info.lastFetchStatus, LastFetchStatus::Success);
    // Invalid is the reason reported when the last fetch did not fail.
    EXPECT_EQ(info.lastFetchFailureReason, FetchFailureReason::Invalid);
    EXPECT_EQ(info.fetchTime, Clock::Now());
    // The fetch brought no values, yet it counts as something new to activate. The default still
    // shows afterwards, since no remote value covers it.
    EXPECT_TRUE(Activate());
    EXPECT_EQ(config_->GetValue(kKey).AsLong(), 15);
    EXPECT_EQ(config_->GetValue(kKey).source(), ValueSource::Default);
    // A key with neither a remote value nor a default reads as a static value, with empty text.
    EXPECT_EQ(config_->GetValue("Other").source(), ValueSource::Static);
    EXPECT_EQ(config_->GetValue("Other").AsString(), "");
}

// Separates fetching from activating: the file's 30 is in after 60 frames, but the default 15
// shows until Activate. After that the same key reports a remote source.
TEST_F(RemoteConfigTest, FileValuesArriveAfterTheLatencyAndShowOnceActivated) {
    InstallFile(R"({"TimeInterstitialScreenView": 30, "Title": "zoo", "_latency": 1})");
    Time::SetTimeScale(0);  // real time: fetches complete while the game stands still
    EXPECT_EQ(Fetch().frames, 60);
    EXPECT_EQ(config_->GetValue(kKey).AsLong(), 15) << "fetched, not yet active";
    EXPECT_TRUE(Activate());
    EXPECT_EQ(config_->GetValue(kKey).AsLong(), 30);
    EXPECT_EQ(config_->GetValue(kKey).source(), ValueSource::Remote);
    EXPECT_EQ(config_->GetValue("Title").AsString(), "zoo");
    EXPECT_FALSE(Activate()) << "nothing new to activate";

    // A fresh fetch reads the file again; one within the cache expiration does not.
    dir_.Write("remote.json", R"({"TimeInterstitialScreenView": 45, "_latency": 0.5})");
    const DateTime firstFetch = config_->info().fetchTime;
    // The last success is far less than 3600 s old, so the fetch is answered in the next frame
    // from what is already there. The new file is not read, the fetch time stays and nothing waits
    // to be activated.
    const Done cached = Fetch(3600);
    EXPECT_EQ(cached.result, FetchResult::Completed);
    EXPECT_EQ(cached.frames, 1);
    EXPECT_EQ(config_->info().fetchTime, firstFetch);
    EXPECT_FALSE(Activate());
    // 30 frames match the 0.5 s in the rewritten file, so the latency comes from the file read by
    // this very fetch.
    EXPECT_EQ(Fetch(0).frames, 30);
    EXPECT_TRUE(Activate());
    EXPECT_EQ(config_->GetValue(kKey).AsLong(), 45);
    // The new file has no title and no default was stored for it, so the value from the earlier
    // fetch is gone.
    EXPECT_EQ(config_->GetValue("Title").source(), ValueSource::Static) << "a fetch replaces all";
}

// The three causes look alike to the caller: the same result, status and reason after the same
// wait. The cause of a file problem is found only in the logged warning.
TEST_F(RemoteConfigTest, FailuresKeepTheValuesAndSayWhy) {
    struct Case {
        const char* name;
        const char* json;  // null: the configured file is missing
        const char* warning;
    };
    const Case cases[] = {
        {"server error", R"({"TimeInterstitialScreenView": 30, "_fail": true})", nullptr},
        {"missing file", nullptr, "cannot be read"},
        {"broken file", "{\"TimeInterstitialScreenView\": ", "not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a warning from the previous case could satisfy the check at the end of the
        // loop.
        log().Clear();
        if (c.json) {
            InstallFile(c.json);
        } else {
            Install(RemoteConfigOptions{.path = dir_.File("absent.json")});
        }
        const Done done = Fetch();
        EXPECT_EQ(done.result, FetchResult::Failed);
        // None of these cases yields a latency, so the default of 0.2 s applies, which is 12
        // frames, even when the file is missing.
        EXPECT_EQ(done.frames, 12);
        EXPECT_EQ(config_->info().lastFetchStatus, LastFetchStatus::Failure);
        EXPECT_EQ(config_->info().lastFetchFailureReason, FetchFailureReason::Error);
        EXPECT_EQ(config_->info().fetchTime, DateTime()) << "no successful fetch";
        EXPECT_FALSE(Activate());
        EXPECT_EQ(config_->GetValue(kKey).AsLong(), 15);
        if (c.warning) {
            EXPECT_TRUE(log().Contains(LogLevel::Warning, c.warning));
        }
    }
}

TEST_F(RemoteConfigTest, ThrottledFetchesFailUntilTheEndTimeThenGoThrough) {
    InstallFile(R"({"TimeInterstitialScreenView": 20, "_throttle": 10, "_latency": 0.5})");
    // Taken before the fetch because the 10 s count from the request, not from the failed answer
    // half a second later.
    const DateTime asked = Clock::Now();
    const Done first = Fetch();
    EXPECT_EQ(first.result, FetchResult::Failed);
    EXPECT_EQ(first.frames, 30);
    RemoteConfigInfo info = config_->info();
    EXPECT_EQ(info.lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(info.lastFetchFailureReason, FetchFailureReason::Throttled);
    EXPECT_EQ(info.throttledEndTime, asked.AddSeconds(10));

    StepSeconds(5);
    const Done again = Fetch();
    EXPECT_EQ(again.result, FetchResult::Failed);
    EXPECT_EQ(again.frames, 1) << "refused without asking the server";
    EXPECT_EQ(config_->info().lastFetchFailureReason, FetchFailureReason::Throttled);
    // A refused attempt does not push the end time back, so repeated attempts cannot prolong the
    // wait.
    EXPECT_EQ(config_->info().throttledEndTime, asked.AddSeconds(10));

    // By now the clock has passed 0.5 s for the first fetch, 5 s, one frame and another 5 s, about
    // 10.5 s in all and beyond the end time. The file still names a throttle, but this fetch goes
    // through.
    StepSeconds(5);
    EXPECT_EQ(Fetch().result, FetchResult::Completed);
    EXPECT_EQ(config_->info().lastFetchStatus, LastFetchStatus::Success);
    EXPECT_TRUE(Activate());
    EXPECT_EQ(config_->GetValue(kKey).AsLong(), 20);
}

// The fetches take 30 frames each and start 10 frames apart, so they end at frames 30 and 40. When
// the first completes the second is still running, so the status read in its callback is Pending;
// the second then sees Success.
TEST_F(RemoteConfigTest, StatusStaysPendingWhileAnotherFetchRuns) {
    InstallFile(R"({"_latency": 0.5})");
    std::vector<std::pair<FetchResult, LastFetchStatus>> seen;
    auto record = [&](FetchResult r) { seen.emplace_back(r, config_->info().lastFetchStatus); };
    config_->FetchAsync(0, record);
    Step(10);
    config_->FetchAsync(0, record);
    // With the 10 frames above this makes 70, enough for both to finish.
    Step(60);
    const std::vector<std::pair<FetchResult, LastFetchStatus>> expected = {
        {FetchResult::Completed, LastFetchStatus::Pending},
        {FetchResult::Completed, LastFetchStatus::Success},
    };
    EXPECT_EQ(seen, expected);
}

TEST_F(RemoteConfigTest, DependencyCheckCompletesOnAWorkerThread) {
    for (DependencyStatus status :
         {DependencyStatus::Available, DependencyStatus::UnavailableMissing}) {
        SCOPED_TRACE(DependencyStatusName(status));
        RemoteConfigOptions options;
        options.dependencyStatus = status;
        Install(options);
        const std::thread::id mainThread = std::this_thread::get_id();
        // These are written on the worker thread or read while it may still run, so they are
        // atomic. storedOnMain can be a plain bool because its callback is expected on the main
        // thread, the one that reads it.
        std::atomic<bool> checked{false};
        std::atomic<bool> onMainThread{true};
        std::atomic<int> answer{-1};
        std::atomic<bool> defaultsStored{false};
        bool storedOnMain = false;
        config_->CheckDependencies([&](DependencyStatus s) {
            onMainThread = std::this_thread::get_id() == mainThread;
            answer = static_cast<int>(s);
            // As boot does: store the defaults from here; that completion comes on the
            // main thread.
            config_->SetDefaultsAsync({{kKey, 25}}, [&] {
                storedOnMain = std::this_thread::get_id() == mainThread;
                defaultsStored = true;
            });
            checked = true;
        });
        // The worker runs in its own time, not in frames, so the number of steps needed is
        // unknown. The loop yields to let it proceed, and stops once the defaults are stored, the
        // last link of the chain.
        for (int i = 0; i < 100000 && !defaultsStored; ++i) {
            Step();
            std::this_thread::yield();
        }
        ASSERT_TRUE(checked);
        ASSERT_TRUE(defaultsStored);
        EXPECT_FALSE(onMainThread);
        EXPECT_TRUE(storedOnMain);
        EXPECT_EQ(answer, static_cast<int>(status));
        // 25 replaces the 15 stored by Install, so a later call overrides an earlier default for
        // the same key.
        EXPECT_EQ(config_->GetValue(kKey).AsLong(), 25);
    }
}

}  // namespace
}  // namespace engine
