/*
 * Checks that build settings are read from JSON into a typed struct and that each problem is
 * reported with its file, key and reason. Most tests start from one valid document, change it, and
 * pass it to ReadBuildSettings; LoadBuildSettings is the variant that opens a file. Problems
 * gather in a JsonErrors collector, and a failed read returns an empty optional. Messages for bad
 * values must not repeat the value itself.
 */
#include "platform/services/build_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Only a label for the error messages: ReadBuildSettings takes a parsed document and opens no
// file.
constexpr const char* kFile = "config/build_settings.json";

// A valid value for every key, so a test that changes one of them knows where the error comes
// from. The SDK key is 40 + 40 + 6 = 86 characters, the exact length required.
nlohmann::json GoodSettings() {
    return {
        {"mediation_sdk_key", std::string(40, 'A') + std::string(40, '7') + "_b_c_d"},
        {"mediation_sdk_name", "localads"},
        {"interstitial_ad_unit_id", "0123456789abcdef"},
        {"rewarded_ad_unit_id", "fedcba9876543210"},
        {"banner_ad_unit_id", "00ff00ff00ff00ff"},
        {"interstitial_pause_seconds", 12.5},
        {"attribution_app_token", "a1b2c3d4e5f6"},
        {"attribution_environment", "production"},
        {"store_package_id", "com.some_company.game2"},
        {"test_mode", true},
    };
}

TEST(BuildSettingsTest, ShippedFileLoads) {
    JsonErrors errors;
    // The source folder comes from the build, so the test does not depend on the directory it is
    // run from.
    const auto settings =
        LoadBuildSettings(std::string(ZF_SOURCE_DIR) + "/" + kBuildSettingsPath, errors);
    EXPECT_TRUE(settings.has_value());
    EXPECT_TRUE(errors.empty()) << errors.Joined();
}

TEST(BuildSettingsTest, ReadsEveryField) {
    JsonErrors errors;
    const auto s = ReadBuildSettings(GoodSettings(), kFile, errors);
    // Has to stop the test on failure, because the lines below dereference the optional.
    ASSERT_TRUE(s.has_value()) << errors.Joined();
    EXPECT_EQ(s->mediationSdkKey.size(), 86u);
    EXPECT_EQ(s->mediationSdkName, "localads");
    EXPECT_EQ(s->interstitialAdUnitId, "0123456789abcdef");
    EXPECT_EQ(s->rewardedAdUnitId, "fedcba9876543210");
    EXPECT_EQ(s->bannerAdUnitId, "00ff00ff00ff00ff");
    // 12.5 has an exact binary form, so plain equality is enough here.
    EXPECT_EQ(s->interstitialPauseSeconds, 12.5f);
    EXPECT_EQ(s->attributionAppToken, "a1b2c3d4e5f6");
    EXPECT_EQ(s->attributionEnvironment, AttributionEnvironment::Production);
    EXPECT_EQ(s->storePackageId, "com.some_company.game2");
    EXPECT_TRUE(s->testMode);
}

