// AudioWorld: the playing audio sources of the runtime, for the window front end's mixer.
// One per runtime (Runtime::GetSystem). At the start of each frame (before the UI handles
// input) it moves every playing voice on by the frame's unscaled delta, so a sound started
// during a frame is at position 0 when the front end first sees it.
//
// The mixer reads playingSources(): for each source its voices() (clip, position, loop,
// volumeScale, id) and effectiveVolume() and pitch().
#pragma once

#include <cstdint>
#include <vector>

#include "platform/runtime/runtime.h"

namespace engine {

class AudioSource;

class AudioWorld final : public RuntimeSystem {
  public:
    static AudioWorld& Current();

    // Sources with at least one voice, in the order they started playing.
    const std::vector<AudioSource*>& playingSources() const { return playing_; }

    // Called by the sources.
    void Playing(AudioSource& source);
    void Stopped(AudioSource& source) { std::erase(playing_, &source); }
    uint64_t NextVoiceId() { return ++voiceIds_; }

    int order() const override { return -100; }
    void OnInput() override;

  private:
    std::vector<AudioSource*> playing_;
    uint64_t voiceIds_ = 0;
};

}  // namespace engine
