/*
 * Passes web and store addresses to the system and refuses anything else. OpenURL first runs
 * IsOpenableUrl, then logs the address and hands it to SDL; false means it was refused or SDL
 * reported an error.
 */
#include "frontend/sdl/sdl_url_opener.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>

#include "platform/runtime/log.h"

namespace frontend {

bool IsOpenableUrl(const std::string& url) {
    static const char* const kSchemes[] = {"http://", "https://", "market://", "itms-apps://"};
    std::string lower = url;
    // std::tolower is undefined for negative values, hence the unsigned char parameter.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    bool scheme = false;
    for (const char* s : kSchemes) {
        const std::string prefix(s);
        if (lower.size() > prefix.size() && lower.compare(0, prefix.size(), prefix) == 0)
            scheme = true;
    }
    if (!scheme) return false;
    // Bytes from 0x80 up pass, so unescaped UTF-8 is accepted.
    return std::none_of(url.begin(), url.end(),
                        [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
}

bool SdlUrlOpener::OpenURL(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        engine::Log::Warning("Open URL refused: not a web or store address");
        return false;
    }
    engine::Log::Info("Open URL: " + url);
    // SDL_OpenURL returns 0 on success and -1 on error.
    if (SDL_OpenURL(url.c_str()) != 0) {
        engine::Log::Warning(std::string("Open URL failed: ") + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace frontend
