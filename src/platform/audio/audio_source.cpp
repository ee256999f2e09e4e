/*
 * Keeps a source's voices in one list, the main clip at the front and one-shots behind it, so a
 * look at the front voice tells whether the main clip plays. Sounds start through AddVoice, which
 * registers the source with AudioWorld; Stop and Advance withdraw it once the list is empty. An
 * inactive source starts nothing.
 */
#include "platform/audio/audio_source.h"

#include <fmt/format.h>
#include <cmath>

#include "platform/audio/audio_world.h"
#include "platform/runtime/log.h"

namespace engine {

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (!voices_.empty() && !voices_.front().oneShot) voices_.front().loop = loop;
}

void AudioSource::AddVoice(AudioVoice voice) {
    AudioWorld& world = AudioWorld::Current();
    voice.id = world.NextVoiceId();
    if (voice.oneShot) {
        voices_.push_back(std::move(voice));
    } else {
        voices_.insert(voices_.begin(), std::move(voice));
    }
    world.Playing(*this);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) return;
    if (!clip_) {
        Log::Warning(fmt::format("AudioSource on '{}' has no clip to play", name()));
        return;
    }
    // Drops just the main voice, keeping a single one at the front; one-shots carry on.
    if (!voices_.empty() && !voices_.front().oneShot) voices_.erase(voices_.begin());
    AddVoice({0, clip_, 0, 1, loop_, false});
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!isActiveAndEnabled() || !clip) return;
    AddVoice({0, std::move(clip), 0, volumeScale, false, true});
}

void AudioSource::Stop() {
    if (voices_.empty()) return;
    voices_.clear();
    AudioWorld::Current().Stopped(*this);
}

float AudioSource::time() const {
    return !voices_.empty() && !voices_.front().oneShot ? voices_.front().position : 0.0f;
}

void AudioSource::Advance(float realSeconds) {
    const float step = realSeconds * pitch_;
    std::erase_if(voices_, [step](AudioVoice& v) {
        const float length = v.clip->length();
        v.position += step;
        if (v.position < length) return false;
        // A looping clip of zero length ends too, as fmod by zero gives NaN.
        if (!v.loop || length <= 0) return true;
        // Keeps the overshoot: a 1 s loop at 0.9 moved by 0.25 reaches 1.15 and resumes at 0.15.
        v.position = std::fmod(v.position, length);
        return false;
    });
    if (voices_.empty()) AudioWorld::Current().Stopped(*this);
}

void AudioSource::OnEnable() {
    // Room for the main clip and a few one-shots over it, so the first sound in play does not
    // make the list.
    voices_.reserve(kVoicesReserved);
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace engine
