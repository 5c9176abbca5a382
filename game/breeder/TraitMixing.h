#pragma once
// Trait mixing: how two or more characters' doll looks combine into one.
// UI-free, so both doll rigs, the breeder and the tests share one order of
// draws. Every draw goes through engine::Random, in this order:
//
//   element parent, body parent, rarity, hair base, skin base,
//   blend? (partner, t), shift? (side, r, g, b),
//   skin? (layered: t | image: pale-or-dark, t),
//   one parent per hair part, per clothing part (the trousers rule), per
//   face and head part.
//
// No draw depends on whether a part picture exists, so a rig may compute the
// whole mix first and then ask for pictures; the draws come out the same.
//
// Also here: where a part picture of a character lives (its own folder and
// id, or, for a bred character, the folder and prefix its mix record names).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "game/catalogue/CharacterDataTree.h"

namespace game {

// ---- part pictures ------------------------------------------------------------

inline constexpr const char* kDollRoot = "Doll/";
inline constexpr const char* kDollDefaultFolder = "0Default/";

// Folder and file prefix of a part picture: "Doll/" + folder + "/" holds the
// file prefix + "_" + part.
struct PartSource {
    std::string folder;
    std::string prefix;

    // The mix record's form: folder + "/" + prefix.
    std::string Entry() const { return folder + "/" + prefix; }
    std::string Path() const { return std::string(kDollRoot) + folder + "/"; }
    std::string File(std::string_view part) const { return prefix + "_" + std::string(part); }
    bool operator==(const PartSource&) const = default;
};

// A mix record entry split at its first "/"; an entry without one is all folder.
PartSource SplitEntry(std::string_view entry);
// Where part `part` of `x` comes from: x's own name and id, unless x was bred
// and its mix record names the character that owns the picture.
PartSource SourceOfPart(const CharacterDataTree& x, std::string_view part);

// The colours a doll is tinted with: a catalogue character's own, a bred
// one's cursed colours.
engine::Color DollHairColor(const CharacterDataTree& ch);
engine::Color DollSkinColor(const CharacterDataTree& ch);

// ---- the mix --------------------------------------------------------------------

// The layered rig only darkens the skin; the image rig picks a pale or a
// dark target first.
enum class SkinRule { Darken, PaleOrDark };

// The part names a rig mixes, each group in its own order.
struct DollPartNames {
    std::vector<std::string> hair;
    std::vector<std::string> clothing;
    std::vector<std::string> special;
};
// The image rig's names (also the layered rig's when its scene uses them).
const DollPartNames& StandardDollParts();

// One part and the parent (index into the parent list) it is taken from.
struct PartPick {
    std::string part;
    std::size_t parent = 0;
};

struct TraitMix {
    eElementType Element = eElementType::None;
    eBodyType BodyType = eBodyType::None;
    std::int32_t Rarity = 4;
    std::size_t hairBase = 0;
    std::size_t skinBase = 0;
    // Blended colours; alpha is the base's (the stored colours use 1).
    engine::Color hair;
    engine::Color skin;
    std::vector<PartPick> hairParts;
    std::vector<PartPick> clothingParts;
    std::vector<PartPick> specialParts;
};

// The dark and pale skin targets (119, 76, 65 and 255, 250, 238 of 255).
inline constexpr engine::Color kSkinDark{0.46666667f, 0.29803923f, 0.25490198f, 1.0f};
inline constexpr engine::Color kSkinPale{1.0f, 0.98039216f, 0.93333334f, 1.0f};

// Draws a whole mix. Null entries are not allowed; an empty list gives
// nullopt and draws nothing.
std::optional<TraitMix> MixTraits(const std::vector<const CharacterDataTree*>& parents, SkinRule skinRule,
                                  const DollPartNames& names);
std::optional<TraitMix> MixTraits(const std::vector<CharacterPtr>& parents, SkinRule skinRule, const DollPartNames& names);

// A uniformly chosen entry: the one at a random integer in [0, count).
std::size_t RandomParentIndex(std::size_t count);

// Shortest decimal text of a float, as the mix's log lines print it.
std::string FloatText(float value);

}  // namespace game
