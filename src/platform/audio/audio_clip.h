// AudioClip: a named description of a synthesised sound (the game ships no audio files).
// A front end renders a clip's samples once with RenderSamples and mixes them; the same clip
// renders the same samples everywhere.
//
// Kinds:
//   Tone     one frequency, in the clip's waveform
//   Noise    white noise from the clip's seed; a frequency above 0 softens it (one-pole
//            low-pass with that cut-off)
//   Chirp    sweeps from frequencies[0] to frequencies[1] over the clip's length
//   Chord    every frequency at once, at equal loudness
//   Melody   notes one after another (frequency 0 rests); each note has the envelope
// The envelope shapes loudness: attack (0 to peak), decay (peak to sustain level), hold, and
// release (to 0) at the end; `volume` is the peak, 0..1.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class AudioClipKind { Tone, Noise, Chirp, Chord, Melody };
enum class Waveform { Sine, Square, Triangle, Sawtooth };

struct AudioEnvelope {
    float attack = 0.005f;  // seconds
    float decay = 0;
    float sustain = 1;  // level after the decay, 0..1
    float release = 0.02f;
    // Loudness 0..1 at `time` seconds into a sound `length` seconds long.
    float Evaluate(float time, float length) const;
};

struct AudioNote {
    float frequency = 0;  // Hz; 0 rests
    float duration = 0;   // seconds
};

class AudioClip {
  public:
    static std::shared_ptr<AudioClip> Tone(std::string name, float frequency, float length,
                                           Waveform waveform = Waveform::Sine);
    static std::shared_ptr<AudioClip> Noise(std::string name, float length, float lowPass = 0);
    static std::shared_ptr<AudioClip> Chirp(std::string name, float fromFrequency,
                                            float toFrequency, float length,
                                            Waveform waveform = Waveform::Sine);
    static std::shared_ptr<AudioClip> Chord(std::string name, std::vector<float> frequencies,
                                            float length, Waveform waveform = Waveform::Sine);
    static std::shared_ptr<AudioClip> Melody(std::string name, std::vector<AudioNote> notes,
                                             Waveform waveform = Waveform::Square);

    AudioClip(std::string name, AudioClipKind kind) : name_(std::move(name)), kind_(kind) {}

    const std::string& name() const { return name_; }
    AudioClipKind kind() const { return kind_; }
    // Seconds; a melody's is the sum of its notes.
    float length() const { return length_; }
    void SetLength(float seconds) { length_ = seconds < 0 ? 0 : seconds; }
    const std::vector<float>& frequencies() const { return frequencies_; }
    void SetFrequencies(std::vector<float> hz) { frequencies_ = std::move(hz); }
    const std::vector<AudioNote>& notes() const { return notes_; }
    void SetNotes(std::vector<AudioNote> notes);
    Waveform waveform() const { return waveform_; }
    void SetWaveform(Waveform w) { waveform_ = w; }
    float volume() const { return volume_; }
    void SetVolume(float v) { volume_ = v < 0 ? 0 : (v > 1 ? 1 : v); }
    const AudioEnvelope& envelope() const { return envelope_; }
    void SetEnvelope(const AudioEnvelope& e) { envelope_ = e; }
    uint32_t seed() const { return seed_; }
    void SetSeed(uint32_t seed) { seed_ = seed; }

    // Mono samples in -1..1 at the given rate: round(length * sampleRate) of them.
    int32_t SampleCount(int32_t sampleRate) const;
    void RenderSamples(int32_t sampleRate, std::vector<float>& out) const;
    std::vector<float> RenderSamples(int32_t sampleRate) const;

  private:
    std::string name_;
    AudioClipKind kind_;
    float length_ = 0;
    std::vector<float> frequencies_;
    std::vector<AudioNote> notes_;
    Waveform waveform_ = Waveform::Sine;
    float volume_ = 0.8f;
    AudioEnvelope envelope_;
    uint32_t seed_ = 1;
};

}  // namespace engine
