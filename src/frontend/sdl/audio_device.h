// AudioDevice: an SDL audio device that plays the runtime's audio sources.
#pragma once

namespace frontend {

class AudioDevice {
  public:
    bool Open() { return false; }
};

}  // namespace frontend
