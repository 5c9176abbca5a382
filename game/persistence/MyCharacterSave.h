#pragma once
// The stored form of a character's mutable state: one document per character
// in "MyCharacterInfo" (authored records) or "MyCursedCharInfo" (bred ones).
// Both directions, saving and CharacterDataTree::LoadSave, go through
// CopySavedFields, so a field added there is stored and loaded alike.

#include <cstdint>
#include <map>
#include <string>

#include "game/catalogue/CharacterDataTree.h"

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
    explicit MyCharacterSave(const CharacterDataTree& ch);

    bool operator==(const MyCharacterSave&) const = default;
};

// The one list of what a character keeps between sessions.
template <class From, class To>
void CopySavedFields(const From& from, To& to) {
    to.CharID = from.CharID;
    to.Element = from.Element;
    to.MemeName = from.MemeName;
    to.Rarity = from.Rarity;
    to.BodyType = from.BodyType;
    to.CopiesOwned = from.CopiesOwned;
    to.JoinTimestamp = from.JoinTimestamp;
    to.Exp = from.Exp;
    to.CurseSave = from.CurseSave;
    to.CursedSkinColor = from.CursedSkinColor;
    to.CursedHairColor = from.CursedHairColor;
}

inline MyCharacterSave::MyCharacterSave(const CharacterDataTree& ch) { CopySavedFields(ch, *this); }

}  // namespace game
