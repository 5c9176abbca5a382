#pragma once
// How the stored records look as documents. Enumerations are their 32-bit
// numbers, colours objects of four floats (_r, _g, _b, _a), maps objects of
// strings. Reading is forgiving: a missing field, or one of the wrong type,
// keeps the value of the record's empty constructor; unknown fields are
// ignored, so documents of older and newer builds both read.

#include <nlohmann/json.hpp>

#include "game/persistence/BannerHistory.h"
#include "game/persistence/MyCharacterSave.h"

namespace game::docs {

using Json = nlohmann::json;

Json FromCharacter(const MyCharacterSave& ch);  // _id = CharID
MyCharacterSave ToCharacter(const Json& doc);

Json FromHistory(const BannerHistory& h);  // _id = BannerType
BannerHistory ToHistory(const Json& doc);

Json FromColor(const SerializableColor& c);
SerializableColor ToColor(const Json& doc);

// A legacy whole-record document ("MyCharacters", "MyCursedChars"): the
// stored fields plus the internal name, which the bred-character log uses.
CharacterDataTree ToLegacyRecord(const Json& doc);

}  // namespace game::docs
