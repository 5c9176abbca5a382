// The showcase fuzz target's seeds, run through its body and, where the
// parser accepts them, onto a real player card: the target keeps building
// and its seeds keep passing here, under this build's sanitizers.

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz/ShowcaseReplyFuzz.h"
#include "tests/app/showcase/ShowcaseFixture.h"

namespace glimmer_test {
namespace {

class ShowcaseFuzzSeedsTest : public ShowcaseTest {};

TEST_F(ShowcaseFuzzSeedsTest, EverySeedParsesOrIsRefusedAndAcceptedOnesFillTheCard) {
    Build();
    int seeds = 0, shown = 0, refused = 0;
    for (const auto& e : std::filesystem::directory_iterator(std::string(GLIMMER_FIXTURES_DIR) + "/fuzz/showcase_reply")) {
        std::ifstream in(e.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ++seeds;
        const auto parsed =
            glimmer_fuzz::ShowcaseReplyOne(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        if (!parsed.reply) {
            ++refused;
            EXPECT_FALSE(parsed.error.empty()) << e.path();
            continue;
        }
        const auto& reply = *parsed.reply;
        if (!reply.PlayerInfo || !reply.AvInfoList || reply.AvInfoList->empty()) continue;
        Card().SetCharJson(reply);
        for (std::size_t i = 0; i < Card().charBtns.size(); ++i) Card().OnCharButton(i);
        Card().OnToggleSplash();
        host->Frames(2);
        ++shown;
        EXPECT_EQ(TextOf("playerName"), reply.PlayerInfo->Nickname) << e.path();
    }
    EXPECT_GE(seeds, 5);
    EXPECT_GE(shown, 2);
    EXPECT_GE(refused, 1);
}

}  // namespace
}  // namespace glimmer_test
