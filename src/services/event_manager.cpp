/*
 * Turns game moments into analytics calls and keeps no state of its own. Level and rewarded-ad
 * events go through two helpers that send one event to all three services, so their names and
 * parameters stay the same everywhere. The game start skips the progression analytics, and screen
 * views go to the event logger alone.
 */
#include "services/event_manager.h"

#include "core/game_config.h"
#include "platform/services/services.h"

namespace {

using engine::AdAction;
using engine::ProgressionStatus;

// The attribution service gets both numbers as text, the logger gets them as 64-bit integers, and
// the progression analytics gets the status and the level but not the attempt: level 7, attempt 2
// arrives there as just "7".
void SendLevelEvent(const char* name, ProgressionStatus status, int32_t level, int32_t attemptNun) {
    auto& services = engine::Services::Get();
    const std::string levelText = std::to_string(level);
    engine::AttributionEvent event(name);
    event.AddPartnerParameter("level", levelText);
    event.AddPartnerParameter("attemptNun", std::to_string(attemptNun));
    services.attribution().TrackEvent(event);
    services.progression().AddProgressionEvent(status, levelText);
    services.logger().LogEvent(name,
                               {{"level", int64_t{level}}, {"attemptNun", int64_t{attemptNun}}});
}

// Serves rewarded ads only: the ad type passed to the progression analytics is fixed, so an
// interstitial sent through here would be counted as a rewarded video.
void SendAdEvent(const char* name, AdAction action, const std::string& placment) {
    auto& services = engine::Services::Get();
    const std::string& sdkName = GameConfig::settings().mediationSdkName;
    engine::AttributionEvent event(name);
    event.AddPartnerParameter("sdkName", sdkName);
    event.AddPartnerParameter("placment", placment);
    services.attribution().TrackEvent(event);
    services.progression().AddAdEvent(action, engine::AdType::RewardedVideo, sdkName, placment);
    services.logger().LogEvent(name, {{"sdkName", sdkName}, {"placment", placment}});
}

}  // namespace

void EventManager::SendEventGameStart() {
    auto& services = engine::Services::Get();
    services.attribution().TrackEvent(engine::AttributionEvent("game_start"));
    services.logger().LogEvent("game_start");
}

void EventManager::SendEventLevelStart(int32_t level, int32_t attemptNun) {
    SendLevelEvent("level_start", ProgressionStatus::Start, level, attemptNun);
}
// The progression analytics receives no event name, so there a restart is just a level with status
// Undefined; the other two services know it by its name.
void EventManager::SendEventLevelReStart(int32_t level, int32_t attemptNun) {
    SendLevelEvent("level_restart", ProgressionStatus::Undefined, level, attemptNun);
}
void EventManager::SendEventLevelCompleted(int32_t level, int32_t attemptNun) {
    SendLevelEvent("level_completed", ProgressionStatus::Complete, level, attemptNun);
}
void EventManager::SendEventLevelFail(int32_t level, int32_t attemptNun) {
    SendLevelEvent("level_fail", ProgressionStatus::Fail, level, attemptNun);
}
void EventManager::SendEventAdShow(const std::string& placment) {
    SendAdEvent("ad_reward_show", AdAction::Show, placment);
}
void EventManager::SendEventAdShowFailed(const std::string& placment) {
    SendAdEvent("ad_reward_show_fail", AdAction::FailedShow, placment);
}
void EventManager::SendEventAdReceived(const std::string& placment) {
    SendAdEvent("ad_reward_received", AdAction::RewardReceived, placment);
}
void EventManager::SendEventAdClick(const std::string& placment) {
    SendAdEvent("ad_reward_click", AdAction::Clicked, placment);
}
void EventManager::SendEventScreenView(const std::string& screenName) {
    engine::Services::Get().logger().LogEvent(
        engine::EventLogger::kEventScreenView,
        {{engine::EventLogger::kParameterScreenName, screenName}});
}