TEST(BuildSettingsTest, BadValuesAreReportedWithoutTheirText) {
    struct Case {
        const char* key;
        nlohmann::json value;
        const char* expected;
    };
    // One character short of the required 86. Adding a single wrong character makes the length
    // right, so only its kind is reported.
    const std::string key85(85, 'K');
    // Length and kind are checked separately, and a message names just what is wrong. The accented
    // letter takes two bytes but counts as one character, so 85 + 1 still passes the length check.
    // The 17-character key fails both: its space, hyphen and dot are the three of another kind.
    const std::vector<Case> cases = {
        {"mediation_sdk_key", key85,
         "expected 86 letters, digits or underscores, found 85 characters"},
        {"mediation_sdk_key", key85 + "-",
         "expected 86 letters, digits or underscores, found 1 character of another kind"},
        {"mediation_sdk_key", key85 + "\xC3\xA9",  // an accented letter counts once
         "expected 86 letters, digits or underscores, found 1 character of another kind"},
        {"mediation_sdk_key", "Kq9 KEY-with.dots",
         "expected 86 letters, digits or underscores, found 17 characters, 3 of another kind"},
        {"mediation_sdk_key", 123456789, "expected a string, found an integer"},
        {"interstitial_ad_unit_id", "0123456789ABCDEF",
         "expected 16 lower-case hexadecimal digits, found 6 characters of another kind"},
        {"rewarded_ad_unit_id", "0123456789abcdeg",
         "expected 16 lower-case hexadecimal digits, found 1 character of another kind"},
        {"banner_ad_unit_id", "0123456789abcde",
         "expected 16 lower-case hexadecimal digits, found 15 characters"},
        {"banner_ad_unit_id", "", "expected 16 lower-case hexadecimal digits, found 0 characters"},
        {"attribution_app_token", "a1b2c3d4e5f6g",
         "expected 12 lower-case letters or digits, found 13 characters"},
        {"attribution_app_token", "A1B2C3D4E5F6",
         "expected 12 lower-case letters or digits, found 6 characters of another kind"},
        {"attribution_environment", "staging", R"(expected "sandbox" or "production")"},
        {"attribution_environment", "Sandbox", R"(expected "sandbox" or "production")"},
        {"store_package_id", "com.company..game",
         "expected a reverse-domain id like com.company.game (parts of letters, digits and "
         "underscores joined by dots), found an empty part"},
        {"store_package_id", ".zoo.game",
         "expected a reverse-domain id like com.company.game (parts of letters, digits and "
         "underscores joined by dots), found an empty part"},
        {"store_package_id", "com.my-company.game",
         "expected a reverse-domain id like com.company.game (parts of letters, digits and "
         "underscores joined by dots), found a character of another kind"},
        {"store_package_id", "zoogame",
         "expected a reverse-domain id like com.company.game (parts of letters, digits and "
         "underscores joined by dots), found a single part"},
        {"test_mode", "true", "expected a boolean, found a string"},
        {"interstitial_pause_seconds", -0.5, "expected a number of at least 0"},
        {"interstitial_pause_seconds", "30", "expected a number, found a string"},
        {"mediation_sdk_name", "", "expected a non-empty string, found an empty one"},
        {"mediation_sdk_name", nullptr, "expected a string, found null"},
    };
    for (const Case& c : cases) {
        // Starts afresh for each case, so exactly one value is wrong and the whole error text can
        // be compared.
        nlohmann::json document = GoodSettings();
        document[c.key] = c.value;
        JsonErrors errors;
        EXPECT_FALSE(ReadBuildSettings(document, kFile, errors).has_value()) << c.expected;
        const std::string text = errors.Joined();
        // Full equality also proves that the one bad value causes no further errors. The key
        // appears as a path from the document root, such as /test_mode.
        EXPECT_EQ(text, std::string(kFile) + ": /" + c.key + ": " + c.expected);
        // The value's own text, for the values that have one.
        const std::string bad = c.value.is_string()   ? c.value.get<std::string>()
                                : c.value.is_number() ? c.value.dump()
                                                      : "";
        // An empty string is found in any text, so the empty and null cases would fail the search
        // below. The search is case-sensitive: \"Sandbox\" passes although the message offers
        // \"sandbox\".
        if (!bad.empty()) {
            EXPECT_EQ(text.find(bad), std::string::npos) << text;
        }
    }
}

TEST(BuildSettingsTest, EveryMissingKeyIsReportedInOnePass) {
    nlohmann::json document = GoodSettings();
    document.erase("mediation_sdk_key");
    document.erase("banner_ad_unit_id");
    document.erase("attribution_environment");
    document.erase("test_mode");
    // A near miss of the erased test_mode. It is reported as an unknown key and does not stand in
    // for the missing one.
    document["test_mod"] = false;
    // Missing keys come first, in an order that is not alphabetical although the JSON object keeps
    // its keys sorted, so the reader sets the order. Unknown keys follow.
    const std::string expected =
        "config/build_settings.json: /mediation_sdk_key: missing, expected a string\n"
        "config/build_settings.json: /banner_ad_unit_id: missing, expected a string\n"
        "config/build_settings.json: /attribution_environment: missing, expected a string\n"
        "config/build_settings.json: /test_mode: missing, expected a boolean\n"
        "config/build_settings.json: /test_mod: unknown key";
    JsonErrors errors;
    EXPECT_FALSE(ReadBuildSettings(document, kFile, errors).has_value());
    EXPECT_EQ(errors.Joined(), expected);
    // The same problems again in the same collector still fail the read.
    EXPECT_FALSE(ReadBuildSettings(document, kFile, errors).has_value());
    // Repeated problems are not listed twice. The second read adds nothing to the collector, so
    // success cannot be judged by whether the list has grown.
    EXPECT_EQ(errors.Joined(), expected);
}

TEST(BuildSettingsTest, FileProblemsAreReported) {
    // One collector serves both calls, and its text keeps the problems in the order they occurred.
    JsonErrors errors;
    EXPECT_FALSE(LoadBuildSettings("no/such/build_settings.json", errors).has_value());
    // The root itself has the wrong type, so the message carries the file name but no key path.
    EXPECT_FALSE(ReadBuildSettings(nlohmann::json::array(), kFile, errors).has_value());
    EXPECT_EQ(errors.Joined(),
              "no/such/build_settings.json: file not found\n"
              "config/build_settings.json: expected an object, found an array");
}

}  // namespace
}  // namespace engine
