// Where the game finds its build settings and content. The app loads the settings at start
// (a bad file ends the run with exit code 2); tests get the shipped file on first use.
#pragma once

#include <string>

#include "platform/services/build_settings.h"

class GameConfig {
  public:
    static const engine::BuildSettings& settings();
    static void SetSettings(const engine::BuildSettings& settings);

    // The folder holding config/ and content/ (the source tree unless ZF_ROOT says otherwise).
    static std::string rootDir();
    static std::string contentDir() { return rootDir() + "/content"; }
    static std::string defaultSettingsPath() {
        return rootDir() + "/" + engine::kBuildSettingsPath;
    }
};
