// Reading the showcase service's reply: what binds, what order survives,
// and what rejects the whole reply.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/showcase/ShowcaseReplyParser.h"

namespace {

// Reads a showcase fixture whole into a string. A file that cannot be opened yields an empty
// string, which the parser turns down as not JSON, so the ASSERT on the reply stops the test with
// that reason.
std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(GLIMMER_FIXTURES_DIR) + "/showcase/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ShowcaseReplyParser, ReadsARecordedShowcaseWithNumbersAndTextEitherWay) {
    const auto parsed = game::ParseShowcaseReply(Fixture("512345678.json"));
    // The assertion has to come before the dereference below, because a rejected input leaves the
    // reply empty and puts the reason in error.
    ASSERT_TRUE(parsed.reply) << parsed.error;
    const game::KestoPlayerObject& r = *parsed.reply;
    EXPECT_EQ(r.UID, "512345678");
    ASSERT_TRUE(r.Ttl);
    EXPECT_EQ(*r.Ttl, 60.0);
    ASSERT_TRUE(r.PlayerInfo);
    EXPECT_EQ(r.PlayerInfo->Nickname, "Lanternwright");
    EXPECT_EQ(r.PlayerInfo->Level, "57");  // a number read into text
    EXPECT_EQ(r.PlayerInfo->WorldLv, "8");
    EXPECT_EQ(r.PlayerInfo->AbyssLv, "3");
    ASSERT_TRUE(r.PlayerInfo->ShowAvInfoList);
    ASSERT_EQ(r.PlayerInfo->ShowAvInfoList->size(), 3u);
    EXPECT_EQ((*r.PlayerInfo->ShowAvInfoList)[1].AvId, "10000002");
    EXPECT_EQ((*r.PlayerInfo->ShowAvInfoList)[2].Lvl, "80");
    ASSERT_TRUE(r.PlayerInfo->ProfilePic);
    EXPECT_EQ(r.PlayerInfo->ProfilePic->AvId, "10000099");

    ASSERT_TRUE(r.AvInfoList);
    ASSERT_EQ(r.AvInfoList->size(), 3u);
    const game::avatarInfoItem& a = r.AvInfoList->front();
    EXPECT_EQ(a.avatarId, "10000046");
    // FindIn looks an entry up by its number key and gives a pointer, null when the key is absent.
    // The key is a float, and whole numbers of this size are exact in a float, so comparing with
    // 4001.0f is sound.
    const game::propMap* level = game::FindIn(a.pMap, 4001.0f);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->Val, 90.0f);  // text "90" read into a number
    EXPECT_EQ(level->Type, 4001.0f);
    ASSERT_TRUE(a.TalentIdList);
    EXPECT_EQ(a.TalentIdList->size(), 2u);
    // The f suffix matters: 0.6545 has no exact binary form, so a plain double literal would
    // differ from the stored float and the comparison would fail.
    EXPECT_EQ(*game::FindIn(a.fpMap, 20.0f), 0.6545f);
    EXPECT_EQ(a.SkillDepotId, 2901);
    ASSERT_TRUE(a.SkillLvMap);
    // The ids are gathered in iteration order and compared unsorted. 10291 stands before 10013, so
    // a container that sorts by key would fail here.
    std::vector<std::int64_t> talentOrder;
    for (const auto& [id, lv] : *a.SkillLvMap) talentOrder.push_back(id);
    EXPECT_EQ(talentOrder, (std::vector<std::int64_t>{10291, 10013, 10292, 10295}));
    ASSERT_TRUE(a.FriendLvl);
    EXPECT_EQ(a.FriendLvl->Level, 10.0f);
    ASSERT_TRUE(a.EquipList);
    ASSERT_EQ(a.EquipList->size(), 6u);
    const game::equipItem& wep = a.EquipList->front();
    EXPECT_EQ(wep.itemId, "11509");
    // The && chain checks from left to right, so each pointer or optional is known to be set
    // before the next one is reached through it. The lines below dereference the same links
    // without checking again.
    ASSERT_TRUE(wep.Weapon && wep.Weapon->Refine && wep.Flat && wep.Flat->WeaponStats);
    EXPECT_EQ(wep.Weapon->Refine->front().first, "111509");
    EXPECT_EQ(wep.Weapon->Refine->front().second, 4.0f);
    EXPECT_EQ((*wep.Flat->WeaponStats)[1].SubPropId, "FIGHT_PROP_CRITICAL_HURT");
    // The second piece of equipment carries Reliquary data where the first carries Weapon data, so
    // the two need different presence checks.
    const game::equipItem& flower = (*a.EquipList)[1];
    ASSERT_TRUE(flower.Reliquary && flower.Flat && flower.Flat->MainStat && flower.Flat->SubStats);
    EXPECT_EQ(flower.Reliquary->Level, 21.0f);
    EXPECT_EQ(flower.Reliquary->AppendPropIdList->size(), 4u);
    EXPECT_EQ(flower.Flat->MainStat->MainPropId, "FIGHT_PROP_HP");
    EXPECT_EQ(flower.Flat->EquipType, "EQUIP_BRACER");
    EXPECT_EQ(flower.Flat->SubStats->size(), 4u);
    // The second character has none of these.
    const game::avatarInfoItem& b = (*r.AvInfoList)[1];
    EXPECT_FALSE(b.pMap);
    EXPECT_FALSE(b.FriendLvl);
    // An empty list in the reply stays distinct from an absent one: here the list exists and has
    // no entries, while pMap above was not set at all.
    EXPECT_TRUE(b.TalentIdList && b.TalentIdList->empty());
}

