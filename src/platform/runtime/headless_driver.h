// Runs the current runtime's frames at a fixed delta, with no window: tests, automation and
// replays.
#pragma once

#include "platform/runtime/runtime.h"

namespace engine {

class HeadlessDriver {
  public:
    explicit HeadlessDriver(Runtime& runtime, float fps = 60) : runtime_(runtime), fps_(fps) {}
    float delta() const { return 1.0f / fps_; }
    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i)
            runtime_.Step(delta());
    }
    // Whole frames covering `seconds` of loop time (at least one when seconds > 0).
    int FramesFor(double seconds) const;
    void RunSeconds(double seconds) { RunFrames(FramesFor(seconds)); }

  private:
    Runtime& runtime_;
    float fps_;
};

}  // namespace engine
