#include "platform/services/build_settings.h"

#include <fmt/format.h>

#include "platform/json/json_file.h"
#include "platform/json/json_reader.h"

namespace engine {
namespace {

// No message below quotes a value: the secrets are described by length and kinds of
// characters only, and the other settings follow the same rule so none can slip through.

bool IsKeyCharacter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
bool IsLowerHex(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}
bool IsLowerAlnum(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z');
}

// Reads a required string; true when there is one to check further (a missing value or one of
// another type is already reported).
bool ReadString(const JsonReader& reader, std::string* out) {
    *out = reader.String();
    return reader.node() != nullptr && reader.node()->is_string();
}

std::string Characters(size_t count) {
    return fmt::format("{} {}", count, count == 1 ? "character" : "characters");
}

// Reads a secret of a fixed length over one set of characters. Lengths count UTF-8 code
// points, so a stray accented letter counts as one character of another kind.
std::string ReadSecret(const JsonReader& reader, size_t length, bool (*allowed)(unsigned char),
                       const char* kinds) {
    std::string value;
    if (!ReadString(reader, &value)) return value;
    size_t count = 0;
    size_t others = 0;
    for (unsigned char c : value) {
        if ((c & 0xC0) == 0x80) continue;  // continuation byte of the same code point
        ++count;
        if (!allowed(c)) ++others;
    }
    if (count == length && others == 0) return value;
    std::string found;
    if (count != length) {
        found = Characters(count);
        if (others > 0) found += fmt::format(", {} of another kind", others);
    } else {
        found = Characters(others) + " of another kind";
    }
    reader.Error(fmt::format("expected {} {}, found {}", length, kinds, found));
    return value;
}

// com.company.game: at least two non-empty parts of letters, digits and underscores.
std::string ReadPackageId(const JsonReader& reader) {
    std::string value;
    if (!ReadString(reader, &value)) return value;
    size_t parts = 1;
    bool emptyPart = value.empty() || value.front() == '.' || value.back() == '.';
    bool otherCharacter = false;
    for (size_t i = 0; i < value.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(value[i]);
        if (c == '.') {
            ++parts;
            if (i + 1 < value.size() && value[i + 1] == '.') emptyPart = true;
        } else if (!IsKeyCharacter(c)) {
            otherCharacter = true;
        }
    }
    const char* problem = nullptr;
    if (value.empty()) {
        problem = "an empty string";
    } else if (otherCharacter) {
        problem = "a character of another kind";
    } else if (emptyPart) {
        problem = "an empty part";
    } else if (parts < 2) {
        problem = "a single part";
    }
    if (problem) {
        reader.Error(fmt::format(
            "expected a reverse-domain id like com.company.game (parts of letters, digits and "
            "underscores joined by dots), found {}",
            problem));
    }
    return value;
}

}  // namespace

std::optional<BuildSettings> ReadBuildSettings(const nlohmann::json& document,
                                               const std::string& file, JsonErrors& errors) {
    // A collector of this read alone, so the outcome does not depend on what errors holds.
    JsonErrors found;
    const JsonReader root(document, file, found);
    BuildSettings s;
    if (root.Object()) {
        s.mediationSdkKey = ReadSecret(root.Field("mediation_sdk_key"), 86, IsKeyCharacter,
                                       "letters, digits or underscores");
        const JsonReader sdkName = root.Field("mediation_sdk_name");
        if (ReadString(sdkName, &s.mediationSdkName) && s.mediationSdkName.empty()) {
            sdkName.Error("expected a non-empty string, found an empty one");
        }
        s.interstitialAdUnitId = ReadSecret(root.Field("interstitial_ad_unit_id"), 16, IsLowerHex,
                                            "lower-case hexadecimal digits");
        s.rewardedAdUnitId = ReadSecret(root.Field("rewarded_ad_unit_id"), 16, IsLowerHex,
                                        "lower-case hexadecimal digits");
        s.bannerAdUnitId = ReadSecret(root.Field("banner_ad_unit_id"), 16, IsLowerHex,
                                      "lower-case hexadecimal digits");
        const JsonReader pause = root.Field("interstitial_pause_seconds");
        s.interstitialPauseSeconds = pause.Float();
        if (s.interstitialPauseSeconds < 0) pause.Error("expected a number of at least 0");
        s.attributionAppToken = ReadSecret(root.Field("attribution_app_token"), 12, IsLowerAlnum,
                                           "lower-case letters or digits");
        const JsonReader environment = root.Field("attribution_environment");
        std::string environmentName;
        if (ReadString(environment, &environmentName)) {
            if (environmentName == "production") {
                s.attributionEnvironment = AttributionEnvironment::Production;
            } else if (environmentName != "sandbox") {
                environment.Error("expected \"sandbox\" or \"production\"");
            }
        }
        s.storePackageId = ReadPackageId(root.Field("store_package_id"));
        s.testMode = root.Field("test_mode").Bool();
        root.RejectUnknownKeys(
            {"mediation_sdk_key", "mediation_sdk_name", "interstitial_ad_unit_id",
             "rewarded_ad_unit_id", "banner_ad_unit_id", "interstitial_pause_seconds",
             "attribution_app_token", "attribution_environment", "store_package_id", "test_mode"});
    }
    for (const JsonError& e : found.list()) {
        errors.Add(e.file, e.path, e.message);
    }
    if (!found.empty()) return std::nullopt;
    return s;
}

std::optional<BuildSettings> LoadBuildSettings(const std::string& path, JsonErrors& errors) {
    const std::optional<nlohmann::json> document = LoadJsonFile(path, errors);
    if (!document) return std::nullopt;
    return ReadBuildSettings(*document, path, errors);
}

}  // namespace engine
