// Opens nothing: logs "Open URL: <url>" and remembers the address (tests and scripts read
// it). An empty address, or one with control characters (which could forge log lines), is
// refused with a warning.
#pragma once

#include <string>
#include <vector>

#include "platform/services/url_opener.h"

namespace engine {

class HeadlessUrlOpener final : public UrlOpener {
  public:
    bool OpenURL(const std::string& url) override;
    const std::vector<std::string>& opened() const { return opened_; }

  private:
    std::vector<std::string> opened_;
};

}  // namespace engine
