// EventManager: the game's progress and rewarded-ad events, sent at once to the attribution
// service, the progression analytics and the event logger, in that order. The event and
// parameter names are the dashboards' vocabulary, misspellings included.
#pragma once

#include <cstdint>
#include <string>

class EventManager {
  public:
    static void SendEventGameStart();
    static void SendEventLevelStart(int32_t level, int32_t attemptNun);
    static void SendEventLevelReStart(int32_t level, int32_t attemptNun);
    static void SendEventLevelCompleted(int32_t level, int32_t attemptNun);
    static void SendEventLevelFail(int32_t level, int32_t attemptNun);
    static void SendEventAdShow(const std::string& placment);
    static void SendEventAdShowFailed(const std::string& placment);
    static void SendEventAdReceived(const std::string& placment);
    static void SendEventAdClick(const std::string& placment);
    static void SendEventScreenView(const std::string& screenName);
};
