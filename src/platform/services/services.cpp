/*
 * Owns one implementation of each outside service and hands out references to it, building a local
 * one on first use when none is set. The three local analytics services share one log through a
 * shared_ptr, so the log has to exist before they do. Each frame passes its unscaled time to the
 * ads and the remote configuration.
 */
#include "platform/services/services.h"

#include "platform/runtime/time.h"
#include "platform/services/headless_url_opener.h"
#include "platform/services/local_ad_network.h"
#include "platform/services/local_attribution.h"
#include "platform/services/local_event_logger.h"
#include "platform/services/local_progression_analytics.h"

namespace engine {

Services& Services::Get() {
    return Runtime::Current().GetSystem<Services>();
}

void Services::InstallLocal(const LocalServiceOptions& options) {
    // Made first because the three analytics services below are each handed this pointer.
    analyticsLog_ = std::make_shared<AnalyticsLog>(options.analyticsPath);
    analyticsLog_->SetTimestamps(options.analyticsTimestamps);
    ads_ = std::make_unique<LocalAdNetwork>(options.ads);
    attribution_ = std::make_unique<LocalAttribution>(analyticsLog_);
    progression_ = std::make_unique<LocalProgressionAnalytics>(analyticsLog_);
    logger_ = std::make_unique<LocalEventLogger>(analyticsLog_);
    remoteConfig_ = std::make_unique<LocalRemoteConfig>(options.remoteConfig);
    urlOpener_ = std::make_unique<HeadlessUrlOpener>();
}

AnalyticsLog& Services::analyticsLog() {
    if (!analyticsLog_) analyticsLog_ = std::make_shared<AnalyticsLog>();
    return *analyticsLog_;
}

AdMediation& Services::ads() {
    if (!ads_) ads_ = std::make_unique<LocalAdNetwork>();
    return *ads_;
}

AttributionService& Services::attribution() {
    if (!attribution_) {
        // Called for its effect: it makes the log if needed, so the pointer passed on the next
        // line is not null.
        analyticsLog();
        attribution_ = std::make_unique<LocalAttribution>(analyticsLog_);
    }
    return *attribution_;
}

ProgressionAnalytics& Services::progression() {
    if (!progression_) {
        analyticsLog();
        progression_ = std::make_unique<LocalProgressionAnalytics>(analyticsLog_);
    }
    return *progression_;
}

EventLogger& Services::logger() {
    if (!logger_) {
        analyticsLog();
        logger_ = std::make_unique<LocalEventLogger>(analyticsLog_);
    }
    return *logger_;
}

RemoteConfig& Services::remoteConfig() {
    if (!remoteConfig_) remoteConfig_ = std::make_unique<LocalRemoteConfig>();
    return *remoteConfig_;
}

UrlOpener& Services::urlOpener() {
    if (!urlOpener_) urlOpener_ = std::make_unique<HeadlessUrlOpener>();
    return *urlOpener_;
}

LocalAdNetwork* Services::localAds() {
    // Going through ads() creates the local network when no ad service is set, so null means that
    // another implementation is installed.
    return dynamic_cast<LocalAdNetwork*>(&ads());
}

HeadlessUrlOpener* Services::headlessUrlOpener() {
    return dynamic_cast<HeadlessUrlOpener*>(&urlOpener());
}

bool Services::HoldsGame() const {
    // Reads ads_ directly, since this const query must not create a service. A dynamic_cast of
    // null gives null, so without an ad service the game is not held.
    const auto* local = dynamic_cast<const LocalAdNetwork*>(ads_.get());
    return local && local->showing();
}

void Services::OnInput() {
    const float dt = Time::unscaledDeltaTime();
    // Services not yet created are skipped, so ticking does not build them.
    if (ads_) ads_->Tick(dt);
    if (remoteConfig_) remoteConfig_->Tick(dt);
}

}  // namespace engine
