// The remote settings the game reads and what each value must be. A remote settings file
// (--remote-config) is checked against them at start as strictly as content: a value of the
// wrong kind or out of its range is refused naming the key and what is expected; a key the
// game does not read is only a warning, since a server may already send settings for a newer
// build.
#pragma once

#include <string>
#include <vector>

#include "platform/services/local_remote_config.h"

namespace RemoteSettings {

struct Findings {
    std::vector<std::string> errors;    // one line each, naming the key
    std::vector<std::string> warnings;  // unknown keys
};

Findings Check(const engine::RemoteConfigFile& file);

}  // namespace RemoteSettings
