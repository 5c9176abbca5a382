/*
 * Checks where DBLocal puts each kind of data and that it comes back unharmed. Characters and
 * banner histories go to the general database, which a game reset empties; bred characters, saved
 * uids and unlocked banners go to the persistent one, which outlives it. The tests write through
 * DBLocal, then look at the raw documents through General and Persistent, or plant documents there
 * that DBLocal itself would not write. Init has to come before any save that should last, and
 * Restart stands between writing and reading where the data must survive a new start.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "game/persistence/PrefKeys.h"
#include "platform/localization/Localization.h"
#include "game/persistence/StoredDocuments.h"
#include "tests/game/persistence/PersistenceFixture.h"

using game::BannerHistory;
using game::CharacterDataTree;
using game::DBLocal;
using game::eBodyType;
using game::eElementType;
using game::MyCharacterSave;
using game::SerializableColor;
using Json = nlohmann::json;

namespace {

// Builds a character whose saved fields hold distinct, telling values, so that a lost field or
// swapped colour channels show up in a round trip. The body defaults to a real one because saving
// a stored bred character with body None deletes it.
CharacterDataTree Record(int id, eBodyType body = eBodyType::TeenF) {
    CharacterDataTree ch;
    ch.CharID = id;
    ch.Name = "Rec" + std::to_string(id);
    ch.Element = eElementType::Cryo;
    ch.MemeName = "Nick " + std::to_string(id);
    ch.Rarity = 5;
    ch.BodyType = body;
    ch.CopiesOwned = 3;
    ch.JoinTimestamp = 1766400000123;  // beyond 32 bits on purpose
    ch.Exp = 30001;
    ch.CurseSave = {{"hairFront", "Rowan/37"}, {"eyes", "Tamsin/12"}};
    ch.CursedSkinColor = SerializableColor(0.25f, 0.5f, 0.75f, 1.0f);
    ch.CursedHairColor = SerializableColor(0.1f, 0.2f, 0.3f, 0.4f);
    return ch;
}

// Compares field by field so that a failure names the field that differs. A newly saved field
// needs a line here and a value in Record, or its loss goes unnoticed.
void ExpectSameSave(const MyCharacterSave& a, const MyCharacterSave& b) {
    EXPECT_EQ(a.CharID, b.CharID);
    EXPECT_EQ(a.Element, b.Element);
    EXPECT_EQ(a.MemeName, b.MemeName);
    EXPECT_EQ(a.Rarity, b.Rarity);
    EXPECT_EQ(a.BodyType, b.BodyType);
    EXPECT_EQ(a.CopiesOwned, b.CopiesOwned);
    EXPECT_EQ(a.JoinTimestamp, b.JoinTimestamp);
    EXPECT_EQ(a.Exp, b.Exp);
    EXPECT_EQ(a.CurseSave, b.CurseSave);
    EXPECT_EQ(a.CursedSkinColor, b.CursedSkinColor);
    EXPECT_EQ(a.CursedHairColor, b.CursedHairColor);
}

// Reads in binary mode so that no line-end translation can hide or invent a difference. A file
// that cannot be opened gives an empty string, not an error.
std::string FileBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DBLocalTest : public glimmer_test::PersistenceTest {};

TEST_F(DBLocalTest, OneLiveInstanceDuplicatesStandAsideAndDestructionClearsIt) {
    // Drops the current instance, so the call to Instance below has to provide one by itself.
    DBLocal::Replace(nullptr);
    DBLocal& first = DBLocal::Instance();
    EXPECT_FALSE(first.IsDuplicate());
    EXPECT_EQ(&DBLocal::Instance(), &first);
    {
        // Built while the first is alive, so it marks itself as a duplicate and does not take
        // over. The inner block destroys it before the last check.
        DBLocal scenePlaced;  // a second one in a reloaded scene
        EXPECT_TRUE(scenePlaced.IsDuplicate());
        EXPECT_EQ(&DBLocal::Instance(), &first);
    }
    // The duplicate's destruction cleared the instance; the next call finds
    // the survivor instead of making a third.
    EXPECT_EQ(&DBLocal::Instance(), &first);
}

TEST_F(DBLocalTest, BeforeInitSaversDoNothingAndReadersAnswerNone) {
    DBLocal& db = Db();
    db.SaveCharacterInfo(Record(5));
    // 2002 is a bred id, so SaveCharacterInfo hands the record on to SaveCursedCharInfo. That is
    // why two different null messages are expected below, one from each path.
    db.SaveCharacterInfo(Record(2002));
    db.SavePullHistory(BannerHistory{"limited", std::vector<int>{1}, std::nullopt});
    db.SaveUidToDict("700000001", "x");
    db.SaveAddUnlockedBanner(711);
    EXPECT_TRUE(Logged("generalDB is null??"));
    EXPECT_TRUE(Logged("saving cursed char instead"));
    EXPECT_TRUE(Logged("SaveCursedCharInfo:: PersistentDB is null??"));
    // Before Init the readers answer with no value at all; after Init an empty collection answers
    // with a list of size 0. Callers can tell the two apart.
    EXPECT_FALSE(db.ReadAllCharacterInfo().has_value());
    EXPECT_FALSE(db.ReadAllCursedCharInfo().has_value());
    EXPECT_FALSE(db.ReadPullHistory("limited").has_value());
    EXPECT_TRUE(db.ReadAllSavedUids().empty());
    // Banner 10 counts as open even with no database to ask, while 711 needs a stored record.
    EXPECT_TRUE(db.CheckIfBannerUnlocked(10));
    EXPECT_FALSE(db.CheckIfBannerUnlocked(711));
    db.Init();
    EXPECT_EQ(db.ReadAllCharacterInfo()->size(), 0u);
    // The refused saves were dropped, not queued: opening the databases does not bring them back.
    EXPECT_EQ(General("MyBannerHistory").Count(), 0);
    EXPECT_EQ(Persistent("UnlockedBanners").Count(), 0);
}

TEST_F(DBLocalTest, InitOpensOnceAndLogsInOrder) {
    Db().Init();
    Db().Init();
    std::vector<std::string> opens;
    for (const auto& l : lines) {
        // rfind with position 0 is a starts-with test. It keeps just the opening messages, so
        // other log lines cannot upset the comparison.
        if (l.rfind("DBLOCAL::::Init", 0) == 0) opens.push_back(l);
    }
    // Comparing the whole list checks two things at once: general opens before persistent, and the
    // second Init opens nothing.
    EXPECT_EQ(opens, (std::vector<std::string>{"DBLOCAL::::InitGeneralDB", "DBLOCAL::::InitPersistentDB"}));
    EXPECT_NE(Db().GeneralDB, nullptr);
    EXPECT_NE(Db().PersistentDB, nullptr);
}

TEST_F(DBLocalTest, CharactersAreRoutedByIdAndRoundTripEveryField) {
    Db().Init();
    struct Case {
        int id;
        bool general;
    };
    // The ids sit on the edges of the routing rule: 2001 is the last ordinary one before the bred
    // ids begin at 2002, and 3000 is an ordinary id among the bred ones.
    const Case cases[] = {{5, true}, {1005, true}, {2000, true}, {2001, true}, {3000, true},
                          {2002, false}, {2081, false}, {9999, false}};
    for (const auto& c : cases) Db().SaveCharacterInfo(Record(c.id));
    for (const auto& c : cases) {
        // Both collections are checked for each id, so a record written to the two of them would
        // fail as well.
        EXPECT_EQ(General("MyCharacterInfo").Exists("CharID", c.id), c.general) << c.id;
        EXPECT_EQ(Persistent("MyCursedCharInfo").Exists("CharID", c.id), !c.general) << c.id;
    }
    // Saving again updates in place.
    CharacterDataTree again = Record(5);
    again.CopiesOwned = 7;
    // An emptied nickname must overwrite the stored one. If the saver skipped empty fields, the
    // old "Nick 5" would come back.
    again.MemeName.clear();
    Db().SaveCharacterInfo(again);

    Restart();
    auto general = Db().ReadAllCharacterInfo();
    auto cursed = Db().ReadAllCursedCharInfo();
    ASSERT_TRUE(general && cursed);
    // Six saves went to the general collection but five records return, because the second save of
    // id 5 replaced the first and kept its place at the front.
    ASSERT_EQ(general->size(), 5u);
    ASSERT_EQ(cursed->size(), 3u);
    EXPECT_TRUE(Logged("readallchar info with count 5"));
    EXPECT_TRUE(Logged("readallCURSEDchar info with count 3"));
    ExpectSameSave((*general)[0], MyCharacterSave(again));
    ExpectSameSave((*cursed)[0], MyCharacterSave(Record(2002)));
    ExpectSameSave((*general)[4], MyCharacterSave(Record(3000)));
    // LoadSave is the way back into a record.
    CharacterDataTree fresh;
    fresh.LoadSave((*cursed)[0]);
    ExpectSameSave(MyCharacterSave(fresh), MyCharacterSave(Record(2002)));
}

TEST_F(DBLocalTest, BredCharacterWithoutBodyIsRemovedWhenStoredAndAddedWhenNot) {
    Db().Init();
    // The same call has two outcomes for a body of None. Here 2003 is not stored yet, so it is
    // added; further down, once it is stored, the call removes it.
    Db().SaveCursedCharInfo(Record(2003, eBodyType::None));
    EXPECT_TRUE(Logged("try add 2003, memename Nick 2003"));
    EXPECT_TRUE(Persistent("MyCursedCharInfo").Exists("CharID", 2003));
    // The clothing count of 2 matches the two CurseSave entries that Record fills in.
    EXPECT_TRUE(Logged("save CURSED info for Nick 2003 clothing count:2 element: Cryo, body:None"));

    Db().SaveCursedCharInfo(Record(2003, eBodyType::AdultM));
    EXPECT_EQ(game::docs::ToCharacter(*Persistent("MyCursedCharInfo").FindById(2003)).BodyType, eBodyType::AdultM);
    Db().SaveCursedCharInfo(Record(2003, eBodyType::None));
    EXPECT_TRUE(Logged("try update 2003, memename Nick 2003"));
    EXPECT_FALSE(Persistent("MyCursedCharInfo").Exists("CharID", 2003));
}

TEST_F(DBLocalTest, StrayBredRecordInTheGeneralCollectionIsReturnedOnceThenRemoved) {
    Db().Init();
    Db().SaveCharacterInfo(Record(17));
    // Inserted straight into the collection, since SaveCharacterInfo would send 2005 to the
    // persistent database instead.
    General("MyCharacterInfo").Insert(game::docs::FromCharacter(MyCharacterSave(Record(2005))));
    auto first = Db().ReadAllCharacterInfo();
    // The read that finds the stray still returns it and removes it from the collection in the
    // same pass, so the caller sees it one last time.
    ASSERT_EQ(first->size(), 2u);
    EXPECT_EQ((*first)[1].CharID, 2005);
    EXPECT_TRUE(Logged("REMOVING 2005"));
    auto second = Db().ReadAllCharacterInfo();
    ASSERT_EQ(second->size(), 1u);
    EXPECT_EQ((*second)[0].CharID, 17);
}

TEST_F(DBLocalTest, PullHistoryDocumentsAreReplacedWholeAndKeptApart) {
    Db().Init();
    EXPECT_FALSE(Db().ReadPullHistory("limited").has_value());
    for (const char* type : {"limited", "weapon", "standard"}) {
        Db().SavePullHistory(BannerHistory{type, std::vector<int>{1, 2, 3}, std::nullopt});
    }
    Db().SavePullHistory(BannerHistory{"general", std::nullopt, std::vector<int>{42, 43}});
    // Saving the same type again replaces the list: 42 and 43 must be gone, not joined by 44.
    Db().SavePullHistory(BannerHistory{"general", std::nullopt, std::vector<int>{44}});
    Db().SavePullHistory(BannerHistory{"weapon", std::vector<int>{1, 2, 3, 1002}, std::nullopt});
    Restart();
    const auto general = Db().ReadPullHistory("general");
    ASSERT_TRUE(general);
    EXPECT_EQ(general->NewItems, std::vector<int>{44});
    EXPECT_FALSE(general->PulledItems.has_value());
    // An unset list is left out of the document altogether, not written as null, so that reading
    // it gives no value instead of an empty list.
    EXPECT_FALSE(General("MyBannerHistory").FindById("general")->contains("PulledItems"));
    EXPECT_EQ(Db().ReadPullHistory("limited")->PulledItems, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Db().ReadPullHistory("weapon")->PulledItems, (std::vector<int>{1, 2, 3, 1002}));
    // The banner type is the document's key, so six saves over four types leave four documents.
    EXPECT_EQ(General("MyBannerHistory").Count(), 4);
}

TEST_F(DBLocalTest, SavedUidsSkipIncompleteDocumentsAndClear) {
    Db().Init();
    Db().SaveUidToDict("700000001", "first");
    Db().SaveUidToDict("700000001", "renamed");
    Db().SaveUidToDict("800000002", "other");
    // Two ways to be incomplete: no nick at all, and a nick that is a number. Each is skipped on
    // its own without spoiling the rest of the list.
    Persistent("UidSave").Insert(Json{{"_id", "900000003"}});
    Persistent("UidSave").Insert(Json{{"_id", "900000004"}, {"nick", 5}});
    const auto uids = Db().ReadAllSavedUids();
    EXPECT_EQ(uids, (std::map<std::string, std::string>{{"700000001", "renamed"}, {"800000002", "other"}}));
    Db().ClearAllSearchedUids();
    EXPECT_TRUE(Db().ReadAllSavedUids().empty());
    // Counts the raw documents, because the reader would hide the two incomplete ones if clearing
    // had left them behind.
    EXPECT_EQ(Persistent("UidSave").Count(), 0);
}

TEST_F(DBLocalTest, BannerUnlocksPersistAndTheStandardOneIsAlwaysOpen) {
    Db().Init();
    EXPECT_TRUE(Db().CheckIfBannerUnlocked(10));
    // 7.1 has no exact binary form, so this id also shows that a float is found again by equality
    // after being stored and reloaded.
    EXPECT_FALSE(Db().CheckIfBannerUnlocked(7.1f));
    Db().SaveAddUnlockedBanner(7.1f);
    Db().SaveAddUnlockedBanner(7.1f);
    Db().SaveAddUnlockedBanner(611);
    Restart();
    EXPECT_TRUE(Db().CheckIfBannerUnlocked(7.1f));
    EXPECT_TRUE(Db().CheckIfBannerUnlocked(611));
    EXPECT_FALSE(Db().CheckIfBannerUnlocked(612));
    // Three saves, two documents: unlocking a banner again adds no second record.
    EXPECT_EQ(Persistent("UnlockedBanners").Count(), 2);
}

TEST_F(DBLocalTest, GameResetClearsTheGeneralFileAndLeavesThePersistentOneUntouched) {
    Db().Init();
    Db().SaveCharacterInfo(Record(5));
    Db().SaveCharacterInfo(Record(2010));
    Db().SavePullHistory(BannerHistory{"limited", std::vector<int>{5}, std::nullopt});
    Db().SaveUidToDict("700000001", "nick");
    Db().SaveAddUnlockedBanner(711);
    // Pending writes must reach the disk before the bytes are taken, or the later comparison would
    // mix the saves above with the effect of the reset.
    ASSERT_TRUE(Store().CommitFrame());
    const std::string persistentBefore = FileBytes(dir.path() / "123");

    Db().ClearGeneralDB();
    game::PrefKeys::ResetAll();
    // Commits again so that a stray change to the persistent database would show in its file
    // before the comparison.
    ASSERT_TRUE(Store().CommitFrame());
    EXPECT_TRUE(Logged("DBLOCAL::::ClearGeneral"));
    EXPECT_EQ(FileBytes(dir.path() / "123"), persistentBefore);

    Restart();
    EXPECT_EQ(Db().ReadAllCharacterInfo()->size(), 0u);
    EXPECT_FALSE(Db().ReadPullHistory("limited").has_value());
    EXPECT_EQ(Db().ReadAllCursedCharInfo()->size(), 1u);
    EXPECT_TRUE(Db().CheckIfBannerUnlocked(711));
    EXPECT_EQ(Db().ReadAllSavedUids().size(), 1u);
}

TEST_F(DBLocalTest, LegacyCollectionsMoveOnceIncludingBredRecordsFromTheGeneralOne) {
    // An earlier build's files: whole records in the legacy collections.
    auto legacyDoc = [](int id) {
        // Starts from the current stored form and adds fields it does not use, so the move has to
        // pick out what it knows and ignore the rest.
        Json doc = game::docs::FromCharacter(MyCharacterSave(Record(id)));
        doc["Name"] = "Old" + std::to_string(id);
        doc["Splash"] = {{"instanceID", 1234}};  // fields the stored form does not know
        return doc;
    };
    General("MyCharacters").Insert(legacyDoc(5));
    General("MyCharacters").Insert(legacyDoc(3000));
    // A bred id in the general legacy collection. It must land with the bred characters, behind
    // the two that come from their own legacy collection.
    General("MyCharacters").Insert(legacyDoc(2004));
    Persistent("MyCursedChars").Insert(legacyDoc(2002));
    Persistent("MyCursedChars").Insert(legacyDoc(2003));
    ASSERT_TRUE(Store().CommitFrame());

    Db().Init();
    EXPECT_TRUE(Logged("copy over normal chars ONCE"));
    EXPECT_TRUE(Logged("copy over cursed chars ONCE"));
    // The old collections are emptied once their records are copied, so no character exists twice.
    EXPECT_EQ(General("MyCharacters").Count(), 0);
    EXPECT_EQ(Persistent("MyCursedChars").Count(), 0);
    std::vector<int> general, cursed;
    const auto generalList = Db().ReadAllCharacterInfo();
    const auto cursedList = Db().ReadAllCursedCharInfo();
    for (const auto& c : *generalList) general.push_back(c.CharID);
    for (const auto& c : *cursedList) cursed.push_back(c.CharID);
    EXPECT_EQ(general, (std::vector<int>{5, 3000}));
    EXPECT_EQ(cursed, (std::vector<int>{2002, 2003, 2004}));
    ExpectSameSave(cursedList->at(2), MyCharacterSave(Record(2004)));

    // Once the new collections hold documents the copy never runs again.
    General("MyCharacters").Insert(legacyDoc(6));
    // Forgets the messages of the first copy; otherwise the two checks below would find those and
    // fail.
    lines.clear();
    Restart();
    EXPECT_FALSE(Logged("copy over normal chars ONCE"));
    EXPECT_FALSE(Logged("copy over cursed chars ONCE"));
    // The record added afterwards stays where it is, neither copied nor deleted.
    EXPECT_EQ(General("MyCharacters").Count(), 1);
}

TEST_F(DBLocalTest, DocumentsWithMissingWrongOrUnknownFieldsReadAsConstructorDefaults) {
    Db().Init();
    Persistent("MyCursedCharInfo")
        .Insert(Json{{"_id", 2009},
                     {"CharID", 2009},
                     {"Rarity", "five"},
                     {"CopiesOwned", 4294967296LL},
                     {"CurseSave", {{"eyes", "Rowan/1"}, {"bad", 3}}},
                     {"CursedHairColor", {{"_r", 0.5}}},
                     {"FutureField", {1, 2}}});
    const auto list = Db().ReadAllCursedCharInfo();
    ASSERT_EQ(list->size(), 1u);
    const MyCharacterSave& ch = list->front();
    EXPECT_EQ(ch.CharID, 2009);
    // A value of the wrong type costs just that field, and the character is still returned with
    // the default in its place.
    EXPECT_EQ(ch.Rarity, 0);
    EXPECT_EQ(ch.CopiesOwned, 0);
    EXPECT_EQ(ch.MemeName, "");
    // Inside a map the same rule holds per entry: "bad" is dropped for its number and "eyes"
    // stays.
    EXPECT_EQ(ch.CurseSave, (std::map<std::string, std::string>{{"eyes", "Rowan/1"}}));
    EXPECT_EQ(ch.CursedSkinColor, SerializableColor());
    // Colour channels are filled in one by one, so the lone stored red of 0.5 is kept and the
    // missing channels become 1.
    EXPECT_EQ(ch.CursedHairColor, SerializableColor(0.5f, 1, 1, 1));
}

// Numbers beyond what a field holds are refused, never wrapped: 4294967301
// is not 5 copies, 18446744073709551615 not -1, and a list keeps only ids
// that fit; a negative count reads as none.
TEST_F(DBLocalTest, StoredNumbersOutsideTheirRangeAreRefusedNotWrapped) {
    Db().Init();
    struct Case {
        Json copies;
        std::int32_t read;
    };
    // 2147483647 is the largest 32-bit signed number and must pass unchanged, which catches a
    // range check that is off by one.
    const Case cases[] = {{4294967301LL, 0}, {18446744073709551615ULL, 0}, {-3, 0}, {2147483647, 2147483647}, {7, 7}};
    int id = 1;
    for (const Case& c : cases) {
        // The same number goes into a 32-bit and a 64-bit field, so 4294967301 has to be refused
        // as copies and kept as experience. Ids count up with the cases, which lets the list be
        // matched by index.
        General("MyCharacterInfo").Upsert(Json{{"_id", id}, {"CharID", id}, {"CopiesOwned", c.copies}, {"Exp", c.copies}});
        ++id;
    }
    General("MyBannerHistory")
        .Upsert(Json{{"_id", "limited"},
                     {"BannerType", "limited"},
                     {"PulledItems", Json::array({5, 4294967301LL, 18446744073709551615ULL, 1003})}});
    const auto list = Db().ReadAllCharacterInfo();
    ASSERT_EQ(list->size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].copies.dump());
        EXPECT_EQ((*list)[i].CopiesOwned, cases[i].read);
    }
    EXPECT_EQ((*list)[1].Exp, 0) << "above the 64-bit signed range";
    EXPECT_EQ((*list)[0].Exp, 4294967301LL) << "Exp is 64 bits wide";
    const auto history = Db().ReadPullHistory("limited");
    ASSERT_TRUE(history && history->PulledItems);
    // Numbers that do not fit are left out of the list, and those around them keep their order.
    EXPECT_EQ(*history->PulledItems, (std::vector<std::int32_t>{5, 1003}));
}

TEST_F(DBLocalTest, TimestampsAreWholeMillisecondsSince1970) {
    using namespace std::chrono;
    // The extra 999 microseconds must be cut off: rounding would give a timestamp ending in 124.
    const auto t = DBLocal::EpochStart + milliseconds(1766400000123) + microseconds(999);
    EXPECT_EQ(DBLocal::ConvertDateTimeToTimestamp(t), 1766400000123);
    EXPECT_EQ(DBLocal::ConvertLongToTimestamp(1766400000123), DBLocal::EpochStart + milliseconds(1766400000123));
    EXPECT_EQ(DBLocal::ConvertDateTimeToTimestamp(DBLocal::EpochStart), 0);
    // One day before 1970 is a negative timestamp and has to survive the way there and back.
    EXPECT_EQ(DBLocal::ConvertDateTimeToTimestamp(DBLocal::ConvertLongToTimestamp(-86400000)), -86400000);
    // Out-of-range stored times stay inside the clock's range instead of wrapping.
    EXPECT_GT(DBLocal::ConvertLongToTimestamp(INT64_MAX), DBLocal::ConvertLongToTimestamp(1766400000123));
    EXPECT_LT(DBLocal::ConvertLongToTimestamp(INT64_MIN), DBLocal::EpochStart);
}

TEST_F(DBLocalTest, AnUnreadableSaveLeavesOneNoticeForThePlayer) {
    Db().Init();
    EXPECT_FALSE(Db().PendingStorageNotice().has_value());
    game::DBLocal::Replace(nullptr);
    // DBLocal and the shared storage are let go, in that order, before the file is overwritten, so
    // neither still holds the old contents when Open reads the junk.
    platform::storage::SetShared(nullptr);
    { std::ofstream(dir.path() / "314", std::ios::binary | std::ios::trunc) << std::string(4096, 'q'); }
    Open();
    Db().Init();
    EXPECT_EQ(Db().PendingStorageNotice(), std::optional<std::string>("StorageRecovered"));
    // The notice stays pending until it is reported as shown, so it is not lost if it cannot be
    // displayed at once.
    Db().StorageNoticeShown();
    EXPECT_FALSE(Db().PendingStorageNotice().has_value());

    // The notice is one sentence in every language of the game's table.
    platform::Localization table;
    ASSERT_TRUE(table.LoadFile(std::string(GLIMMER_SOURCE_DIR) + "/assets/Text/localization.csv")) << table.error();
    for (const auto& language : table.Languages()) {
        // The notice is a key into the text table, so a language without an entry would leave the
        // player with no message.
        const auto text = table.Find(DBLocal::kStorageRecoveredKey, language);
        ASSERT_TRUE(text.has_value()) << language;
        EXPECT_FALSE(text->empty()) << language;
        EXPECT_EQ(text->find('\n'), std::string::npos) << language;
    }
}

}  // namespace
