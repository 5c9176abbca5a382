#pragma once
// The catalogue record. One type describes every pullable or ownable item:
// characters, weapons, the two main characters, the mail character and bred
// characters. Records are shared: the same object sits in CharRef, in the
// banner pools, in pull results and in the archive, so ownership changes made
// through any of them are seen by all.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "platform/audio/AudioClip.h"

namespace game {

class MyCharacterSave;  // game/persistence/MyCharacterSave.h

// Stored as 32-bit ints; the numbers are part of the save format.
enum class eElementType : std::int32_t {
    None = 0, Pyro = 1, Hydro = 2, Anemo = 3, Electro = 4, Dendro = 5, Cryo = 6, Geo = 7, Physical = 8,
};
enum class eBodyType : std::int32_t { None = 0, TeenM = 1, TeenF = 2, AdultM = 3, AdultF = 4, ChibiF = 5 };
// A weapon's kind, authored with it; None for everything that is not a
// weapon. Bow to Sword is the order of the weapon-class icons, one up.
enum class eWeaponType : std::int32_t { None = 0, Bow = 1, Catalyst = 2, Claymore = 3, Polearm = 4, Sword = 5 };

const char* ElementName(eElementType element);
const char* BodyTypeName(eBodyType body);
const char* WeaponTypeName(eWeaponType type);
// Name → value; false for an unknown name.
bool ParseElement(std::string_view name, eElementType& out);
bool ParseBodyType(std::string_view name, eBodyType& out);
bool ParseWeaponType(std::string_view name, eWeaponType& out);

// A colour that survives a round trip through storage as four plain floats.
struct SerializableColor {
    float _r = 1.0f;
    float _g = 1.0f;
    float _b = 1.0f;
    float _a = 1.0f;

    SerializableColor() = default;
    SerializableColor(float r, float g, float b, float a) : _r(r), _g(g), _b(b), _a(a) {}
    explicit SerializableColor(engine::Color c) : _r(c.r), _g(c.g), _b(c.b), _a(c.a) {}

    engine::Color Color() const { return {_r, _g, _b, _a}; }
    void SetColor(engine::Color c) { *this = SerializableColor(c); }
    bool operator==(const SerializableColor&) const = default;
};

// The battle experience curve, shared by tiles, the party chooser and battles.
struct LevelInfo {
    static std::int32_t ExpRequired(std::int32_t forLv);
};

// Catalogue id ranges.
namespace ids {
inline constexpr std::int32_t kFirstWeapon = 1000;
inline constexpr std::int32_t kFirstMainCharacter = 2000;
inline constexpr std::int32_t kFirstBred = 2002;
inline constexpr std::int32_t kBredSlots = 80;
inline constexpr std::int32_t kAloy = 3000;
inline constexpr std::int32_t kUnsavedMix = 9999;
inline constexpr std::int32_t kStandardBannerFace = 17;
}  // namespace ids

inline bool IsWeaponId(std::int32_t id) { return id >= ids::kFirstWeapon && id < ids::kFirstMainCharacter; }
// Authored records are painted from the catalogue; everything else was bred.
inline bool IsAuthoredId(std::int32_t id) { return id < ids::kFirstBred || id == ids::kAloy; }

// A banner id as written in BannersAdded ("7.1.1" or "711"): dots removed,
// the rest read as a number. Text that is not a number gives NaN, which
// compares false with every banner, so such an entry never matches.
float BannerIdValue(std::string_view entry);

class CharacterDataTree {
public:
    std::int32_t CharID = 0;
    std::int32_t ID = 0;
    eElementType Element = eElementType::None;
    engine::SpriteRef Splash;
    engine::SpriteRef Portrait;
    std::vector<engine::SpriteRef> ConSprs;
    std::vector<std::string> BannersAdded;
    bool StandardBannerAvailable = false;
    std::int32_t Rarity = 0;
    std::string Name;
    std::string MemeName;  // empty = none
    std::string MemeBannerDesc;
    std::string MemeDesc;
    eBodyType BodyType = eBodyType::None;
    platform::AudioClipRef VoiceENG;
    platform::AudioClipRef VoiceCN;
    engine::Color SkinColor{0, 0, 0, 0};
    engine::Color HairColor{0, 0, 0, 0};
    std::int32_t CopiesOwned = 0;
    std::int64_t JoinTimestamp = 0;
    std::int64_t Exp = 0;
    std::map<std::string, std::string> CurseSave;
    SerializableColor CursedSkinColor;
    SerializableColor CursedHairColor;
    // Authored only, never stored: what kind of weapon the art shows and the
    // result cards mark.
    eWeaponType WeaponType = eWeaponType::None;

    // Display name: a player's or breeder's name when set, else the localised one.
    std::string Nickname() const;
    std::string MemeDescShort() const;
    std::string MemeDescLong() const;
    std::int32_t Level() const;

    // Copies the stored mutable state back in; art, texts and banner data stay.
    void LoadSave(const MyCharacterSave& ch);

    // First BannersAdded entry as a banner number, NaN when there is none.
    float FirstBanner() const;
    // How many BannersAdded entries denote `banner`.
    int TimesFeaturedIn(float banner) const;
};

using CharacterPtr = std::shared_ptr<CharacterDataTree>;

// An authored collection, in authored order.
struct CharacterDatabase {
    std::vector<CharacterPtr> data;
};

using CharacterMap = std::map<std::int32_t, CharacterPtr>;

// CharRef: weapons, then characters, then main characters, then the mail
// character; the first record met with an id wins.
CharacterMap BuildCharRef(const CharacterDatabase& wepData, const CharacterDatabase& charData,
                          const CharacterDatabase& mcData, const CharacterPtr& charAloy);
// CursedCharRef: a later record with the same id replaces an earlier one.
void PutCursed(CharacterMap& cursedCharRef, const CharacterPtr& ch);

// Two light keyed records kept beside the catalogue.
struct CharacterInfo {
    std::string Key;
    std::string MemeName;
    std::string MemeDesc;
    std::int32_t Rarity = 0;

    CharacterInfo() = default;
    CharacterInfo(std::string key, std::int32_t rarity) : Key(std::move(key)), Rarity(rarity) {}
};

struct WeaponInfo {
    std::string Key;
    std::string MemeName;
    std::int32_t Rarity = 0;

    WeaponInfo() = default;
    WeaponInfo(std::string key, std::int32_t rarity) : Key(std::move(key)), Rarity(rarity) {
        if (rarity == 3) MemeName = "Poo";
    }
};

}  // namespace game
