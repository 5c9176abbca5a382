// The player card filled from a recorded reply whose every shown value was
// worked out by hand (tests/fixtures/showcase/512345678.json).

#include "tests/app/showcase/ShowcaseFixture.h"

namespace glimmer_test {
namespace {

engine::Color Hex(const char* hex) {
    engine::Color c;
    engine::Color::FromHex(hex + 1, 6, c);
    return c;
}

class PlayerCardTest : public ShowcaseTest {
protected:
    void SetUp() override {
        ShowcaseTest::SetUp();
        if (HasFatalFailure()) return;
        Build();
        Char(29)->CopiesOwned = 1;  // the first character is owned here; the second is not
        LookUpAndWait(kFullId);
        ASSERT_TRUE(Visible("PlayerCardView")) << TextOf("ServiceErr");
    }

    engine::Color HolderColour(int slot) {
        return Find("Talent" + std::to_string(slot))->GetComponent<engine::Image>()->color;
    }
    void ExpectTalents(const char* what, std::array<const char*, 3> levels, std::array<bool, 3> raised) {
        for (int s = 0; s < 3; ++s) {
            EXPECT_EQ(TextOf("Talent" + std::to_string(s) + "/Level"), levels[static_cast<std::size_t>(s)]) << what << s;
            EXPECT_EQ(HolderColour(s), Hex(raised[static_cast<std::size_t>(s)] ? "#75ACFF" : "#434343")) << what << s;
        }
    }
};

TEST_F(PlayerCardTest, TheAccountAndItsRowOfCharacters) {
    EXPECT_EQ(TextOf("playerName"), "Lanternwright");
    EXPECT_EQ(TextOf("playerInfo"), "AR 57 || WL 8");
    EXPECT_EQ(SpriteAt("playerIcon"), Char(83)->Portrait);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Visible("CharBtn" + std::to_string(i)), i < 3) << i;
    EXPECT_FALSE(ButtonAt("CharBtn0")->interactable);
    EXPECT_TRUE(ButtonAt("CharBtn1")->interactable);
    EXPECT_EQ(SpriteAt("CharBtn0/Icon"), Char(29)->Portrait);
    EXPECT_EQ(SpriteAt("CharBtn1/Icon"), Char(34)->Portrait);
    EXPECT_EQ(SpriteAt("CharBtn2/Icon"), Char(1)->Portrait);
    EXPECT_EQ(TextOf("CharBtn0/Lv"), "90");
    EXPECT_EQ(TextOf("CharBtn2/Lv"), "80");
    EXPECT_EQ(TextOf("ServiceErr"), "");
    EXPECT_FALSE(BlockerShown());
}

TEST_F(PlayerCardTest, TheFirstCharactersDetails) {
    EXPECT_EQ(TextOf("charMemeName"), Char(29)->Nickname());
    EXPECT_EQ(SpriteAt("charSplash"), Char(29)->Splash);  // owned: the splash
    EXPECT_FALSE(Find("toggleSplash/LOCK")->activeSelf());
    EXPECT_EQ(TextOf("charLv"), "Lv. 90/90\n\u2665 10");
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Visible("ConUnlock" + std::to_string(i)), i < 2) << i;
        EXPECT_EQ(Visible("ConLock" + std::to_string(i)), i >= 2) << i;
    }
    // Hydro: theme colour entry 1 on the lit constellations, card tint entry 1.
    EXPECT_EQ(Find("ConUnlock0")->GetComponent<engine::Image>()->color, main->ElementColors[1]);
    EXPECT_EQ(Find("CardBg")->GetComponent<engine::Image>()->color, Card().cardColors[1]);
    // 10013 is skipped; one constellation talent raises only the skill.
    ExpectTalents("first", {"9", "13", "8"}, {false, true, false});

    EXPECT_EQ(TextOf("RowHP/Value"), "22372");
    EXPECT_EQ(TextOf("RowATK/Value"), "1511");
    EXPECT_EQ(TextOf("RowDEF/Value"), "826");
    EXPECT_EQ(TextOf("RowCritRate/Value"), "65.4%");
    EXPECT_EQ(TextOf("RowCritDmg/Value"), "150%");
    EXPECT_EQ(TextOf("RowER/Value"), "125.6%");
    EXPECT_EQ(TextOf("RowEM/Value"), "86");
    EXPECT_TRUE(Visible("RowEM"));
    EXPECT_TRUE(Visible("RowCritRate"));
    EXPECT_FALSE(Visible("RowHeal"));
    EXPECT_TRUE(Visible("RowDMG"));
    EXPECT_EQ(TextOf("RowDMG/Label"), "Pyro Bonus");  // ties with Hydro keep the earlier
    EXPECT_EQ(TextOf("RowDMG/Value"), "46.6%");
    EXPECT_EQ(SpriteAt("RowDMG/Icon"), main->ElementalSprites[1]);
}

