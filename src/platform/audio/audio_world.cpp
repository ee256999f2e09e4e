#include "platform/audio/audio_world.h"

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/runtime/time.h"

namespace engine {

AudioWorld& AudioWorld::Current() {
    return Runtime::Current().GetSystem<AudioWorld>();
}

void AudioWorld::Playing(AudioSource& source) {
    if (std::find(playing_.begin(), playing_.end(), &source) == playing_.end()) {
        playing_.push_back(&source);
    }
}

void AudioWorld::OnInput() {
    const float dt = Time::unscaledDeltaTime();
    // Advance may drop a finished source from the list: walk a copy's worth by index.
    for (size_t i = 0; i < playing_.size();) {
        AudioSource* source = playing_[i];
        source->Advance(dt);
        if (i < playing_.size() && playing_[i] == source) ++i;
    }
}

}  // namespace engine
