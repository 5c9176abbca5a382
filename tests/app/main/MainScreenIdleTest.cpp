// The main screen left alone: its frames draw only the pet's slow breathing,
// never the whole canvas, and a tap is drawn at once.

#include "tests/app/main/MainScreenFixture.h"

namespace glimmer_test {
namespace {

TEST_F(MainScreenTest, LeftAloneTheScreenDrawsOnlyTheSmallAreaThatMoves) {
    Tap("ChooseGirl");
    host->Frames(120);  // the chooser's close and anything it started settle
    const auto before = host->drawCounts();
    host->Frames(600);  // ten seconds
    const auto after = host->drawCounts();
    EXPECT_EQ(after.redraws - before.redraws, after.partial - before.partial) << "no frame drew the whole canvas";
    EXPECT_LT(after.redraws - before.redraws, 300u) << "most frames draw nothing";
    EXPECT_GE(after.unchanged - before.unchanged, 300u);

    // A tap that opens something is drawn by the next frame.
    const auto idle = host->drawCounts();
    Tap("OpenWishtory");
    host->Frames(1);
    EXPECT_GT(host->drawCounts().redraws, idle.redraws);
}

}  // namespace
}  // namespace glimmer_test
