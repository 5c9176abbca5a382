/*
 * Checks the easing curves in three ways: their ends and names, exact values at chosen points, and
 * the shape of the path between. The tests keep no state and share only a list of curves, so they
 * can run in any order. Exact values catch a wrong formula, while the shape tests also look at
 * points for which no value is written down.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Easing.h"

namespace {

using engine::Ease;

// Written out by hand: a curve missing here gets no check of its ends, its name or its symmetry.
constexpr Ease kAll[] = {
    Ease::Linear,    Ease::InSine,     Ease::OutSine,      Ease::InOutSine,  Ease::InQuad,    Ease::OutQuad,
    Ease::InOutQuad, Ease::InCubic,    Ease::OutCubic,     Ease::InOutCubic, Ease::InQuart,   Ease::OutQuart,
    Ease::InOutQuart, Ease::InQuint,   Ease::OutQuint,     Ease::InOutQuint, Ease::InExpo,    Ease::OutExpo,
    Ease::InOutExpo, Ease::InCirc,     Ease::OutCirc,      Ease::InOutCirc,  Ease::InBack,    Ease::OutBack,
    Ease::InOutBack, Ease::InElastic,  Ease::OutElastic,   Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce,
};

TEST(Easing, EveryCurveRunsFromZeroToOneAndHasItsName) {
    for (Ease e : kAll) {
        const std::string_view name = engine::EaseName(e);
        EXPECT_NEAR(engine::Evaluate(e, 0.0f), 0.0f, 1e-6f) << name;
        EXPECT_NEAR(engine::Evaluate(e, 1.0f), 1.0f, 1e-6f) << name;
        // Outside [0, 1] the ends hold.
        EXPECT_NEAR(engine::Evaluate(e, -3.0f), 0.0f, 1e-6f) << name;
        EXPECT_NEAR(engine::Evaluate(e, 7.0f), 1.0f, 1e-6f) << name;
        // Stops the test before the next line would dereference an empty optional.
        ASSERT_TRUE(engine::EaseFromName(name).has_value()) << name;
        // The round trip also catches two curves sharing one name, since the lookup could return
        // only one of them.
        EXPECT_EQ(*engine::EaseFromName(name), e);
    }
    // Begins with the real name InOutCirc, so a lookup that matched by prefix would wrongly accept
    // it.
    EXPECT_FALSE(engine::EaseFromName("InOutCircular").has_value());
    EXPECT_FALSE(engine::EaseFromName("").has_value());
}

TEST(Easing, KnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // InQuad at 0.5 is 0.5 * 0.5 = 0.25, and OutQuad mirrors it as 1 - 0.25 = 0.75. An InOut curve
    // squeezes the In curve into its first half: InOutQuad at 0.25 is half of InQuad at 0.5, so
    // 0.125.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},          {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InCubic, 0.5f, 0.125f},        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InQuart, 0.5f, 0.0625f},       {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::InOutQuad, 0.25f, 0.125f},     {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)}, {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
        {Ease::InExpo, 0.5f, 0.03125f},       {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)}, {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
        {Ease::InOutCirc, 0.25f, (1.0f - std::sqrt(0.75f)) / 2}, {Ease::InOutCirc, 0.75f, (1.0f + std::sqrt(0.75f)) / 2},
        {Ease::InBack, 0.5f, -0.0876975f},    {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InElastic, 0.5f, -0.015625f},  {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::OutBounce, 0.5f, 0.765625f},   {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::OutBounce, 0.2f, 0.3025f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(engine::Evaluate(c.ease, c.t), c.expected, 1e-5f) << engine::EaseName(c.ease) << " at " << c.t;
}

TEST(Easing, InOutCurvesAreSymmetricAboutTheMiddle) {
    for (Ease e : kAll) {
        const std::string_view name = engine::EaseName(e);
        if (name.substr(0, 5) != "InOut") continue;
        EXPECT_NEAR(engine::Evaluate(e, 0.5f), 0.5f, 1e-5f) << name;
        // Points the same distance from both ends must add up to 1: InOutQuad gives 0.02 at 0.1
        // and 0.98 at 0.9.
        for (float t : {0.1f, 0.2f, 0.35f, 0.45f})
            EXPECT_NEAR(engine::Evaluate(e, t) + engine::Evaluate(e, 1.0f - t), 1.0f, 1e-4f) << name << " at " << t;
    }
}

TEST(Easing, PowerAndCircularCurvesNeverGoBack) {
    // Back and elastic curves are left out because they do turn back: InBack is about -0.088 at
    // 0.5, below its start.
    for (Ease e : {Ease::InOutCirc, Ease::InCirc, Ease::OutCirc, Ease::InOutQuint, Ease::OutExpo, Ease::InOutSine}) {
        float last = 0;
        for (int i = 1; i <= 100; ++i) {
            const float v = engine::Evaluate(e, static_cast<float>(i) / 100.0f);
            EXPECT_GE(v, last) << engine::EaseName(e) << " at " << i;
            last = v;
        }
    }
}

}  // namespace
