// The two share cards in the real main screen: the character card in the
// breeder's save panel and the holiday card, shared through the recording
// share sheet with the renderer's canvas as the screen.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/input/EventSystem.h"
#include "engine/ui/InputField.h"
#include "game/collection/CharShareView.h"
#include "game/collection/HolidayCardView.h"
#include "game/collection/ShareCapture.h"
#include "game/persistence/PrefKeys.h"
#include "platform/share/ShareSheet.h"
#include "tests/app/breeder/BreederFixture.h"

namespace glimmer_test {
namespace {

namespace fs = std::filesystem;

// Each forbidden character turns into exactly one underscore, while spaces, dots and non-ASCII
// letters stay. In the third case only the two backslashes change, so the dots remain in the
// result.
TEST(ShareFileName, EveryCharacterAFileNameMayNotHoldBecomesAnUnderscore) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"Old Mara", "Old Mara"},
        {"Old Mara/Bo", "Old Mara_Bo"},
        {"..\\..\\up", ".._.._up"},
        {"a:b*c?d\"e<f>g|h", "a_b_c_d_e_f_g_h"},
        {"tab\there\nnew", "tab_here_new"},
        {"Ñuña 星", "Ñuña 星"},
    };
    for (const Case& c : cases) EXPECT_EQ(game::FileNameSafe(c.in), c.out) << c.in;
}

// Adds a screen source and a recording share sheet to the breeder screen. The base SetUp runs
// first because the capture source is taken from the host's renderer.
class ShareCardTest : public BreederTest {
protected:
    void SetUp() override {
        BreederTest::SetUp();
        CaptureScreenFrom(host->renderer());
        // The cast succeeds only if the shared sheet is the recording one. A failed assertion in
        // SetUp makes gtest skip the test body, so the tests can use the pointer unchecked.
        share = dynamic_cast<platform::share::RecordingShareSheet*>(&platform::share::Shared());
        ASSERT_NE(share, nullptr);
    }
    // Frames until the share sheet got `count` calls: the picture is encoded
    // on a worker thread, so the wait is for that, bounded in wall time.
    bool AwaitShares(std::size_t count) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (share->Calls().size() < count) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            // The sleep gives the worker time, and the frame after it lets the host go on; without
            // either, the loop would spin or the screen would stand still.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            host->Frames(1);
        }
        return true;
    }
    game::CharShareView& Card() { return *Find("CursedSaveHolder/CharShareView")->GetComponent<game::CharShareView>(); }
    fs::path CacheDir() const { return dir.path() / "cache"; }

    platform::share::RecordingShareSheet* share = nullptr;
};

// Checks the eight signature bytes and a size above 10000 bytes, so a bare header or a tiny
// picture fails. The stream test comes first: file_size throws on a missing file and is reached
// only once eight bytes were read.
bool IsPng(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    char sig[8] = {};
    in.read(sig, 8);
    return in && std::string(sig, 8) == std::string("\x89PNG\r\n\x1a\n", 8) && fs::file_size(p) > 10000;
}

TEST_F(ShareCardTest, TheCharacterCardSharesTheChildWithItsParentsAndComesBack) {
    game::PrefKeys::PlayerPrimos.Set(1000);
    const auto a = Char(true, 0), b = Char(true, 1);
    Open({a, b});
    BreedOnce();
    OpenSaves();
    host->Frames(1);
    ASSERT_TRUE(Visible("CursedSaveHolder/CharShareView"));
    EXPECT_EQ(TextOf("CharShareView/Content/charNameTxt"), Result()->MemeName);
    EXPECT_TRUE(Visible("Content/famPortrait0"));
    EXPECT_TRUE(Visible("Content/famPortrait1"));
    // Two parents fill tiles 0 and 1, so tile 2 is the first that must be hidden.
    EXPECT_FALSE(Visible("Content/famPortrait2")) << "fewer parents than tiles: the rest hide";
    EXPECT_EQ(TextOf("famPortrait1/CharName"), b->Nickname());
    // The logo belongs to the shared picture only: hidden here, shown while sharing, hidden again
    // after doneShare.
    EXPECT_FALSE(Visible("Content/Logo"));
    // The card's resting edge is 1200. Sharing moves it to 410, and doneShare must bring it back
    // to 1200.
    EXPECT_FLOAT_EQ(Card().LeftEdge(), 1200.0f);

    Tap("CharShareView/doShare");
    // These checks run before the wait: the press itself rearranges the panel, while the picture
    // reaches the sheet later.
    EXPECT_FALSE(Visible("CursedSaveHolder/SlotArea")) << "the picture is the card alone";
    EXPECT_FALSE(Visible("CursedSaveHolder/CloseSave"));
    EXPECT_TRUE(Visible("Content/Logo"));
    EXPECT_TRUE(Visible("CharShareView/doneShare"));
    EXPECT_FALSE(Visible("CharShareView/doShare"));
    EXPECT_FLOAT_EQ(Card().LeftEdge(), 410.0f);
    ASSERT_TRUE(AwaitShares(1)) << "nothing reached the share sheet";
    // The name is used as it is, which holds as long as the bred name has no character that a file
    // name may not hold.
    const fs::path expected = CacheDir() / ("glimmerfold_" + Result()->MemeName + ".png");
    EXPECT_EQ(share->Calls()[0].path, expected.string());
    EXPECT_EQ(share->Calls()[0].mimeType, "image/png");
    EXPECT_TRUE(IsPng(expected));

    Tap("CharShareView/doneShare");
    EXPECT_TRUE(Visible("CursedSaveHolder/SlotArea"));
    EXPECT_FALSE(Visible("Content/Logo"));
    EXPECT_TRUE(Visible("CharShareView/doShare"));
    EXPECT_FLOAT_EQ(Card().LeftEdge(), 1200.0f);

    // Again: the same file, replaced.
    const auto firstWrite = fs::last_write_time(expected);
    Tap("CharShareView/doShare");
    ASSERT_TRUE(AwaitShares(2));
    EXPECT_EQ(share->Calls()[1].path, expected.string());
    // Not earlier, rather than strictly later, because two writes close together can carry the
    // same file time.
    EXPECT_GE(fs::last_write_time(expected), firstWrite);
    int named = 0;
    // Each comparison adds 0 or 1, so other files in the cache folder do not disturb the count.
    for (const auto& e : fs::directory_iterator(CacheDir())) named += e.path().filename() == expected.filename();
    EXPECT_EQ(named, 1);
}

