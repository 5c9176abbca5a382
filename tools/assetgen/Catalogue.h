#pragma once
// The parts of the authored catalogue that the generator needs: who the
// records are, how they look, and which asset addresses they list. Element,
// body type, weapon kind and the id ranges are the game's own
// (game/catalogue/CatalogueKinds.h), kept here as their numbers.

#include "tools/assetgen/Paint.h"

#include <string>
#include <vector>

#include "game/catalogue/CatalogueKinds.h"

namespace assetgen {

struct Record {
    int id = 0;
    std::string name;
    int element = 0;   // game::eElementType
    int rarity = 4;
    int bodyType = 0;  // game::eBodyType
    // The authored WeaponType, as game::eWeaponType numbers it: 0 none,
    // 1 bow, 2 catalyst, 3 claymore, 4 polearm, 5 sword.
    int weaponType = 0;
    Rgba hair{0.35, 0.25, 0.2, 1};
    Rgba skin{1.0, 0.88, 0.78, 1};
    // The character's own colours beyond hair and skin; alpha 0 when the
    // record names none, so the art falls back to its element's palette.
    Rgba eye{0, 0, 0, 0};
    Rgba outfit{0, 0, 0, 0};
    // From the record's Traits: the kind of weapon the character is drawn
    // holding (game::eWeaponType numbers, 0 none), home place and temperament.
    int heldWeapon = 0;
    std::string place;
    std::string temperament;
    // A weapon's place among the weapons of its kind and rarity, in id order
    // (set by LoadCatalogue; -1 for a record read alone): neighbours in one
    // group take different stones so they never share a colour.
    int stone = -1;
    // Every "Assets/..." address the record names (art and voice), in file order.
    std::vector<std::string> addresses;
    bool IsWeapon() const { return game::IsWeaponId(id); }
    // A stable description of everything that shapes this record's art.
    std::string Fingerprint() const;
};

// Reads every *.json file of `folder` (an array of records, or an object whose
// "data" member is one, or a single record). Throws std::runtime_error with
// the file and record at fault; a weapon must say its WeaponType.
std::vector<Record> LoadCatalogue(const std::string& folder);
std::vector<Record> ParseCatalogueJson(const std::string& text, const std::string& sourceName);

}  // namespace assetgen
