// Kept apart from CharacterDataTree.cpp so the record header never needs the
// storage header, which itself builds on the record.
#include "game/persistence/MyCharacterSave.h"
#include "game/wish/CharacterDataTree.h"

namespace game {

void CharacterDataTree::LoadSave(const MyCharacterSave& ch) {
    CharID = ch.CharID;
    Element = ch.Element;
    MemeName = ch.MemeName;
    Rarity = ch.Rarity;
    BodyType = ch.BodyType;
    CopiesOwned = ch.CopiesOwned;
    JoinTimestamp = ch.JoinTimestamp;
    Exp = ch.Exp;
    CurseSave = ch.CurseSave;
    CursedSkinColor = ch.CursedSkinColor;
    CursedHairColor = ch.CursedHairColor;
}

}  // namespace game
