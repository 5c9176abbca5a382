#pragma once
// The stored form of a character's mutable state: one document per character
// in "MyCharacterInfo" (authored records) or "MyCursedCharInfo" (bred ones).
// CharacterDataTree::LoadSave is the inverse of the constructor below; keep
// the two field lists the same.

#include <cstdint>
#include <map>
#include <string>

#include "game/wish/CharacterDataTree.h"

namespace game {

class MyCharacterSave {
public:
    std::int32_t CharID = 0;
    eElementType Element = eElementType::None;
    std::string MemeName;
    std::int32_t Rarity = 0;
    eBodyType BodyType = eBodyType::None;
    std::int32_t CopiesOwned = 0;
    std::int64_t JoinTimestamp = 0;
    std::int64_t Exp = 0;
    std::map<std::string, std::string> CurseSave;
    SerializableColor CursedSkinColor;
    SerializableColor CursedHairColor;

    MyCharacterSave() = default;
    explicit MyCharacterSave(const CharacterDataTree& ch)
        : CharID(ch.CharID),
          Element(ch.Element),
          MemeName(ch.MemeName),
          Rarity(ch.Rarity),
          BodyType(ch.BodyType),
          CopiesOwned(ch.CopiesOwned),
          JoinTimestamp(ch.JoinTimestamp),
          Exp(ch.Exp),
          CurseSave(ch.CurseSave),
          CursedSkinColor(ch.CursedSkinColor),
          CursedHairColor(ch.CursedHairColor) {}
};

}  // namespace game
