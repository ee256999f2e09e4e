#include "platform/runtime/math.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(MathTest, EulerRoundTripsIntoZeroTo360) {
    struct Case {
        Vector3 in, out;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},        {{0, 90, 0}, {0, 90, 0}},
        {{0, -60, 0}, {0, 300, 0}},    {{30, 45, 10}, {30, 45, 10}},
        {{-20, 370, 0}, {340, 10, 0}}, {{10, 200, -45}, {10, 200, 315}},
    };
    for (const auto& c : cases) {
        const Vector3 got = math::EulerAngles(math::Euler(c.in));
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(got[i], c.out[i], 1e-3f)
                << "axis " << i << " of " << c.in.x << "," << c.in.y << "," << c.in.z;
        }
    }
}

TEST(MathTest, EulerAppliesZThenXThenY) {
    // Z 90 turns +x into +y; X 90 then turns +y into +z; Y 90 then turns +z into +x.
    const Vector3 v = math::Euler({90, 90, 90}) * Vector3(1, 0, 0);
    EXPECT_NEAR(v.x, 1, 1e-5f);
    EXPECT_NEAR(v.y, 0, 1e-5f);
    EXPECT_NEAR(v.z, 0, 1e-5f);
}

}  // namespace
}  // namespace engine