TEST(ShowcaseReplyParser, NumberKeyedMapsKeepTheRepliesOrder) {
    // The keys run 3, 1, 2, which is neither ascending nor descending, so sorting in either
    // direction would be noticed. Values are given both as numbers and as text, such as 0.5 beside
    // "0.25".
    const auto parsed = game::ParseShowcaseReply(
        R"({"avatarInfoList":[{"skillLevelMap":{"3":30,"1":10,"2":20},"fightPropMap":{"46":0.5,"2":1,"40":"0.25"},)"
        R"("propMap":{"1002":{"val":6},"4001":{"val":"90.0"}}}]})");
    ASSERT_TRUE(parsed.reply) << parsed.error;
    const auto& a = parsed.reply->AvInfoList->front();
    ASSERT_EQ(a.SkillLvMap->size(), 3u);
    // Each value is ten times its key, so a value that landed beside the wrong key would show up
    // as well as a wrong position.
    EXPECT_EQ((*a.SkillLvMap)[0], (std::pair<std::int64_t, std::int64_t>{3, 30}));
    EXPECT_EQ((*a.SkillLvMap)[1], (std::pair<std::int64_t, std::int64_t>{1, 10}));
    EXPECT_EQ((*a.SkillLvMap)[2], (std::pair<std::int64_t, std::int64_t>{2, 20}));
    EXPECT_EQ((*a.fpMap)[0].first, 46.0f);
    EXPECT_EQ((*a.fpMap)[2].second, 0.25f);
    EXPECT_EQ((*a.pMap)[0].first, 1002.0f);
    EXPECT_EQ((*a.pMap)[1].second.Val, 90.0f);
}

