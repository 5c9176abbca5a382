// Where a ten-pull's items land on the grid and which cards read "new".

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/presentation/WishDisplayCardItem.h"

namespace {

using game::CharacterPtr;
using game::eElementType;

CharacterPtr Item(int id, int rarity, eElementType element, int copies) {
    auto c = std::make_shared<game::CharacterDataTree>();
    c->CharID = id;
    c->Rarity = rarity;
    c->Element = element;
    c->CopiesOwned = copies;
    c->Name = "item" + std::to_string(id);
    return c;
}

TEST(WishGridOrder, GroupsByRarityAndKindWithFirstCopiesInFront) {
    const auto pyro = eElementType::Pyro;
    const auto none = eElementType::None;
    auto oldBlade = Item(1100, 3, none, 5);    // drawn twice, long owned
    auto twinNew = Item(30, 4, eElementType::Hydro, 2);  // both copies drawn now
    auto firstBow = Item(1101, 3, none, 1);    // a first 3-star weapon
    auto veteran = Item(7, 5, pyro, 11);       // past ten copies
    auto polearm = Item(1050, 4, none, 3);
    auto secondCopy = Item(1102, 3, none, 2);  // second copy overall
    auto newSword = Item(1060, 5, none, 1);
    auto firstStaff = Item(1103, 3, none, 1);
    const std::vector<CharacterPtr> drawn{oldBlade, twinNew, firstBow, twinNew, veteran,
                                          oldBlade, polearm, secondCopy, newSword, firstStaff};

    const auto grid = game::WishGridOrder(drawn);

    struct Expect {
        CharacterPtr item;
        bool isNew;
    };
    const std::vector<Expect> expected{
        {veteran, false},     // 5-star characters
        {newSword, true},     // 5-star weapons
        {twinNew, true},      // 4-star characters: only the first of the pair is new
        {twinNew, false},
        {polearm, false},     // 4-star weapons
        {firstStaff, true},   // 3-star items: the later first copy leads
        {firstBow, true},
        {oldBlade, false},    // then the rest in draw order
        {oldBlade, false},
        {secondCopy, false},
    };
    ASSERT_EQ(grid.size(), expected.size());
    for (std::size_t i = 0; i < grid.size(); ++i) {
        EXPECT_EQ(grid[i].item, expected[i].item) << "card " << i << " holds " << grid[i].item->CharID;
        EXPECT_EQ(grid[i].isNew, expected[i].isNew) << "card " << i;
    }
}

TEST(WishGridOrder, TenFirstCopiesOfOneItemMarkOnlyItsFirstCard) {
    auto same = Item(1104, 3, eElementType::None, 10);
    const auto grid = game::WishGridOrder(std::vector<CharacterPtr>(10, same));
    ASSERT_EQ(grid.size(), 10u);
    EXPECT_TRUE(grid[0].isNew);
    for (std::size_t i = 1; i < grid.size(); ++i) EXPECT_FALSE(grid[i].isNew) << i;

    same->CopiesOwned = 11;  // one copy owned before: nothing here is a first copy
    for (const auto& e : game::WishGridOrder(std::vector<CharacterPtr>(10, same))) EXPECT_FALSE(e.isNew);
}

}  // namespace
