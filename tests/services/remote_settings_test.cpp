/*
 * Checks the validation of a remote settings file: text is parsed, handed to the check, and the
 * errors and warnings it returns are compared in full. A bad value is an error, while an unknown
 * name is only a warning.
 */
#include "services/remote_settings.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

RemoteSettings::Findings CheckText(const std::string& json) {
    engine::RemoteConfigFile file;
    std::string why;
    // The text must parse, so that any finding comes from the check and not from broken JSON.
    EXPECT_TRUE(engine::RemoteConfigFile::Parse(json, &file, &why)) << why;
    return RemoteSettings::Check(file);
}

TEST(RemoteSettingsCheck, TheIntervalMustBeAWholeNumberOfSecondsInItsRange) {
    struct Case {
        const char* json;
        const char* error;  // "" when accepted
    };
    const char* expected =
        "\"TimeInterstitialScreenView\" must be a whole number of seconds "
        "from 1 to 86400, not ";
    // Both ends of the range are accepted, and 0 and 86401 lie just outside it. The key _latency
    // brings no warning although it is not a game setting.
    const Case cases[] = {
        {R"({"TimeInterstitialScreenView": 30, "_latency": 1})", ""},
        {R"({"TimeInterstitialScreenView": 1})", ""},
        {R"({"TimeInterstitialScreenView": 86400})", ""},
        {R"({"TimeInterstitialScreenView": -5})", "-5"},
        {R"({"TimeInterstitialScreenView": 0})", "0"},
        {R"({"TimeInterstitialScreenView": 86401})", "86401"},
        {R"({"TimeInterstitialScreenView": 2.5})", "2.5"},
        {R"({"TimeInterstitialScreenView": "30"})", "the text \"30\""},
        {R"({"TimeInterstitialScreenView": true})", "true"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const RemoteSettings::Findings f = CheckText(c.json);
        if (*c.error) {
            // The message ends with the rejected value, so 86401 gives "from 1 to 86400, not
            // 86401".
            EXPECT_THAT(f.errors, ElementsAre(std::string(expected) + c.error));
        } else {
            EXPECT_THAT(f.errors, IsEmpty());
        }
        EXPECT_THAT(f.warnings, IsEmpty());
    }
}

TEST(RemoteSettingsCheck, AnUnknownKeyIsAWarningNotAnError) {
    const RemoteSettings::Findings f = CheckText(R"({"TimeInterstitalScreenView": 30})");
    EXPECT_THAT(f.errors, IsEmpty());
    EXPECT_THAT(f.warnings, ElementsAre("\"TimeInterstitalScreenView\" is not a setting the game "
                                        "reads; it is ignored"));
}

}  // namespace
