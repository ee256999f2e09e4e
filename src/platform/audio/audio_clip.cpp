/*
 * Builds clip descriptions and turns them into mono sample buffers. The factories only store
 * parameters; RenderSamples sizes the buffer from the length, fills it according to the kind, and
 * applies envelope and volume. Oscillator and noise state lives in locals, so rendering an
 * unchanged clip twice at one rate gives the same samples.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// One period of the waveform at phase 0..1.
float Wave(Waveform w, double phase) {
    switch (w) {
        case Waveform::Sine:
            return static_cast<float>(std::sin(kTwoPi * phase));
        case Waveform::Square:
            return phase < 0.5 ? 1.0f : -1.0f;
        case Waveform::Triangle:
            // Rises from -1 at phase 0 to 1 at 0.5, then falls back; phases 0.25 and 0.75 both
            // give 0.
            return static_cast<float>(phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase);
        case Waveform::Sawtooth:
            return static_cast<float>(2 * phase - 1);
    }
    return 0;
}

// An oscillator that keeps its phase as its frequency changes (chirps, notes).
struct Oscillator {
    double phase = 0;
    float Next(Waveform w, double frequency, double sampleRate) {
        const float v = Wave(w, phase);
        // The step is the share of a period one sample covers: 441 Hz at 44100 samples per second
        // adds 0.01.
        phase += frequency / sampleRate;
        // Keeps the phase in the range Wave expects: 1.003 becomes 0.003.
        phase -= std::floor(phase);
        return v;
    }
};

}  // namespace

float AudioEnvelope::Evaluate(float time, float length) const {
    if (time < 0 || time >= length) return 0;
    float level = sustain;
    // A zero attack or decay skips its branch, which also avoids dividing by zero.
    if (attack > 0 && time < attack) {
        level = time / attack;
    } else if (decay > 0 && time < attack + decay) {
        // With attack 0.1, decay 0.2 and sustain 0.5, time 0.2 gives 1 - 0.5 * 0.1 / 0.2 = 0.75.
        level = 1 + (sustain - 1) * (time - attack) / decay;
    }
    const float untilEnd = length - time;
    // Release multiplies whatever level was reached, so it can overlap the attack. With the
    // default envelope, a 0.01 s sound at 0.005 s has full attack but only 0.005 / 0.02 = 0.25
    // loudness.
    if (release > 0 && untilEnd < release) level *= untilEnd / release;
    return std::clamp(level, 0.0f, 1.0f);
}

std::shared_ptr<AudioClip> AudioClip::Tone(std::string name, float frequency, float length,
                                           Waveform waveform) {
    auto clip = std::make_shared<AudioClip>(std::move(name), AudioClipKind::Tone);
    clip->SetFrequencies({frequency});
    clip->SetLength(length);
    clip->SetWaveform(waveform);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Noise(std::string name, float length, float lowPass) {
    auto clip = std::make_shared<AudioClip>(std::move(name), AudioClipKind::Noise);
    // For noise the single frequency is the filter's cut-off, not a pitch.
    clip->SetFrequencies({lowPass});
    clip->SetLength(length);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Chirp(std::string name, float fromFrequency,
                                            float toFrequency, float length, Waveform waveform) {
    auto clip = std::make_shared<AudioClip>(std::move(name), AudioClipKind::Chirp);
    clip->SetFrequencies({fromFrequency, toFrequency});
    clip->SetLength(length);
    clip->SetWaveform(waveform);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Chord(std::string name, std::vector<float> frequencies,
                                            float length, Waveform waveform) {
    auto clip = std::make_shared<AudioClip>(std::move(name), AudioClipKind::Chord);
    clip->SetFrequencies(std::move(frequencies));
    clip->SetLength(length);
    clip->SetWaveform(waveform);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Melody(std::string name, std::vector<AudioNote> notes,
                                             Waveform waveform) {
    auto clip = std::make_shared<AudioClip>(std::move(name), AudioClipKind::Melody);
    // This also sets the length from the durations, so no SetLength call follows.
    clip->SetNotes(std::move(notes));
    clip->SetWaveform(waveform);
    return clip;
}

void AudioClip::SetNotes(std::vector<AudioNote> notes) {
    notes_ = std::move(notes);
    float total = 0;
    // Negative durations count as 0 here and in the melody rendering, which keeps the two in step.
    for (const AudioNote& n : notes_)
        total += std::max(0.0f, n.duration);
    length_ = total;
}

int32_t AudioClip::SampleCount(int32_t sampleRate) const {
    if (sampleRate <= 0) return 0;
    // Half a second at 44100 gives 22050 samples.
    return static_cast<int32_t>(std::lround(static_cast<double>(length_) * sampleRate));
}

std::vector<float> AudioClip::RenderSamples(int32_t sampleRate) const {
    std::vector<float> out;
    RenderSamples(sampleRate, out);
    return out;
}

void AudioClip::RenderSamples(int32_t sampleRate, std::vector<float>& out) const {
    const int32_t count = SampleCount(sampleRate);
    // Replaces any old contents, so a caller can reuse one buffer; samples not written below stay
    // silent.
    out.assign(static_cast<size_t>(count), 0.0f);
    if (count == 0) return;
    const double rate = sampleRate;
    const auto freq = [&](size_t i) { return i < frequencies_.size() ? frequencies_[i] : 0.0f; };

    switch (kind_) {
        case AudioClipKind::Tone: {
            Oscillator osc;
            for (int32_t i = 0; i < count; ++i)
                out[static_cast<size_t>(i)] = osc.Next(waveform_, freq(0), rate);
            break;
        }
        case AudioClipKind::Chirp: {
            Oscillator osc;
            for (int32_t i = 0; i < count; ++i) {
                // Runs from 0 to just under 1: a sweep from 200 to 400 Hz is at 300 Hz halfway
                // through.
                const double t = static_cast<double>(i) / count;
                out[static_cast<size_t>(i)] =
                    osc.Next(waveform_, freq(0) + (freq(1) - freq(0)) * t, rate);
            }
            break;
        }
        case AudioClipKind::Chord: {
            // No frequencies means silence, and the share below would divide by zero.
            if (frequencies_.empty()) break;
            std::vector<Oscillator> oscs(frequencies_.size());
            // Equal shares keep the sum within -1..1: three voices at their peak add up to 1, not
            // 3.
            const float share = 1.0f / static_cast<float>(frequencies_.size());
            for (int32_t i = 0; i < count; ++i) {
                float sum = 0;
                for (size_t k = 0; k < oscs.size(); ++k)
                    sum += oscs[k].Next(waveform_, frequencies_[k], rate);
                out[static_cast<size_t>(i)] = sum * share;
            }
            break;
        }
        case AudioClipKind::Noise: {
            // xorshift32 from the seed: the same noise on every machine.
            uint32_t x = seed_ != 0 ? seed_ : 1;
            const float cutoff = freq(0);
            // The weight of each new sample in the low-pass. A 1000 Hz cut-off at 44100 gives
            // about 0.13; without a cut-off it is 1 and the noise passes unchanged.
            const float alpha =
                cutoff > 0 ? static_cast<float>(1 - std::exp(-kTwoPi * cutoff / rate)) : 1.0f;
            float y = 0;
            for (int32_t i = 0; i < count; ++i) {
                // A state of 0 would stay 0 through these shifts, which is why a zero seed is
                // replaced by 1.
                x ^= x << 13;
                x ^= x >> 17;
                x ^= x << 5;
                // Maps the 32-bit value to about -1..1; 2147483648 lands on 0.
                const float white = static_cast<float>(x) / 2147483648.0f - 1.0f;
                y += alpha * (white - y);
                out[static_cast<size_t>(i)] = y;
            }
            break;
        }
        case AudioClipKind::Melody: {
            // One oscillator serves all notes, so the phase carries over from note to note; rests
            // do not advance it.
            Oscillator osc;
            size_t i = 0;
            for (const AudioNote& note : notes_) {
                const float duration = std::max(0.0f, note.duration);
                // Notes are rounded one by one, so their sum can pass the total: two notes of 1.5
                // samples round to 2 each, but the buffer holds 3. The limit cuts the last one
                // short.
                const size_t end =
                    std::min(out.size(), i + static_cast<size_t>(std::lround(duration * rate)));
                for (size_t k = i; k < end; ++k) {
                    const float t = static_cast<float>(static_cast<double>(k - i) / rate);
                    const float v =
                        note.frequency > 0 ? osc.Next(waveform_, note.frequency, rate) : 0.0f;
                    // Time restarts at each note, so every note gets its own attack and release.
                    out[k] = v * envelope_.Evaluate(t, duration) * volume_;
                }
                i = end;
            }
            return;  // each note had its own envelope
        }
    }
    // The other kinds share one envelope over the whole clip, applied after the waveform is
    // complete.
    for (int32_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(static_cast<double>(i) / rate);
        out[static_cast<size_t>(i)] *= envelope_.Evaluate(t, length_) * volume_;
    }
}

}  // namespace engine
