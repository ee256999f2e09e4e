/*
 * Checks an address, then logs and records it in call order.
 */
#include "platform/services/headless_url_opener.h"

#include <algorithm>

#include "platform/runtime/log.h"

namespace engine {

bool HeadlessUrlOpener::OpenURL(const std::string& url) {
    const bool control = std::any_of(url.begin(), url.end(), [](char c) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass for control
        // characters.
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f;
    });
    if (url.empty() || control) {
        Log::Warning("Open URL refused: empty or holds control characters");
        return false;
    }
    Log::Info("Open URL: " + url);
    opened_.push_back(url);
    return true;
}

}  // namespace engine