TEST_F(PlayerCardTest, TheDamageBonusIsNamedInThePlayersLanguage) {
    // The label is chosen when a character is shown, so a language picked
    // since the card was built shows on the next character.
    ASSERT_TRUE(platform::Loc().SetLanguage("Russian"));
    Tap("CharBtn1");
    Tap("CharBtn0");
    EXPECT_EQ(TextOf("RowDMG/Label"), "Бонус огня");
    EXPECT_EQ(TextOf("RowDMG/Value"), "46.6%");
    ASSERT_TRUE(platform::Loc().SetLanguage("Japanese"));
    Tap("CharBtn1");
    Tap("CharBtn0");
    EXPECT_EQ(TextOf("RowDMG/Label"), "炎元素ボーナス");
}

TEST_F(PlayerCardTest, WeaponArtifactsAndSets) {
    EXPECT_EQ(TextOf("WeaponCard/WepName"), "Rover's Last Verse");
    EXPECT_EQ(AddressAt("WeaponCard/WepIcon"), Art("Wep_SW"));
    EXPECT_EQ(TextOf("WeaponCard/MainStat"), "608");
    EXPECT_EQ(TextOf("WeaponCard/SecondStat"), "66.2%");
    EXPECT_EQ(AddressAt("WeaponCard/MainStatIco"), Art("Stat_CD"));
    EXPECT_EQ(TextOf("WeaponCard/Refine"), "R5");
    EXPECT_EQ(TextOf("WeaponCard/WepLevel"), "Lv. 90/90");
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(Visible("WeaponCard/Star" + std::to_string(i))) << i;

    EXPECT_TRUE(Visible("Artifact0"));
    EXPECT_EQ(TextOf("Artifact0/MainStat"), "4780");
    EXPECT_EQ(AddressAt("Artifact0/MainStatIco"), Art("Stat_HP"));
    EXPECT_EQ(TextOf("Artifact0/EqLvl"), "+20");
    const char* subs[4] = {"+3.9%", "+7.8%", "+5.8%", "+23"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(TextOf("Artifact0/SubTxt" + std::to_string(i)), subs[i]) << i;
        EXPECT_TRUE(Visible("Artifact0/SubIco" + std::to_string(i))) << i;
    }
    EXPECT_EQ(AddressAt("Artifact0/SubIco0"), Art("Stat_CR"));
    EXPECT_EQ(AddressAt("Artifact0/SubIco3"), Art("Stat_EM"));

    // Two sub-stats: the other two slots empty and their icons hidden.
    EXPECT_EQ(TextOf("Artifact1/EqLvl"), "+0");
    EXPECT_EQ(TextOf("Artifact1/MainStat"), "47");
    EXPECT_EQ(TextOf("Artifact1/SubTxt1"), "+5.2%");
    EXPECT_EQ(TextOf("Artifact1/SubTxt2"), "");
    EXPECT_FALSE(Visible("Artifact1/SubIco2"));
    EXPECT_FALSE(Visible("Artifact1/SubIco3"));
    EXPECT_TRUE(Visible("Artifact1/Star3"));
    EXPECT_FALSE(Visible("Artifact1/Star4"));  // four stars

    EXPECT_EQ(TextOf("Artifact2/MainStat"), "46.6%");
    EXPECT_EQ(TextOf("Artifact3/MainStat"), "46.6%");
    EXPECT_EQ(SpriteAt("Artifact3/MainStatIco"), main->ElementalSprites[2]);  // Hydro damage
    EXPECT_EQ(TextOf("Artifact4/MainStat"), "31.1%");

    // Two pieces each of two sets; one piece of a third gives no line.
    EXPECT_EQ(TextOf("SetBonus"), "Thread of the Storm Loom x2\nGarland of Morning Dew x2");
}

