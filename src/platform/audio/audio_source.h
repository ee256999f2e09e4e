// AudioSource: plays clips for the window front end's mixer to hear. What it plays is a list
// of voices: the clip started by Play() and any PlayOneShot() clips on top of it. Play
// positions follow real time (unscaled frame deltas, times pitch), so sounds keep playing
// and end at time scale 0; a looping voice plays until stopped, the others end with their
// clip. isPlaying is true while any voice plays. Muting silences without stopping.
//
// playOnAwake plays the clip whenever the source becomes live (set it and the clip in the
// build, before the object wakes); a source that stops being live stops.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/runtime/component.h"

namespace engine {

struct AudioVoice {
    uint64_t id = 0;  // new for every start, so the mixer knows a restart from a continuation
    std::shared_ptr<const AudioClip> clip;
    float position = 0;     // seconds into the clip
    float volumeScale = 1;  // PlayOneShot's scale; 1 for the main clip
    bool loop = false;
    bool oneShot = false;
};

class AudioSource final : public Component {
  public:
    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    // Takes effect at the next Play (a playing clip goes on).
    void SetClip(std::shared_ptr<const AudioClip> clip) { clip_ = std::move(clip); }
    bool mute() const { return mute_; }
    void SetMute(bool mute) { mute_ = mute; }
    // Applies to the main clip, also while it plays.
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    float volume() const { return volume_; }
    void SetVolume(float volume) { volume_ = volume < 0 ? 0 : (volume > 1 ? 1 : volume); }
    float pitch() const { return pitch_; }
    void SetPitch(float pitch) { pitch_ = pitch < 0 ? 0 : pitch; }
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

    // Plays the clip from its start (restarting it if it plays). Nothing without a clip.
    void Play();
    // Stops the clip and every one-shot.
    void Stop();
    // Plays a clip over whatever plays, once, at volume * volumeScale.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1);

    bool isPlaying() const { return !voices_.empty(); }
    // Seconds into the main clip (0 when it is not playing).
    float time() const;
    // The gain the mixer applies to every voice: 0 when muted, else volume.
    float effectiveVolume() const { return mute_ ? 0 : volume_; }
    const std::vector<AudioVoice>& voices() const { return voices_; }

    // Moves play positions on by `realSeconds` (AudioWorld calls it each frame); finished
    // voices are dropped.
    void Advance(float realSeconds);

  protected:
    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }

  private:
    void AddVoice(AudioVoice voice);

    std::shared_ptr<const AudioClip> clip_;
    bool mute_ = false;
    bool loop_ = false;
    float volume_ = 1;
    float pitch_ = 1;
    bool playOnAwake_ = true;
    static constexpr size_t kVoicesReserved = 4;
    std::vector<AudioVoice> voices_;  // the main clip first when it plays
};

}  // namespace engine
