/*
 * Checks random draws in two ways: from a scripted list of unit values, where each result is known
 * beforehand, and from the seeded generator, where only range and repeatability are. The source is
 * shared through static calls, so a test that swaps in its own must put the old one back.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

using engine::Random;
using engine::ScriptedSource;

namespace {
// Holds the source that was in place and returns it on leaving the scope, even when an assertion
// ends the test early.
struct SourceGuard {
    std::unique_ptr<engine::RandomSource> saved;
    explicit SourceGuard(std::unique_ptr<engine::RandomSource> s) : saved(Random::SetSource(std::move(s))) {}
    ~SourceGuard() { Random::SetSource(std::move(saved)); }
};
}  // namespace

TEST(Random, ScriptedExtremesMapOntoTheRangeEnds) {
    // The draws below use these up in order, one each. The last gives 0.999 x 10 = 9.99, cut down
    // to 9.
    auto scripted = std::make_unique<ScriptedSource>(std::vector<float>{0.0f, 1.0f, 0.0f, 1.0f, 0.999f});
    SourceGuard guard(std::move(scripted));
    EXPECT_FLOAT_EQ(Random::Range(2.0f, 5.0f), 2.0f);
    EXPECT_FLOAT_EQ(Random::Range(2.0f, 5.0f), 5.0f);
    EXPECT_EQ(Random::Range(3, 7), 3);
    EXPECT_EQ(Random::Range(3, 7), 6) << "a unit value of 1 must not reach the excluded upper end";
    EXPECT_EQ(Random::Range(0, 10), 9);
}

TEST(Random, ScriptedSourceThatRunsDryThrows) {
    SourceGuard guard(std::make_unique<ScriptedSource>());
    EXPECT_THROW(Random::Value(), std::logic_error);
}

TEST(Random, SeededDrawsStayInRangeAndReachBothUnitEnds) {
    EXPECT_EQ(engine::FastRng::UnitFromBits(0u), 0.0f);
    EXPECT_EQ(engine::FastRng::UnitFromBits(0xFFFFFFFFu), 1.0f);
    EXPECT_LT(engine::FastRng::UnitFromBits(0xFFFFFFFFu - 300u), 1.0f);

    engine::FastRng rng(42);
    for (int i = 0; i < 1000000; ++i) {
        const float u = rng.Unit();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        ASSERT_LT(rng.Below(7), 7u);
    }
}

TEST(Random, SameSeedSameSequence) {
    Random::Seed(7);
    const float a = Random::Value();
    const int b = Random::Range(0, 1000);
    Random::Seed(7);
    EXPECT_EQ(Random::Value(), a);
    EXPECT_EQ(Random::Range(0, 1000), b);
}
