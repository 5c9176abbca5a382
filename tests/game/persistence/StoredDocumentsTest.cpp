// The stored records as documents: every field under its own name, in its
// own encoding, and back into the same record. The documents are what the
// save files hold, so the names here are the files' names, not the code's.

#include <gtest/gtest.h>

#include "game/persistence/StoredDocuments.h"

namespace game {
namespace {

using docs::Json;

// No two fields share a value, so a field stored under another's name
// cannot read back as itself.
MyCharacterSave EveryFieldSet() {
    MyCharacterSave s;
    s.CharID = 2040;
    s.Element = eElementType::Dendro;
    s.MemeName = "Bramblecap";
    s.Rarity = 4;
    s.BodyType = eBodyType::AdultF;
    s.CopiesOwned = 6;
    s.JoinTimestamp = 1766400000123;  // past 32 bits on purpose
    s.Exp = 987654321012;
    s.CurseSave = {{"hairFront", "Rowan/37"}, {"eyes", "Tamsin/12"}};
    s.CursedSkinColor = SerializableColor(0.125f, 0.25f, 0.375f, 0.5f);
    s.CursedHairColor = SerializableColor(0.625f, 0.75f, 0.875f, 0.0625f);
    return s;
}

TEST(StoredDocuments, ACharacterKeepsEveryFieldUnderItsNameAndReadsBack) {
    const MyCharacterSave s = EveryFieldSet();
    const Json doc = docs::FromCharacter(s);
    const Json expected = Json::parse(R"({
        "_id": 2040, "CharID": 2040, "Element": 5, "MemeName": "Bramblecap", "Rarity": 4, "BodyType": 4,
        "CopiesOwned": 6, "JoinTimestamp": 1766400000123, "Exp": 987654321012,
        "CurseSave": {"hairFront": "Rowan/37", "eyes": "Tamsin/12"},
        "CursedSkinColor": {"_r": 0.125, "_g": 0.25, "_b": 0.375, "_a": 0.5},
        "CursedHairColor": {"_r": 0.625, "_g": 0.75, "_b": 0.875, "_a": 0.0625}})");
    EXPECT_EQ(doc, expected) << doc.dump();
    EXPECT_EQ(docs::ToCharacter(doc), s);

