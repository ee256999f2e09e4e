#include "frontend/sdl/audio_device.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/runtime/log.h"

namespace frontend {
namespace {

// Whether this machine has anything to play sound on: a sound server's socket or a sound card.
// Without one SDL's ALSA backend fills the console with the sound library's errors before it
// gives up, so the game goes silent at once instead. SDL_AUDIODRIVER, when set, always wins.
bool SoundOutputPlausible() {
    namespace fs = std::filesystem;
    if (std::getenv("SDL_AUDIODRIVER") || std::getenv("PULSE_SERVER")) return true;
    std::error_code ec;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        const fs::path dir(runtime);
        if (fs::exists(dir / "pulse" / "native", ec) || fs::exists(dir / "pipewire-0", ec))
            return true;
    }
    return fs::exists("/dev/snd", ec) && !fs::is_empty("/dev/snd", ec);
}

}  // namespace

AudioDevice::~AudioDevice() {
    Close();
}

bool AudioDevice::Open() {
    Close();
    if (!SoundOutputPlausible()) {
        engine::Log::Info("audio: none (no sound server or sound card)");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::Log::Info(std::string("audio: none (") + SDL_GetError() + ")");
        return false;
    }
    subsystem_ = true;
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;  // about 11 ms
    want.callback = &AudioDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!device_) {
        engine::Log::Info(std::string("audio: no device (") + SDL_GetError() + ")");
        Close();
        return false;
    }
    mixer_ = std::make_unique<AudioMixer>(have.freq);
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioDevice::Close() {
    if (device_) SDL_CloseAudioDevice(device_);
    device_ = 0;
    mixer_.reset();
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
}

void AudioDevice::Update(engine::Runtime& runtime) {
    if (mixer_) mixer_->SetVoices(AudioMixer::VoicesOf(runtime));
}

void AudioDevice::Callback(void* self, Uint8* stream, int bytes) {
    auto* device = static_cast<AudioDevice*>(self);
    device->mixer_->Mix(reinterpret_cast<float*>(stream),
                        bytes / static_cast<int>(2 * sizeof(float)));
}

}  // namespace frontend
