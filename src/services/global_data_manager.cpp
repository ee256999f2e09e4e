/*
 * Gives the game its remote settings. A fetch runs asynchronously and ends in FetchComplete, which
 * activates the values if the service reports success and otherwise only logs why not. The
 * interstitial interval is read straight from the service, with no copy kept here.
 */
#include "services/global_data_manager.h"

#include <fmt/format.h>

#include "platform/services/services.h"

// Keeps the low 32 bits of the 64-bit setting instead of clamping it: 4294967311, which is 2^32 +
// 15, comes back as 15. Values within the int32_t range are unchanged.
int32_t GlobalDataManager::TimeInterstitialScreenView() const {
    const int64_t value =
        engine::Services::Get().remoteConfig().GetValue("TimeInterstitialScreenView").AsLong();
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

void GlobalDataManager::FeatchDataFromeRemote() {
    FetchDataAsync();
}

void GlobalDataManager::FetchDataAsync() {
    engine::Log::Info("Fetching data...");
    // The completion may come after this object is gone (it never is: a service singleton).
    engine::Ref<GlobalDataManager> self(this);
    engine::Services::Get().remoteConfig().FetchAsync(0, [self](engine::FetchResult result) {
        if (self) self->FetchComplete(result);
    });
}

void GlobalDataManager::FetchComplete(engine::FetchResult fetchTask) {
    // This switch only logs. Whether values are activated depends on the service's own
    // lastFetchStatus below, so a new result case here would not change what the game reads.
    switch (fetchTask) {
        case engine::FetchResult::Cancelled:
            engine::Log::Info("Fetch canceled.");
            break;
        case engine::FetchResult::Failed:
            engine::Log::Info("Fetch encountered an error.");
            break;
        case engine::FetchResult::Completed:
            engine::Log::Info("Fetch completed successfully!");
            break;
    }
    auto& remote = engine::Services::Get().remoteConfig();
    const engine::RemoteConfigInfo info = remote.info();
    switch (info.lastFetchStatus) {
        case engine::LastFetchStatus::Success: {
            engine::Ref<GlobalDataManager> self(this);
            // The interval is logged inside the completion, after activation has finished; read
            // before it, the log could still show the old value. The bool result is not looked at.
            remote.ActivateAsync([self](bool) {
                if (!self) return;
                const auto fetched = engine::Services::Get().remoteConfig().info().fetchTime;
                engine::Log::Info(fmt::format("Remote data loaded and ready (last fetch time {}).",
                                              fetched.ToString()));
                engine::Log::Info(fmt::format("Interstitial idle interval: {} seconds",
                                              self->TimeInterstitialScreenView()));
            });
            break;
        }
        case engine::LastFetchStatus::Failure:
            // A failure for a reason other than these two passes without a log line.
            if (info.lastFetchFailureReason == engine::FetchFailureReason::Throttled) {
                engine::Log::Info("Fetch throttled until " + info.throttledEndTime.ToString());
            } else if (info.lastFetchFailureReason == engine::FetchFailureReason::Error) {
                engine::Log::Info("Fetch failed for unknown reason");
            }
            break;
        case engine::LastFetchStatus::Pending:
            engine::Log::Info("Latest Fetch call still pending.");
            break;
        default:
            break;
    }
}