TEST_F(PlayerCardTest, TheOtherCharactersButtons) {
    Tap("CharBtn1");
    EXPECT_FALSE(ButtonAt("CharBtn1")->interactable);
    EXPECT_TRUE(ButtonAt("CharBtn0")->interactable);
    EXPECT_EQ(TextOf("charMemeName"), Char(34)->Nickname());
    EXPECT_EQ(SpriteAt("charSplash"), Char(34)->Portrait);  // not owned
    EXPECT_TRUE(Find("toggleSplash/LOCK")->activeSelf());
    EXPECT_EQ(TextOf("charLv"), "Lv. 1/20\n\u2665 1");
    // Burst-first: the one constellation talent raises the burst.
    ExpectTalents("second", {"1", "1", "4"}, {false, false, true});
    EXPECT_TRUE(Visible("RowHeal"));
    EXPECT_EQ(TextOf("RowHeal/Value"), "15%");
    EXPECT_EQ(TextOf("RowCritRate/Value"), "5%");
    EXPECT_FALSE(Visible("RowEM"));
    EXPECT_FALSE(Visible("RowDMG"));
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(Visible("Artifact" + std::to_string(i))) << i;
    EXPECT_EQ(TextOf("SetBonus"), "");
    EXPECT_EQ(TextOf("WeaponCard/WepName"), "Loamstride Pike");
    EXPECT_EQ(AddressAt("WeaponCard/WepIcon"), Art("Wep_POLE"));
    EXPECT_EQ(TextOf("WeaponCard/Refine"), "R1");
    EXPECT_EQ(TextOf("WeaponCard/WepLevel"), "Lv. 20/20");
    EXPECT_TRUE(Visible("WeaponCard/Star2"));
    EXPECT_FALSE(Visible("WeaponCard/Star3"));

    Tap("CharBtn2");
    // Catalogue id 1 reads its row backwards; 3331 raises the attack.
    EXPECT_EQ(TextOf("charMemeName"), Char(1)->Nickname());
    EXPECT_EQ(TextOf("charLv"), "Lv. 80/80\n\u2665 7");
    ExpectTalents("third", {"12", "10", "7"}, {true, false, true});
    EXPECT_EQ(TextOf("RowHP/Value"), "12500");
    EXPECT_EQ(TextOf("RowDMG/Label"), "Hydro Bonus");
    EXPECT_EQ(TextOf("RowDMG/Value"), "61.6%");
    EXPECT_EQ(SpriteAt("RowDMG/Icon"), main->ElementalSprites[2]);
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(Visible("ConUnlock" + std::to_string(i))) << i;
    // No equipment: the artifacts hide; the weapon card keeps what it showed.
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(Visible("Artifact" + std::to_string(i))) << i;
    EXPECT_EQ(TextOf("WeaponCard/WepName"), "Loamstride Pike");
    EXPECT_TRUE(Logged("numcritrate0.3 bigger 300 rounded 300 crit txt?30%"));
}

TEST_F(PlayerCardTest, TheSplashSwitchAndItsLockedMessage) {
    Tap("toggleSplash");
    EXPECT_EQ(SpriteAt("charSplash"), Char(29)->Portrait);
    Tap("toggleSplash");
    EXPECT_EQ(SpriteAt("charSplash"), Char(29)->Splash);

    Tap("CharBtn1");  // not owned: the switch is locked
    auto* msg = Find("warningPopMsgItem");
    auto* group = msg->GetComponent<engine::CanvasGroup>();
    EXPECT_EQ(group->alpha, 0.0f);
    Tap("toggleSplash");
    EXPECT_FALSE(ButtonAt("toggleSplash")->interactable);
    host->Seconds(0.5);
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_LT(msg->rect().anchoredPosition.y, 0.0f);
    host->Seconds(1.6);
    EXPECT_EQ(msg->rect().anchoredPosition.y, -80.0f);  // 80 up, done after 2 s
    EXPECT_TRUE(ButtonAt("toggleSplash")->interactable);
    host->Seconds(0.6);
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_EQ(SpriteAt("charSplash"), Char(34)->Portrait);
    EXPECT_TRUE(Card().useSplash);  // the locked press did not flip it

    Tap("CharBtn0");
    EXPECT_EQ(SpriteAt("charSplash"), Char(29)->Splash);
}

TEST_F(PlayerCardTest, UnknownCharactersLeaveThePreviousPicturesAndRowsFollowTheShowcase) {
    const auto before = SpriteAt("playerIcon");
    // Six showcased characters, a profile picture and a first character the
    // catalogue does not know.
    std::string body = R"({"playerInfo":{"nickname":"Sixfold","level":"60","worldLevel":"9",)"
                       R"("profilePicture":{"avatarId":"19999999"},"showAvatarInfoList":[)";
    for (int i = 0; i < 6; ++i) body += std::string(i ? "," : "") + R"({"avatarId":"1000000)" + std::to_string(2 + i % 2) + R"(","level":1})";
    body += R"(]},"avatarInfoList":[{"avatarId":"19999999","fightPropMap":{"20":0.1}}]})";
    AnswerWith([body](const showcase_replay::Received&) { return showcase_replay::Reply{200, body}; });
    Tap("ClosePlayerCard");
    LookUpAndWait("522345678");
    EXPECT_EQ(TextOf("playerName"), "Sixfold");
    EXPECT_EQ(SpriteAt("playerIcon"), before);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Visible("CharBtn" + std::to_string(i)), i < 6) << i;
    EXPECT_FALSE(ButtonAt("CharBtn0")->interactable);
    // The picture and name of the last character stay; it counts as not owned.
    EXPECT_EQ(TextOf("charMemeName"), Char(29)->Nickname());
    EXPECT_TRUE(Find("toggleSplash/LOCK")->activeSelf());
    EXPECT_EQ(TextOf("charLv"), "Lv. 1/20\n\u2665 1");
    EXPECT_EQ(TextOf("RowCritRate/Value"), "10%");
    // A button whose detail entry is missing does nothing.
    Tap("CharBtn4");
    EXPECT_EQ(TextOf("RowCritRate/Value"), "10%");
}

}  // namespace
}  // namespace glimmer_test
