/*
 * Mixes each voice's samples, the same on both channels, with gains that slide instead of jumping.
 * VoicesOf gathers what the runtime plays, SetVoices matches that list by id against playing_ and
 * sets targets, and Mix moves the gains towards them, advances the cursors and drops what has
 * faded out. playing_ is shared by the two threads under mutex_; cache_ is used from SetVoices
 * alone and needs no lock.
 */
#include "frontend/sdl/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_world.h"
#include "platform/runtime/runtime.h"

namespace frontend {

// A gain change from 0 to 1 takes 6 ms, 288 samples at 48000 Hz. sampleRate_ is declared first, so
// it is set before gainStep_ reads it.
AudioMixer::AudioMixer(int sampleRate)
    : sampleRate_(std::max(sampleRate, 1)),
      gainStep_(1.0f / (0.006f * static_cast<float>(sampleRate_))) {}

std::shared_ptr<const std::vector<float>> AudioMixer::SamplesOf(
    const std::shared_ptr<const engine::AudioClip>& clip) {
    // The entry holds the clip as well as its samples, so the address used as key cannot be reused
    // by another clip while the entry lives.
    auto it = cache_.find(clip.get());
    if (it != cache_.end() && it->second.first == clip) return it->second.second;
    auto samples = std::make_shared<const std::vector<float>>(clip->RenderSamples(sampleRate_));
    cache_[clip.get()] = {clip, samples};
    return samples;
}

std::vector<MixVoice> AudioMixer::VoicesOf(engine::Runtime& runtime) {
    std::vector<MixVoice> voices;
    const engine::AudioWorld* world = runtime.FindSystem<engine::AudioWorld>();
    // While something else has the screen (a full-screen ad), the game is silent; its sounds
    // fade out and come back where they have got to.
    if (!world || runtime.holding()) return voices;
    for (const engine::AudioSource* source : world->playingSources()) {
        for (const engine::AudioVoice& v : source->voices()) {
            if (!v.clip) continue;
            voices.push_back({v.id, v.clip, v.position, source->effectiveVolume() * v.volumeScale,
                              source->pitch(), v.loop});
        }
    }
    return voices;
}

void AudioMixer::SetVoices(const std::vector<MixVoice>& voices) {
    // Samples first, outside the lock: rendering a long clip takes a while.
    std::vector<std::shared_ptr<const std::vector<float>>> samples;
    samples.reserve(voices.size());
    for (const MixVoice& v : voices)
        samples.push_back(v.clip ? SamplesOf(v.clip) : nullptr);

    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Everything is marked gone, then the voices still in the list are unmarked below; what
        // stays marked fades out in Mix.
        for (Playing& p : playing_)
            p.gone = true;
        // 0.15 seconds, 7200 samples at 48000 Hz. Loops are left alone: the mixer wraps its cursor
        // on its own, so near the seam the two positions can differ by almost a whole clip while
        // being in step.
        const double drift = 0.15 * sampleRate_;
        for (size_t i = 0; i < voices.size(); ++i) {
            const MixVoice& v = voices[i];
            // Empty sample lists stay out of playing_, which Mix relies on when it wraps by the
            // length and reads s[0].
            if (!samples[i] || samples[i]->empty()) continue;
            const double at = static_cast<double>(v.position) * sampleRate_;
            auto it = std::find_if(playing_.begin(), playing_.end(),
                                   [&](const Playing& p) { return p.id == v.id; });
            if (it == playing_.end()) {
                Playing p;
                p.id = v.id;
                p.samples = samples[i];
                p.cursor = at;
                p.gain = v.gain;  // a new sound starts at its volume
                playing_.push_back(p);
                it = playing_.end() - 1;
            } else if (std::abs(it->cursor - at) > drift && !(v.loop && it->loop)) {
                it->cursor = at;
            }
            it->gone = false;
            it->target = std::max(v.gain, 0.0f);
            it->pitch = std::max(v.pitch, 0.0f);
            it->loop = v.loop;
        }
    }
    // Forget clips nothing plays any more.
    for (auto it = cache_.begin(); it != cache_.end();) {
        // A fading voice still owns its samples through Playing, so dropping the cache entry does
        // not pull them away.
        const bool used = std::any_of(voices.begin(), voices.end(),
                                      [&](const MixVoice& v) { return v.clip.get() == it->first; });
        it = used ? std::next(it) : cache_.erase(it);
    }
}

void AudioMixer::Mix(float* out, int frames) {
    std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
    std::lock_guard<std::mutex> lock(mutex_);
    for (Playing& p : playing_) {
        const std::vector<float>& s = *p.samples;
        const double length = static_cast<double>(s.size());
        const float target = p.gone ? 0.0f : p.target;
        for (int f = 0; f < frames; ++f) {
            if (p.cursor >= length) {
                if (!p.loop) {
                    // Gone together with a gain of 0 lets the erase below drop a finished voice.
                    p.gone = true;
                    p.gain = 0;
                    break;
                }
                p.cursor = std::fmod(p.cursor, length);
            }
            if (p.gain < target)
                p.gain = std::min(target, p.gain + gainStep_);
            else if (p.gain > target)
                p.gain = std::max(target, p.gain - gainStep_);
            const size_t i = static_cast<size_t>(p.cursor);
            const float frac = static_cast<float>(p.cursor - static_cast<double>(i));
            const float a = s[i];
            // Linear interpolation: cursor 10.25 gives three quarters of s[10] and one quarter of
            // s[11]. After the last sample a loop blends into its first, other voices into
            // silence.
            const float b = i + 1 < s.size() ? s[i + 1] : (p.loop ? s[0] : 0.0f);
            const float value = (a + (b - a) * frac) * p.gain;
            out[f * 2] += value;
            out[f * 2 + 1] += value;
            p.cursor += p.pitch;
        }
    }
    std::erase_if(playing_, [](const Playing& p) { return p.gone && p.gain <= 0; });
    // Many loud sounds at once bend softly instead of clipping hard.
    for (int i = 0; i < frames * 2; ++i) {
        // Below 0.8 nothing changes; 1.0 becomes about 0.95, and louder sums approach 1 without
        // passing it.
        const float x = out[i];
        out[i] = std::abs(x) < 0.8f
                     ? x
                     : std::copysign(0.8f + 0.2f * std::tanh((std::abs(x) - 0.8f) / 0.2f), x);
    }
}

size_t AudioMixer::activeVoices() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return playing_.size();
}

}  // namespace frontend