TEST(ShowcaseReplyParser, AbsentAndNullKeysLeaveFieldsEmpty) {
    // One body leaves the keys out and the other sets them to null; both must end in the same
    // empty fields.
    for (const char* body : {"{}", R"({"playerInfo":null,"avatarInfoList":null,"uid":null,"ttl":null})"}) {
        const auto parsed = game::ParseShowcaseReply(body);
        ASSERT_TRUE(parsed.reply) << body << ": " << parsed.error;
        EXPECT_FALSE(parsed.reply->PlayerInfo) << body;
        EXPECT_FALSE(parsed.reply->AvInfoList) << body;
        // UID is plain text rather than an optional, so absence reads as an empty string.
        EXPECT_EQ(parsed.reply->UID, "") << body;
        EXPECT_FALSE(parsed.reply->Ttl) << body;
    }
    // An unknown key is skipped together with its nested contents, and known keys beside it still
    // bind.
    const auto partial = game::ParseShowcaseReply(
        R"({"playerInfo":{"nickname":"Moss","unknownKey":[1,2,{"x":3}]},"avatarInfoList":[{"avatarId":7}]})");
    ASSERT_TRUE(partial.reply) << partial.error;
    EXPECT_EQ(partial.reply->PlayerInfo->Nickname, "Moss");
    EXPECT_EQ(partial.reply->PlayerInfo->Level, "");
    EXPECT_FALSE(partial.reply->PlayerInfo->ShowAvInfoList);
    const auto& a = partial.reply->AvInfoList->front();
    EXPECT_EQ(a.avatarId, "7");
    EXPECT_FALSE(a.fpMap);
    EXPECT_FALSE(a.EquipList);
    // SkillDepotId is a plain integer, so a missing key reads as 0 and cannot be told from a 0
    // that was sent.
    EXPECT_EQ(a.SkillDepotId, 0);
}

TEST(ShowcaseReplyParser, ValuesThatDoNotFitRejectTheWholeReply) {
    // Several bodies sit just past a limit: 1e39 is above the largest float (about 3.4e38), and
    // 18446744073709551615 is 2^64 - 1, which fits an unsigned 64-bit integer but not a signed
    // one. Others have the wrong shape, such as a list where an object belongs.
    const struct {
        const char* body;
        const char* where;  // part of the reason
    } cases[] = {
        {"", "not JSON"},
        {R"({"playerInfo": {"nickname": "Brokenl)", "not JSON"},
        {"[1, 2]", "not a JSON object"},
        {R"({"playerInfo": {"nickname": {"first": "a"}}})", "playerInfo.nickname"},
        {R"({"playerInfo": []})", "playerInfo"},
        {R"({"avatarInfoList": {"0": {}}})", "avatarInfoList"},
        {R"({"avatarInfoList": [17]})", "avatarInfoList[0]"},
        {R"({"avatarInfoList": [{"propMap": {"level": {"val": 1}}}]})", "avatarInfoList[0].propMap"},
        {R"({"avatarInfoList": [{"fightPropMap": {"20": "lots"}}]})", "avatarInfoList[0].fightPropMap.20"},
        {R"({"avatarInfoList": [{"fightPropMap": {"20": 1e39}}]})", "avatarInfoList[0].fightPropMap.20"},
        {R"({"avatarInfoList": [{"fightPropMap": {"20": "nan"}}]})", "avatarInfoList[0].fightPropMap.20"},
        {R"({"avatarInfoList": [{"skillDepotId": 1.5}]})", "skillDepotId"},
        {R"({"avatarInfoList": [{"skillLevelMap": {"10011": 1e30}}]})", "skillLevelMap.10011"},
        {R"({"avatarInfoList": [{"skillLevelMap": {"10011": 18446744073709551615}}]})", "skillLevelMap.10011"},
        {R"({"avatarInfoList": [{"skillLevelMap": {"1.5": 1}}]})", "skillLevelMap"},
        {R"({"avatarInfoList": [{"equipList": [{"flat": {"weaponStats": [{"statValue": true}]}}]}]})",
         "equipList[0].flat.weaponStats[0].statValue"},
        {R"({"avatarInfoList": [{"talentIdList": "1,2,3"}]})", "talentIdList"},
        {R"({"ttl": "soon"})", "ttl"},
    };
    for (const auto& c : cases) {
        const auto parsed = game::ParseShowcaseReply(c.body);
        EXPECT_FALSE(parsed.reply) << c.body;
        // The reason has to contain the path of the offending value, with list positions counted
        // from zero. As this is a substring search, a short entry such as "playerInfo" would also
        // match a longer path beneath it.
        EXPECT_NE(parsed.error.find(c.where), std::string::npos) << c.body << " gave: " << parsed.error;
    }
}

}  // namespace
