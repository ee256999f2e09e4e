// AudioMixer: mixes the voices of the runtime's playing audio sources into stereo samples.
// The main thread hands over the voices each frame (SetVoices); the audio thread pulls
// samples (Mix). Clips are rendered to samples once, on the main thread, and kept while
// they play. A voice is known by its id: a new id starts at the position the runtime gives;
// a known one plays on from where the mixer is (and is pulled back in line if it drifted
// far); a voice that is gone fades out in a few milliseconds, as does a change of volume,
// so nothing clicks.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace engine {
class AudioClip;
class Runtime;
}  // namespace engine

namespace frontend {

struct MixVoice {
    uint64_t id = 0;
    std::shared_ptr<const engine::AudioClip> clip;
    float position = 0;  // seconds into the clip
    float gain = 1;      // source volume (0 muted) times the voice's scale
    float pitch = 1;
    bool loop = false;
};

class AudioMixer {
  public:
    explicit AudioMixer(int sampleRate);

    int sampleRate() const { return sampleRate_; }
    // Main thread.
    void SetVoices(const std::vector<MixVoice>& voices);
    // The voices of the runtime's playing sources (none without an audio world).
    static std::vector<MixVoice> VoicesOf(engine::Runtime& runtime);
    // Audio thread: `frames` stereo frames, interleaved left and right, replacing `out`.
    void Mix(float* out, int frames);
    // Voices still sounding (fading ones included).
    size_t activeVoices() const;

  private:
    struct Playing {
        uint64_t id = 0;
        std::shared_ptr<const std::vector<float>> samples;
        double cursor = 0;  // samples
        float gain = 0;     // now
        float target = 0;   // wanted
        float pitch = 1;
        bool loop = false;
        bool gone = false;  // fading out, then dropped
    };

    std::shared_ptr<const std::vector<float>> SamplesOf(
        const std::shared_ptr<const engine::AudioClip>& clip);

    int sampleRate_;
    float gainStep_;  // per sample
    mutable std::mutex mutex_;
    std::vector<Playing> playing_;
    std::unordered_map<const engine::AudioClip*,
                       std::pair<std::shared_ptr<const engine::AudioClip>,
                                 std::shared_ptr<const std::vector<float>>>>
        cache_;  // main thread only
};

}  // namespace frontend
