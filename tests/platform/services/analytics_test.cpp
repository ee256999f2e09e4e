/*
 * Checks the JSON lines that the local attribution, progression and event-logging services write
 * through a shared AnalyticsLog. The fixture builds the log and hands it to all three services, so
 * one file holds their lines in call order and can be compared as a whole. Attribution and
 * progression must be started before their events count; the logger has no such step. The last
 * test goes through Services instead of the fixture's own objects.
 */
#include <memory>
#include <string>

#include "platform/services/analytics_log.h"
#include "platform/services/local_attribution.h"
#include "platform/services/local_event_logger.h"
#include "platform/services/local_progression_analytics.h"
#include "platform/services/services.h"
#include "support/scratch_dir.h"
#include "support/test_world.h"

namespace engine {
namespace {

// The tests search the output for this text, so it must not occur in any event name or parameter.
const char* kToken = "abc123def456";

// The three local analytics services started as boot starts them, writing to one file.
class AnalyticsTest : public testing::TestWorld {
  protected:
    void SetUp() override {
        path_ = dir_.File("analytics.jsonl");
        // All three services hold this one log, which is what keeps their lines in a single
        // sequence.
        log_ = std::make_shared<AnalyticsLog>(path_);
        attribution_ = std::make_unique<LocalAttribution>(log_);
        progression_ = std::make_unique<LocalProgressionAnalytics>(log_);
        logger_ = std::make_unique<LocalEventLogger>(log_);
    }
    // Kept apart from SetUp so that a test can send events before the services have started.
    void StartAll() {
        attribution_->Start(AttributionConfig{kToken, AttributionEnvironment::Sandbox, true,
                                              AttributionLogLevel::Suppress});
        progression_->Initialize();
    }
    // Reads the file from disk while the log is still open, so it sees only what has been flushed.
    std::string File() const { return testing::ScratchDir::Read(path_); }

    // Members are destroyed in reverse order, so the folder declared first outlives the log and
    // the services that use it.
    testing::ScratchDir dir_;
    std::string path_;
    std::shared_ptr<AnalyticsLog> log_;
    std::unique_ptr<LocalAttribution> attribution_;
    std::unique_ptr<LocalProgressionAnalytics> progression_;
    std::unique_ptr<LocalEventLogger> logger_;
};

TEST_F(AnalyticsTest, EachServiceWritesItsLineShapeInSendOrder) {
    StartAll();
    AttributionEvent start("level_start");
    // Partner parameters are strings and appear quoted in the file, \"4\", while the logger below
    // keeps numbers as numbers, 4.
    start.AddPartnerParameter("level", "4");
    start.AddPartnerParameter("attemptNun", "2");
    attribution_->TrackEvent(start);
    progression_->AddProgressionEvent(ProgressionStatus::Start, "4");
    logger_->LogEvent("level_start", {{"level", 4}, {"attemptNun", int64_t{2}}});
    progression_->AddAdEvent(AdAction::Show, AdType::RewardedVideo, "localsdk", "revive_reward");
    logger_->LogEvent(EventLogger::kEventScreenView,
                      {{EventLogger::kParameterScreenName, "MainMenuScreen"}});
    attribution_->TrackEvent(AttributionEvent("game_start"));
    logger_->LogEvent("game_start");
    // Covers the remaining value types: a fraction, and a string whose inner quote must be escaped
    // to keep the line valid JSON.
    logger_->LogEvent("typed", {{"ratio", 0.25}, {"text", std::string("a\"b")}});
    // An undefined status is written like the others, not dropped.
    progression_->AddProgressionEvent(ProgressionStatus::Undefined, "0");
    progression_->AddProgressionEvent(ProgressionStatus::Fail, "35");
    progression_->AddAdEvent(AdAction::FailedShow, AdType::RewardedVideo, "localsdk", "");
    progression_->AddAdEvent(AdAction::RewardReceived, AdType::RewardedVideo, "localsdk", "x");

    EXPECT_EQ(
        File(),
        R"({"service":"attribution","event":"level_start","partner":{"level":"4","attemptNun":"2"}})"
        "\n"
        R"({"service":"progression","type":"progression","status":"start","name":"4"})"
        "\n"
        R"({"service":"logger","event":"level_start","params":{"level":4,"attemptNun":2}})"
        "\n"
        R"({"service":"progression","type":"ad","action":"show","adType":"rewarded_video","sdk":"localsdk","placement":"revive_reward"})"
        "\n"
        R"({"service":"logger","event":"screen_view","params":{"screen_name":"MainMenuScreen"}})"
        "\n"
        R"({"service":"attribution","event":"game_start","partner":{}})"
        "\n"
        R"({"service":"logger","event":"game_start","params":{}})"
        "\n"
        R"({"service":"logger","event":"typed","params":{"ratio":0.25,"text":"a\"b"}})"
        "\n"
        R"({"service":"progression","type":"progression","status":"undefined","name":"0"})"
        "\n"
        R"({"service":"progression","type":"progression","status":"fail","name":"35"})"
        "\n"
        R"({"service":"progression","type":"ad","action":"failed_show","adType":"rewarded_video","sdk":"localsdk","placement":""})"
        "\n"
        R"({"service":"progression","type":"ad","action":"reward_received","adType":"rewarded_video","sdk":"localsdk","placement":"x"})"
        "\n");
    // Two lines from attribution, six from progression and four from the logger.
    EXPECT_EQ(log_->count(), 12u);
    // The app token was passed to Start, but it must appear neither in the analytics file nor in
    // the log messages checked next.
    EXPECT_EQ(File().find(kToken), std::string::npos);
    for (const LogLine& l : log().lines())
        EXPECT_EQ(l.text.find(kToken), std::string::npos) << l.text;
}

