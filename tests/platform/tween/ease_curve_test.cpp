/*
 * Checks the arithmetic of eases and animation curves and the storage of InlineFunction. Eases and
 * curves run through tables of inputs with expected values, compared within a small tolerance
 * because the results are floats; each failure message identifies its row. The InlineFunction
 * tests pair compile-time checks of what fits inline with calls at run time, then follow clearing
 * and release.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/tween/animation_curve.h"
#include "platform/tween/ease.h"
#include "platform/tween/inline_function.h"

namespace engine {
namespace {

TEST(EaseTest, TableOfValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // In-out eases are sampled in both halves: InOutQuad gives 2 * 0.25 * 0.25 = 0.125 at 0.25 and
    // mirrors it to 0.875 at 0.75. OutBack passes 1 on its way, so results must not be clamped to
    // 1.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},       {Ease::InSine, 0.5f, 0.2928932f},
        {Ease::OutSine, 0.5f, 0.7071068f},  {Ease::InOutSine, 0.25f, 0.1464466f},
        {Ease::InOutSine, 0.5f, 0.5f},      {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},       {Ease::OutQuad, 0.25f, 0.4375f},
        {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},      {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f}, {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::OutBack, 0.5f, 1.0876975f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(ApplyEase(c.ease, c.t), c.expected, 1e-5f)
            << static_cast<int>(c.ease) << " at " << c.t;
        // Every ease starts at 0 and ends at 1.
        EXPECT_NEAR(ApplyEase(c.ease, 0), 0, 1e-6f) << static_cast<int>(c.ease);
        EXPECT_NEAR(ApplyEase(c.ease, 1), 1, 1e-6f) << static_cast<int>(c.ease);
    }
}

TEST(AnimationCurveTest, EvaluatesHermiteBetweenKeysAndClampsOutside) {
    // Halfway, the end value contributes 0.5 * 1 and the starting slope 0.125 * 2, which gives the
    // 0.75 expected below.
    const AnimationCurve rising({{0, 0, 0, 2}, {1, 1, 0, 0}});  // steep start, flat end
    const AnimationCurve threeKeys({{2, 0, 0, 0}, {0, 0, 0, 0}, {1, 1, 0, 0}});  // unsorted
    const AnimationCurve stepped({{0, 1, 0, std::numeric_limits<float>::infinity()}, {1, 3}});
    struct Case {
        const char* name;
        AnimationCurve curve;
        float time;
        float expected;
    };
    // EaseInOut has flat ends, so at 0.25 it gives 3 * 0.0625 - 2 * 0.015625 = 0.15625.
    const Case cases[] = {
        {"linear middle", AnimationCurve::Linear(0, 0, 2, 4), 0.5f, 1},
        {"linear end", AnimationCurve::Linear(0, 0, 2, 4), 2, 4},
        {"ease in-out middle", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
        {"ease in-out quarter", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
        {"tangents", rising, 0.5f, 0.75f},
        {"before first key", rising, -1, 0},
        {"after last key", rising, 5, 1},
        {"sorted keys, second segment", threeKeys, 1.5f, 0.5f},
        {"sorted keys, on a key", threeKeys, 1, 1},
        {"infinite tangent holds", stepped, 0.9f, 1},
        {"single key", AnimationCurve({{3, 7, 0, 0}}), 0, 7},
        {"empty", AnimationCurve(), 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.name;
    }
}

TEST(AnimationCurveTest, AddKeyKeepsTimeOrder) {
    AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 1);
    // Added last but timed between the two ends, so it must land at index 1 and leave endTime at
    // 1.
    curve.AddKey({0.5f, 5, 0, 0});
    ASSERT_EQ(curve.length(), 3);
    EXPECT_EQ(curve.keys()[1].value, 5);
    EXPECT_EQ(curve.endTime(), 1);
    EXPECT_NEAR(curve.Evaluate(0.5f), 5, 1e-6f);
}

TEST(InlineFunctionTest, TypicalCallbacksStayInline) {
    struct Owner {
        int hits = 0;
    } owner;
    // Null on purpose: the callback then adds 2, so hits == 2 shows that the captured pointer
    // arrived intact.
    int* counter = nullptr;
    auto callback = [o = &owner, counter] { o->hits += counter ? 1 : 2; };
    static_assert(InlineFunction<void()>::fitsInline<decltype(callback)>,
                  "a lambda holding this and one pointer must not allocate");
    static_assert(InlineFunction<void()>::fitsInline<std::function<void()>>);

    InlineFunction<void()> f;
    EXPECT_FALSE(f);
    f.emplace(callback);
    f();
    EXPECT_EQ(owner.hits, 2);
    // f still holds the earlier callback here. An empty std::function has to leave f empty too, or
    // a caller testing f would go on to call nothing.
    f.emplace(std::function<void()>());  // empty: clears
    EXPECT_FALSE(f);
}

TEST(InlineFunctionTest, LargeCallablesGoToTheHeapAndAreFreed) {
    auto shared = std::make_shared<int>(0);
    // The padding makes it too large to fit inline, and the shared_ptr lets the test count the
    // live copies.
    struct Big {
        std::shared_ptr<int> p;
        char pad[128];
        void operator()() { ++*p; }
    };
    static_assert(!InlineFunction<void()>::fitsInline<Big>);
    {
        InlineFunction<void()> f;
        f.emplace(Big{shared, {}});
        f();
        EXPECT_EQ(*shared, 1);
        // One owner is `shared` and the other is the copy inside f; the temporary passed to
        // emplace is already gone.
        EXPECT_EQ(shared.use_count(), 2);
    }
    EXPECT_EQ(shared.use_count(), 1);  // the copy in the heap went with the function
}

}  // namespace
}  // namespace engine
