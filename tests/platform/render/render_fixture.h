// Shared by the render tests: a test world that restores the screen size it changes, and a
// vector comparison.
#pragma once

#include "platform/render/render.h"
#include "support/test_world.h"

namespace engine::testing {

inline void ExpectNear(Vector3 got, Vector3 want, const char* what, float tolerance = 1e-4f) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(got[i], want[i], tolerance) << what << " axis " << i;
}

class RenderTest : public TestWorld {
  protected:
    void SetUp() override { Screen::SetResolution(1080, 1920); }
    void TearDown() override {
        TestWorld::TearDown();
        Screen::SetResolution(1080, 1920);
    }

    Camera& MakeCamera(const std::string& name, Vector3 position, Vector3 euler = {0, 0, 0}) {
        auto& go = Make(name);
        go.transform().SetPosition(position);
        go.transform().SetEulerAngles(euler);
        return go.AddComponent<Camera>();
    }
};

}  // namespace engine::testing
