// AudioDevice: an SDL audio output playing an AudioMixer. Open fails quietly (a log line)
// on a machine without sound; the game then runs silent.
#pragma once

#include <SDL2/SDL.h>

#include <memory>

#include "frontend/sdl/audio_mixer.h"

namespace engine {
class Runtime;
}

namespace frontend {

class AudioDevice {
  public:
    AudioDevice() = default;
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool Open();
    void Close();
    bool isOpen() const { return device_ != 0; }
    // Once a frame: what the runtime's sources play now.
    void Update(engine::Runtime& runtime);
    AudioMixer* mixer() { return mixer_.get(); }

  private:
    static void Callback(void* self, Uint8* stream, int bytes);

    SDL_AudioDeviceID device_ = 0;
    bool subsystem_ = false;
    std::unique_ptr<AudioMixer> mixer_;
};

}  // namespace frontend