TEST_F(AnalyticsTest, EventsBeforeStartAreDroppedWithOneWarning) {
    AttributionEvent e("level_fail");
    attribution_->TrackEvent(e);
    // The repeat shows that the warning is given once per service, not once per event: three
    // dropped events make two warnings.
    attribution_->TrackEvent(e);
    progression_->AddProgressionEvent(ProgressionStatus::Fail, "1");
    EXPECT_EQ(File(), "");
    int warnings = 0;
    for (const LogLine& l : log().lines())
        warnings += l.level == LogLevel::Warning;
    EXPECT_EQ(warnings, 2);  // one per service

    // An empty token is refused with an error message, and the service stays unstarted.
    attribution_->Start(AttributionConfig{"", AttributionEnvironment::Production});
    EXPECT_FALSE(attribution_->IsStarted()) << "no token, no start";
    EXPECT_TRUE(log().Contains(LogLevel::Error, "no app token"));
}

TEST_F(AnalyticsTest, StartLogsOnlyWhenNotSuppressedAndTrackingIsAnsweredAtOnce) {
    struct Case {
        bool allowSuppress;
        AttributionLogLevel level;
        bool logs;
    };
    const Case cases[] = {
        {true, AttributionLogLevel::Suppress, false},
        {false, AttributionLogLevel::Suppress, true},  // not allowed: falls back to Info
        {true, AttributionLogLevel::Info, true},
    };
    for (const Case& c : cases) {
        // Captured lines pile up. Without this the last case could pass on the line logged by the
        // case before it.
        log().Clear();
        // A new service for each case begins unstarted, so an earlier Start cannot affect the
        // result.
        LocalAttribution a(log_);
        a.Start(AttributionConfig{kToken, AttributionEnvironment::Production, c.allowSuppress,
                                  c.level});
        EXPECT_TRUE(a.IsStarted());
        EXPECT_EQ(log().Contains("Attribution started (production)"), c.logs);
    }

    // Stays empty until the callback runs. Reading it straight after the request shows that the
    // answer came before the request returned. The callback also initialises the service, so
    // calling back into it from there must work.
    std::optional<TrackingAuthorization> answer;
    progression_->RequestTrackingAuthorization([&](TrackingAuthorization a) {
        answer = a;
        progression_->Initialize();
    });
    EXPECT_EQ(answer, TrackingAuthorization::Authorized);
    EXPECT_TRUE(progression_->IsInitialized());
    EXPECT_TRUE(log().Contains("Tracking authorisation: authorized"));
}

