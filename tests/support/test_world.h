// TestWorld: a fresh runtime per test, stepped at a fixed delta, with pointer input and the
// memory log at hand.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/runtime/headless_driver.h"

namespace engine::testing {

class World {
  public:
    explicit World(float fps = 60)
        : runtime_(std::make_unique<Runtime>()),
          driver_(*runtime_, fps),
          log_(std::make_shared<MemoryLogSink>()) {
        Log::AddSink(log_);
        Random::InitState(1);
        Clock::UseSystemTime();
        Clock::SetOffset(0);
    }
    ~World() {
        ShutDown();
        Log::RemoveSink(log_);
    }
    // Ends the runtime (every object gets OnDisable/OnDestroy). Fixtures call it before their
    // own members go, since components may still point at them.
    void ShutDown() { runtime_.reset(); }

    Runtime& runtime() { return *runtime_; }
    MemoryLogSink& log() { return *log_; }
    float delta() const { return driver_.delta(); }

    void Step(int frames = 1) { driver_.RunFrames(frames); }
    void StepSeconds(double seconds) { driver_.RunSeconds(seconds); }

    // Objects are built as one unit, like a scene: Awake runs once all are made.
    GameObject& Make(std::string name, Transform* parent = nullptr) {
        return GameObject::Create(std::move(name), parent);
    }

    // Pointer input, in pixels; each call takes effect at the next frame.
    void PointerDown(Vector2 p) { runtime_->input().PointerDown(p); }
    void PointerUp(Vector2 p) { runtime_->input().PointerUp(p); }
    void PointerMove(Vector2 p) { runtime_->input().PointerMove(p); }
    void BackPress() { runtime_->input().BackPress(); }
    // Press and release at p, stepping the frames in between.
    void Click(Vector2 p) {
        PointerDown(p);
        Step();
        PointerUp(p);
        Step();
    }

  private:
    std::unique_ptr<Runtime> runtime_;
    HeadlessDriver driver_;
    std::shared_ptr<MemoryLogSink> log_;
};

class TestWorld : public ::testing::Test, public World {
  protected:
    void TearDown() override { ShutDown(); }
};

}  // namespace engine::testing
