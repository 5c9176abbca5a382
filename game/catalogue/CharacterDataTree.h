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
#include "game/catalogue/CatalogueKinds.h"
#include "platform/audio/AudioClip.h"

namespace game {

class MyCharacterSave;  // game/persistence/MyCharacterSave.h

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