TEST_F(AnalyticsTest, FileIsAppendedAcrossRunsAndTimestampsAreOptional) {
    StartAll();
    progression_->AddProgressionEvent(ProgressionStatus::Complete, "1");
    // Flushed per line: readable before the log is closed.
    EXPECT_EQ(File(),
              R"({"service":"progression","type":"progression","status":"complete","name":"1"})"
              "\n");
    // A fixed time makes the stamp predictable; with the system clock, a second could pass between
    // reading now and writing the line.
    Clock::UseManualTime(DateTime::FromMicros(0).AddSeconds(86400.0 * 365 * 30));
    const std::string now = Clock::Now().ToString();
    {
        // A second log on the same path stands in for a later run. It must add to the file,
        // keeping the first line, and the block closes it before the file is read.
        auto second = std::make_shared<AnalyticsLog>(path_);
        second->SetTimestamps(true);
        LocalEventLogger(second).LogEvent("game_start");
    }
    Clock::UseSystemTime();
    // Stamps are a setting of each log and off by default, so only the second line ends with a
    // time field.
    EXPECT_EQ(File(),
              R"({"service":"progression","type":"progression","status":"complete","name":"1"})"
              "\n"
              R"({"service":"logger","event":"game_start","params":{},"time":")" +
                  now + "\"}\n");
}

TEST_F(AnalyticsTest, WithoutAPathLinesStayInMemoryAndABadPathIsAWarning) {
    // With no path there is no file, and the written lines are read back through lines().
    auto memory = std::make_shared<AnalyticsLog>();
    LocalEventLogger(memory).LogEvent("screen_view", {{"screen_name", "LandScreen"}});
    EXPECT_EQ(
        memory->lines(),
        std::vector<std::string>{
            R"({"service":"logger","event":"screen_view","params":{"screen_name":"LandScreen"}})"});

    // The parent folder does not exist and is not created, so opening fails. That shows up as ok()
    // being false and a warning, not as an exception.
    AnalyticsLog bad(dir_.File("missing-folder/analytics.jsonl"));
    EXPECT_FALSE(bad.ok());
    bad.Write({{"service", "logger"}});  // dropped, no throw
    EXPECT_TRUE(log().Contains(LogLevel::Warning, "cannot open"));
}

TEST_F(AnalyticsTest, InstalledLocalServicesShareTheDataFolderFile) {
    LocalServiceOptions options;
    options.analyticsPath = dir_.File("shared.jsonl");
    Services& services = Services::Get();
    // Must come before the calls below, since it installs the services that they start and send
    // to.
    services.InstallLocal(options);
    services.attribution().Start(AttributionConfig{kToken});
    services.progression().Initialize();
    AttributionEvent click("ad_reward_click");
    click.AddPartnerParameter("sdkName", "localsdk");
    // Parameter keys are written exactly as the caller gives them. The placement key in the
    // progression line comes from that service's own format instead.
    click.AddPartnerParameter("placment", "chest_reward_x2");
    services.attribution().TrackEvent(click);
    services.progression().AddAdEvent(AdAction::Clicked, AdType::RewardedVideo, "localsdk",
                                      "chest_reward_x2");
    services.logger().LogEvent("ad_reward_click",
                               {{"sdkName", "localsdk"}, {"placment", "chest_reward_x2"}});
    EXPECT_EQ(
        testing::ScratchDir::Read(options.analyticsPath),
        R"({"service":"attribution","event":"ad_reward_click","partner":{"sdkName":"localsdk","placment":"chest_reward_x2"}})"
        "\n"
        R"({"service":"progression","type":"ad","action":"clicked","adType":"rewarded_video","sdk":"localsdk","placement":"chest_reward_x2"})"
        "\n"
        R"({"service":"logger","event":"ad_reward_click","params":{"sdkName":"localsdk","placment":"chest_reward_x2"}})"
        "\n");
    // One line from each service, counted by one log, shows that they share it.
    EXPECT_EQ(services.analyticsLog().count(), 3u);
}

}  // namespace
}  // namespace engine
