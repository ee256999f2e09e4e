// SdlUrlOpener: the window's address opener. Hands web and store addresses to the system
// through SDL_OpenURL (which starts the desktop's opener directly, no shell in between).
// Anything else (files, scripts, addresses with spaces or control characters) is refused
// with a warning, so game data can never make it run something.
//
//   engine::Services::Get().SetUrlOpener(std::make_unique<frontend::SdlUrlOpener>());
#pragma once

#include <string>

#include "platform/services/url_opener.h"

namespace frontend {

// Whether an address may be handed to the system: http, https, market or itms-apps, with
// something after the scheme and no spaces or control characters.
bool IsOpenableUrl(const std::string& url);

class SdlUrlOpener final : public engine::UrlOpener {
  public:
    bool OpenURL(const std::string& url) override;
};

}  // namespace frontend