TEST_F(ShareCardTest, ANameWithSpacesAndASlashStillLandsInTheCacheFolder) {
    game::PrefKeys::PlayerPrimos.Set(1000);
    Open({Char(true, 0), Char(true, 1)});
    BreedOnce();
    // Set after breeding, which provides the result, and before the save panel opens with the
    // card. The two slashes become underscores and the dots stay, giving Old Mara_.._Bo.
    Result()->MemeName = "Old Mara/../Bo";
    OpenSaves();
    Tap("CharShareView/doShare");
    ASSERT_TRUE(AwaitShares(1));
    const fs::path shared = share->Calls()[0].path;
    // parent_path works on the text without resolving dots, so a slash left in the name would make
    // the parent differ from the cache folder.
    EXPECT_EQ(shared.parent_path(), CacheDir());
    EXPECT_EQ(shared.filename().string(), "glimmerfold_Old Mara_.._Bo.png");
    EXPECT_TRUE(IsPng(shared));
}

TEST_F(ShareCardTest, TheHolidayGreetingCanBeEditedOnceAndIsSharedWithoutTheEditButton) {
    ASSERT_TRUE(app::ShowHolidayCard(host->scene(), "To Ann", "\u2665 Me", "Happy New Year!"));
    host->Frames(1);
    ASSERT_TRUE(Visible("HolidayCardView"));
    EXPECT_EQ(TextOf("HolidayCardView/ToTxt"), "To Ann");
    EXPECT_EQ(TextOf("HolidayCardView/FromTxt"), "\u2665 Me");
    EXPECT_EQ(TextOf("HolidayCardView/DescTxt"), "Happy New Year!");
    EXPECT_TRUE(Visible("HolidayCardView/editDesc"));
    EXPECT_FALSE(Visible("HolidayCardView/EditDescInput"));

    Tap("HolidayCardView/editDesc");
    ASSERT_TRUE(Visible("HolidayCardView/EditDescInput"));
    // The field starts with the current greeting, not empty.
    EXPECT_EQ(Find("HolidayCardView/EditDescInput")->GetComponent<engine::InputField>()->text(), "Happy New Year!");
    Tap("HolidayCardView/EditDescInput");
    // The field was tapped first to receive the text. What is typed replaces the prefilled
    // greeting instead of being added to it, as the DescTxt check shows.
    host->events().TextInput("Warm wishes, Ann!");
    Tap("HolidayCardView/editDesc");  // the second press ends the edit
    EXPECT_EQ(TextOf("HolidayCardView/DescTxt"), "Warm wishes, Ann!");
    EXPECT_FALSE(Visible("HolidayCardView/EditDescInput"));
    EXPECT_FALSE(Visible("HolidayCardView/editDesc")) << "one edit per card";

    Tap("HolidayCardView/doShare");
    ASSERT_TRUE(AwaitShares(1));
    // The file name is fixed and holds neither the recipient nor the greeting.
    EXPECT_EQ(share->Calls()[0].path, (CacheDir() / "glimmerfold_greetings.png").string());
    EXPECT_TRUE(IsPng(CacheDir() / "glimmerfold_greetings.png"));
    // Sharing leaves the card open; closing it is a separate press.
    EXPECT_TRUE(Visible("HolidayCardView"));

    // A new card may be edited again; sharing mid-edit keeps what was typed,
    // and the close button first ends an edit, then closes.
    app::ShowHolidayCard(host->scene(), "To Bo", "\u2665 Me", "Hello");
    host->Frames(1);
    EXPECT_TRUE(Visible("HolidayCardView/editDesc"));
    Tap("HolidayCardView/editDesc");
    Tap("HolidayCardView/EditDescInput");
    host->events().TextInput("Typed");
    Tap("HolidayCardView/doShare");
    // Checked without waiting: the share press itself ends the edit, moving the typed text to the
    // label and hiding both the field and the edit button.
    EXPECT_EQ(TextOf("HolidayCardView/DescTxt"), "Typed");
    EXPECT_FALSE(Visible("HolidayCardView/EditDescInput"));
    EXPECT_FALSE(Visible("HolidayCardView/editDesc"));
    // The log still holds the first card's call, hence 2. Waiting here also lets this share reach
    // the sheet before the card is shown anew.
    ASSERT_TRUE(AwaitShares(2));
    // The card is still on screen; showing it again brings back the edit button that the last
    // share had used up.
    app::ShowHolidayCard(host->scene(), "To Bo", "\u2665 Me", "Hello");
    host->Frames(1);
    Tap("HolidayCardView/editDesc");
    Tap("HolidayCardView/CloseNext");
    EXPECT_FALSE(Visible("HolidayCardView/EditDescInput"));
    EXPECT_TRUE(Visible("HolidayCardView"));
    Tap("HolidayCardView/CloseNext");
    EXPECT_FALSE(Visible("HolidayCardView"));
}

}  // namespace
}  // namespace glimmer_test
