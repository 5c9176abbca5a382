#pragma once
// Reads the authored catalogue (assets/catalogue/*.json) into records.
//
// The data is checked field by field as it is read: a missing field, a value
// of the wrong type or out of range, an unknown field (usually a typo that
// would otherwise vanish silently) or a duplicate id is reported with the
// file, the record and the field, and nothing is returned. The game refuses
// to start on such data rather than run with a half-read catalogue.
//
// Record format (one JSON object per record):
//   CharID, ID (ints), Name (text), Rarity (int), Element, BodyType (enum
//   names), WeaponType (weapons only: Bow, Catalyst, Claymore, Polearm,
//   Sword), BannersAdded (texts, dots allowed: "7.1.1"), StandardBannerAvailable
//   (bool), Portrait, Splash (addresses), ConSprs (addresses), and optionally
//   VoiceENG, VoiceCN (addresses), SkinColor, HairColor ("#RRGGBB[AA]"),
//   MemeName, MemeBannerDesc, MemeDesc (texts).

#include <optional>
#include <string>
#include <string_view>

#include "game/catalogue/CharacterDataTree.h"

namespace game {

struct Catalogue {
    CharacterDatabase CharData;
    CharacterDatabase WepData;
    CharacterDatabase MCData;
    CharacterPtr CharAloy;
};

enum class CatalogueFile { CharData, WepData, MCData, CharAloy };

const char* CatalogueFileName(CatalogueFile file);  // "CharData.json", ...

struct CatalogueLoadResult {
    std::optional<Catalogue> catalogue;
    std::string error;  // one line naming file, record and field; empty on success

    bool ok() const { return catalogue.has_value(); }
};

// Reads the four files of `folder`. Ids must be unique across all of them.
CatalogueLoadResult LoadCatalogue(const std::string& folder);

// One file's text; `error` gets the message when it returns nullopt.
// For CatalogueFile::CharAloy the database holds the single record.
std::optional<CharacterDatabase> ParseCatalogueFile(CatalogueFile file, std::string_view jsonText, std::string& error);

// Where the catalogue lives under an asset root ("<root>/catalogue").
std::string CatalogueFolderUnder(const std::string& assetRoot);

}  // namespace game
