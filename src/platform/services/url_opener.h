// The platform's address opener (a store page, a web page). The window front end binds the
// system's opener; headless runs use HeadlessUrlOpener. Never through a shell. Main thread.
#pragma once

#include <string>

namespace engine {

class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    // False when the address was refused or could not be handed over.
    virtual bool OpenURL(const std::string& url) = 0;
};

}  // namespace engine
