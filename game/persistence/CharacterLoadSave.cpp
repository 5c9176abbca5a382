// Kept apart from CharacterDataTree.cpp so the record header never needs the
// storage header, which itself builds on the record.
#include "game/persistence/MyCharacterSave.h"
#include "game/catalogue/CharacterDataTree.h"

namespace game {

void CharacterDataTree::LoadSave(const MyCharacterSave& ch) { CopySavedFields(ch, *this); }

}  // namespace game