    // A nickname nobody gave stays out of the document.
    MyCharacterSave unnamed = s;
    unnamed.MemeName.clear();
    const Json plain = docs::FromCharacter(unnamed);
    EXPECT_FALSE(plain.contains("MemeName"));
    EXPECT_EQ(docs::ToCharacter(plain), unnamed);
}

TEST(StoredDocuments, APullHistoryKeepsBothListsAndLeavesOutTheOneNeverSet) {
    const BannerHistory both{"limited", std::vector<std::int32_t>{5, 1003, 5}, std::vector<std::int32_t>{1003}};
    const Json doc = docs::FromHistory(both);
    EXPECT_EQ(doc, Json::parse(R"({"_id": "limited", "BannerType": "limited", "PulledItems": [5, 1003, 5], "NewItems": [1003]})"))
        << doc.dump();
    EXPECT_EQ(docs::ToHistory(doc), both);

    const BannerHistory general{"general", std::nullopt, std::vector<std::int32_t>{}};
    const Json g = docs::FromHistory(general);
    EXPECT_EQ(g, Json::parse(R"({"_id": "general", "BannerType": "general", "NewItems": []})")) << g.dump();
    EXPECT_EQ(docs::ToHistory(g), general);
}

// A history written before pulls kept their details: the record reads with
// defaults for every pull, and the next wish pads the lists so that each
// entry again stands at its pull's index.
TEST(StoredDocuments, AnEarlierHistoryReadsWithDefaultsAndGrowsAligned) {
    const Json old = Json::parse(R"({"_id": "limited", "BannerType": "limited", "PulledItems": [1000, 17, 4]})");
    BannerHistory h = docs::ToHistory(old);
    EXPECT_EQ(h.PulledItems, (std::vector<std::int32_t>{1000, 17, 4}));
    EXPECT_FALSE(h.PulledAt || h.Pity || h.FiftyFifty);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(h.DetailsOf(i), PullDetails{}) << i;
    // Saved unchanged, it keeps its old shape.
    EXPECT_EQ(docs::FromHistory(h), old);

    h.AppendPull(60, PullDetails{1'766'400'000'123, 77, "radiance"});
    const Json doc = docs::FromHistory(h);
    EXPECT_EQ(doc, Json::parse(R"({"_id": "limited", "BannerType": "limited", "PulledItems": [1000, 17, 4, 60],
        "PulledAt": [0, 0, 0, 1766400000123], "Pity": [0, 0, 0, 77], "FiftyFifty": ["", "", "", "radiance"]})"))
        << doc.dump();
    const BannerHistory back = docs::ToHistory(doc);
    EXPECT_EQ(back, h);
    EXPECT_EQ(back.DetailsOf(1), PullDetails{});
    EXPECT_EQ(back.DetailsOf(3), (PullDetails{1'766'400'000'123, 77, "radiance"}));
}

// Lists of another length than PulledItems (cut short, or edited) end with
// the newest pull; an entry that cannot be read stays in its place as "not
// known" instead of moving the older details onto the wrong pulls.
TEST(StoredDocuments, PullDetailsStayWithTheirPulls) {
    const BannerHistory h = docs::ToHistory(Json::parse(R"({"BannerType": "weapon", "PulledItems": [1, 2, 3, 4],
        "Pity": [5, "x", 7], "FiftyFifty": ["a", "b", "c", "d", "won", 9], "PulledAt": [-1.5]})"));
    ASSERT_TRUE(h.Pity);
    EXPECT_EQ(*h.Pity, (std::vector<std::int32_t>{5, 0, 7}));
    struct Case {
        std::size_t pull;
        PullDetails want;
    };
    for (const Case& c : {Case{0, {0, 0, "c"}}, Case{1, {0, 5, "d"}}, Case{2, {0, 0, "won"}}, Case{3, {0, 7, ""}},
                         Case{4, {}}}) {
        EXPECT_EQ(h.DetailsOf(c.pull), c.want) << "pull " << c.pull;
    }
    BannerHistory grown = h;
    grown.AppendPull(5, PullDetails{9, 1, ""});
    EXPECT_EQ(grown.Pity->size(), 5u);
    EXPECT_EQ(grown.FiftyFifty->size(), 5u);
    EXPECT_EQ(grown.PulledAt->size(), 5u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(grown.DetailsOf(i), h.DetailsOf(i)) << i;
    EXPECT_EQ(grown.DetailsOf(4), (PullDetails{9, 1, ""}));
}

// Older and newer builds share the files: what is missing or of another
// type keeps the empty record's value, and what is unknown is ignored.
TEST(StoredDocuments, ReadingIsForgiving) {
    const Json odd = Json::parse(R"({"CharID": "2040", "Rarity": 4.5, "Exp": 12, "CopiesOwned": 99999999999,
        "CurseSave": {"eyes": 3, "hairFront": "Rowan/37"}, "CursedSkinColor": {"_r": 0.5, "_g": "x"}, "Future": true})");
    const MyCharacterSave s = docs::ToCharacter(odd);
    MyCharacterSave expected;
    expected.Exp = 12;
    expected.CurseSave = {{"hairFront", "Rowan/37"}};
    expected.CursedSkinColor._r = 0.5f;
    EXPECT_EQ(s, expected);
    EXPECT_EQ(docs::ToCharacter(Json::array()), MyCharacterSave{});
    EXPECT_EQ(docs::ToHistory(Json::parse(R"({"BannerType": "weapon", "PulledItems": [1, "2", 3]})")),
              (BannerHistory{"weapon", std::vector<std::int32_t>{1, 3}, std::nullopt}));
}

}  // namespace
}  // namespace game
