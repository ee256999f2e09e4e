#include "core/game_config.h"

#include <cstdlib>
#include <optional>

#include "platform/runtime/log.h"

namespace {
std::optional<engine::BuildSettings>& Slot() {
    static std::optional<engine::BuildSettings> settings;
    return settings;
}
}  // namespace

const engine::BuildSettings& GameConfig::settings() {
    auto& slot = Slot();
    if (!slot) {
        engine::JsonErrors errors;
        slot = engine::LoadBuildSettings(defaultSettingsPath(), errors);
        if (!slot) {
            // The app checks the file before anything runs, so this only happens in a broken
            // checkout; test mode keeps every ad path harmless.
            engine::Log::Error(errors.Joined());
            slot = engine::BuildSettings{};
            slot->testMode = true;
        }
    }
    return *slot;
}

void GameConfig::SetSettings(const engine::BuildSettings& settings) {
    Slot() = settings;
}

std::string GameConfig::rootDir() {
    if (const char* root = std::getenv("ZF_ROOT"); root && *root) return root;
    return ZF_SOURCE_DIR;
}
