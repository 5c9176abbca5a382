// The one rect intersection that clips, masks and hit visibility share.

#include <gtest/gtest.h>

#include "engine/core/Math.h"

namespace {

using engine::Rect;

// The overlap runs from the larger left and top to the smaller right and bottom: 60,20 to 100,50
// gives 40 x 30. Rects that lie apart keep that corner but get size 0, not 10 - 50 = -40. Swapping
// the two must change nothing.
TEST(RectTest, IntersectKeepsTheOverlapAndNeverANegativeSize) {
    struct Case {
        const char* what;
        Rect a, b, expected;
    } cases[] = {
        {"partial overlap", {0, 0, 100, 50}, {60, 20, 100, 100}, {60, 20, 40, 30}},
        {"one inside the other", {0, 0, 1920, 1080}, {10.5f, 20, 30, 40}, {10.5f, 20, 30, 40}},
        {"edges touching", {0, 0, 10, 10}, {10, 0, 10, 10}, {10, 0, 0, 10}},
        {"apart on both axes", {0, 0, 10, 10}, {50, 60, 5, 5}, {50, 60, 0, 0}},
        {"an empty clip stays empty", {5, 5, 0, 0}, {0, 0, 100, 100}, {5, 5, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::Intersect(c.a, c.b), c.expected) << c.what;
        EXPECT_EQ(engine::Intersect(c.b, c.a), c.expected) << c.what << " (swapped)";
    }
}

}  // namespace
