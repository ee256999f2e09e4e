// Fixture of the tween tests: a fresh runtime at 8 frames a second, so every frame is
// exactly 0.125 s and tweened values compare exactly.
#pragma once

#include <string>
#include <vector>

#include "platform/tween/tween.h"
#include "support/test_world.h"

namespace engine::testing {

class TweenTest : public ::testing::Test, public World {
  protected:
    TweenTest() : World(8) {}
    void TearDown() override { ShutDown(); }

    float x() const { return body.position().x; }
    // Records "what@frame" so whole orders of events compare at once.
    void Mark(const std::string& what) {
        events.push_back(what + "@" + std::to_string(Time::frameCount()));
    }
    auto Marker(std::string what) {
        return [this, what = std::move(what)] { Mark(what); };
    }

    Transform& body = Make("body").transform();
    std::vector<std::string> events;
};

}  // namespace engine::testing
