// Values fixed per build: the keys and ids the services are bound with, the store identity and
// the test switch. They come from a JSON file (config/build_settings.json) that is checked at
// start, so a wrong key is a clear error instead of a service that silently never works:
//
//   {
//     "mediation_sdk_key": "<86 letters, digits or underscores>",
//     "mediation_sdk_name": "<vendor name sent with ad events>",
//     "interstitial_ad_unit_id": "<16 lower-case hexadecimal digits>",
//     "rewarded_ad_unit_id": "<16 lower-case hexadecimal digits>",
//     "banner_ad_unit_id": "<16 lower-case hexadecimal digits>",
//     "interstitial_pause_seconds": 30,
//     "attribution_app_token": "<12 lower-case letters or digits>",
//     "attribution_environment": "sandbox" | "production",
//     "store_package_id": "com.company.game",
//     "test_mode": false
//   }
//
// Every key is required and no other key is allowed. The SDK key, the ad unit ids and the app
// token are secrets: messages describe only their length and kinds of characters, never their
// text. Do not log them either, nor print this struct.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/json/json_errors.h"
#include "platform/services/attribution_service.h"

namespace engine {

struct BuildSettings {
    std::string mediationSdkKey;
    // The ad mediation vendor's name, sent as "sdkName" with ad events.
    std::string mediationSdkName;
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    std::string bannerAdUnitId;
    // No interstitial within this many seconds after an interstitial or a rewarded reward.
    float interstitialPauseSeconds = 0;
    std::string attributionAppToken;
    AttributionEnvironment attributionEnvironment = AttributionEnvironment::Sandbox;
    // The app's identifier in the store, for its store page address.
    std::string storePackageId;
    // No interstitials or banner; rewarded ads succeed without showing an ad.
    bool testMode = false;
};

// The settings file's place relative to the game's root folder.
inline constexpr const char* kBuildSettingsPath = "config/build_settings.json";

// Reads and checks the file. Nothing when anything is wrong; every problem is in errors.
std::optional<BuildSettings> LoadBuildSettings(const std::string& path, JsonErrors& errors);

// The same for a parsed document; file names it in the messages.
std::optional<BuildSettings> ReadBuildSettings(const nlohmann::json& document,
                                               const std::string& file, JsonErrors& errors);

}  // namespace engine
