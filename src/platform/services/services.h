// The outside services of this run, one of each kind, reachable from game code through
// Services::Get() (a system of the current runtime, destroyed with it after every object).
//
//   auto& ads = engine::Services::Get().ads();
//   ads.SetListener(engine::AdFormat::Rewarded, {...});
//   ads.Initialize(sdkKey, [this] { ... });
//
// The app installs the implementations before the first scene is built: InstallLocal() for
// the desktop, or real SDK bindings through the setters. A kind nobody installed gets its
// local implementation with default options on first use (analytics lines then stay in
// memory). Replacing a service drops its pending events; references to the old one dangle,
// so replace only before the game starts.
//
// Once per frame, before any component's Start and Update, the ad mediation and the remote
// configuration get their Tick with the frame's real delta: their events are delivered then.
#pragma once

#include <memory>
#include <string>

#include "platform/runtime/runtime.h"
#include "platform/services/ad_mediation.h"
#include "platform/services/ad_options.h"
#include "platform/services/analytics_log.h"
#include "platform/services/attribution_service.h"
#include "platform/services/event_logger.h"
#include "platform/services/local_remote_config.h"
#include "platform/services/progression_analytics.h"
#include "platform/services/remote_config.h"
#include "platform/services/url_opener.h"

namespace engine {

class LocalAdNetwork;
class HeadlessUrlOpener;

struct LocalServiceOptions {
    AdOptions ads;              // --ads
    std::string analyticsPath;  // analytics.jsonl in the data folder; empty: in memory
    bool analyticsTimestamps = false;
    RemoteConfigOptions remoteConfig;  // path: --remote-config
};

class Services final : public RuntimeSystem {
  public:
    // The services of the current runtime.
    static Services& Get();

    // Replaces every service with a local implementation configured from `options`.
    void InstallLocal(const LocalServiceOptions& options);

    AdMediation& ads();
    AttributionService& attribution();
    ProgressionAnalytics& progression();
    EventLogger& logger();
    RemoteConfig& remoteConfig();
    UrlOpener& urlOpener();

    void SetAds(std::unique_ptr<AdMediation> ads) { ads_ = std::move(ads); }
    void SetAttribution(std::unique_ptr<AttributionService> s) { attribution_ = std::move(s); }
    void SetProgression(std::unique_ptr<ProgressionAnalytics> s) { progression_ = std::move(s); }
    void SetLogger(std::unique_ptr<EventLogger> s) { logger_ = std::move(s); }
    void SetRemoteConfig(std::unique_ptr<RemoteConfig> s) { remoteConfig_ = std::move(s); }
    void SetUrlOpener(std::unique_ptr<UrlOpener> s) { urlOpener_ = std::move(s); }

    // The local implementations' extras (the ad card, opened addresses, analytics lines);
    // null when another implementation is installed.
    LocalAdNetwork* localAds();
    HeadlessUrlOpener* headlessUrlOpener();
    // The log the local analytics services write to (made on first use).
    AnalyticsLog& analyticsLog();

    void OnInput() override;
    // A full-screen ad of the local network holds the game while it shows, as a phone hands
    // the screen (and the app's frames) to the ad.
    bool HoldsGame() const override;
    void OnHeldFrame() override { OnInput(); }
    int order() const override { return -100; }  // service events come first in the frame

  private:
    std::shared_ptr<AnalyticsLog> analyticsLog_;
    std::unique_ptr<AdMediation> ads_;
    std::unique_ptr<AttributionService> attribution_;
    std::unique_ptr<ProgressionAnalytics> progression_;
    std::unique_ptr<EventLogger> logger_;
    std::unique_ptr<RemoteConfig> remoteConfig_;
    std::unique_ptr<UrlOpener> urlOpener_;
};

}  // namespace engine
