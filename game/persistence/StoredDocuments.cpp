#include "game/persistence/StoredDocuments.h"

#include <cstdint>
#include <limits>
#include <optional>

namespace game::docs {

namespace {

// A whole number that fits `Int`; nothing for any other value. A stored
// number above the signed 64-bit range is kept unsigned by the parser and
// would wrap (18446744073709551615 to -1) if read as signed.
template <typename Int>
std::optional<Int> FittingInt(const Json& v) {
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) return std::nullopt;
        return static_cast<Int>(u);
    }
    if (!v.is_number_integer()) return std::nullopt;
    const auto s = v.get<std::int64_t>();
    if (s < std::numeric_limits<Int>::min() || s > std::numeric_limits<Int>::max()) return std::nullopt;
    return static_cast<Int>(s);
}

template <typename Int>
void ReadInt(const Json& doc, const char* key, Int& out) {
    auto it = doc.find(key);
    if (it == doc.end()) return;
    if (auto v = FittingInt<Int>(*it)) out = *v;
}

void ReadFloat(const Json& doc, const char* key, float& out) {
    auto it = doc.find(key);
    if (it != doc.end() && it->is_number()) out = it->get<float>();
}

void ReadString(const Json& doc, const char* key, std::string& out) {
    auto it = doc.find(key);
    if (it != doc.end() && it->is_string()) out = it->get<std::string>();
}

template <typename Enum>
void ReadEnum(const Json& doc, const char* key, Enum& out) {
    std::int32_t raw = static_cast<std::int32_t>(out);
    ReadInt(doc, key, raw);
    out = static_cast<Enum>(raw);
}

void ReadIds(const Json& doc, const char* key, std::optional<std::vector<std::int32_t>>& out) {
    auto it = doc.find(key);
    if (it == doc.end() || !it->is_array()) return;
    std::vector<std::int32_t> ids;
    ids.reserve(it->size());
    for (const auto& v : *it) {
        if (auto id = FittingInt<std::int32_t>(v)) ids.push_back(*id);
    }
    out = std::move(ids);
}

}  // namespace

Json FromColor(const SerializableColor& c) { return Json{{"_r", c._r}, {"_g", c._g}, {"_b", c._b}, {"_a", c._a}}; }

SerializableColor ToColor(const Json& doc) {
    SerializableColor c;
    if (!doc.is_object()) return c;
    ReadFloat(doc, "_r", c._r);
    ReadFloat(doc, "_g", c._g);
    ReadFloat(doc, "_b", c._b);
    ReadFloat(doc, "_a", c._a);
    return c;
}

Json FromCharacter(const MyCharacterSave& ch) {
    Json doc{{"_id", ch.CharID},
             {"CharID", ch.CharID},
             {"Element", static_cast<std::int32_t>(ch.Element)},
             {"Rarity", ch.Rarity},
             {"BodyType", static_cast<std::int32_t>(ch.BodyType)},
             {"CopiesOwned", ch.CopiesOwned},
             {"JoinTimestamp", ch.JoinTimestamp},
             {"Exp", ch.Exp},
             {"CurseSave", Json::object()},
             {"CursedSkinColor", FromColor(ch.CursedSkinColor)},
             {"CursedHairColor", FromColor(ch.CursedHairColor)}};
    if (!ch.MemeName.empty()) doc["MemeName"] = ch.MemeName;
    for (const auto& [part, source] : ch.CurseSave) doc["CurseSave"][part] = source;
    return doc;
}

MyCharacterSave ToCharacter(const Json& doc) {
    MyCharacterSave ch;
    if (!doc.is_object()) return ch;
    ReadInt(doc, "CharID", ch.CharID);
    ReadEnum(doc, "Element", ch.Element);
    ReadString(doc, "MemeName", ch.MemeName);
    ReadInt(doc, "Rarity", ch.Rarity);
    ReadEnum(doc, "BodyType", ch.BodyType);
    ReadInt(doc, "CopiesOwned", ch.CopiesOwned);
    // No one owns fewer than no copies.
    if (ch.CopiesOwned < 0) ch.CopiesOwned = 0;
    ReadInt(doc, "JoinTimestamp", ch.JoinTimestamp);
    ReadInt(doc, "Exp", ch.Exp);
    if (auto it = doc.find("CurseSave"); it != doc.end() && it->is_object()) {
        for (const auto& [part, source] : it->items()) {
            if (source.is_string()) ch.CurseSave[part] = source.get<std::string>();
        }
    }
    if (auto it = doc.find("CursedSkinColor"); it != doc.end()) ch.CursedSkinColor = ToColor(*it);
    if (auto it = doc.find("CursedHairColor"); it != doc.end()) ch.CursedHairColor = ToColor(*it);
    return ch;
}

Json FromHistory(const BannerHistory& h) {
    Json doc{{"_id", h.BannerType}, {"BannerType", h.BannerType}};
    if (h.PulledItems) doc["PulledItems"] = *h.PulledItems;
    if (h.NewItems) doc["NewItems"] = *h.NewItems;
    return doc;
}

BannerHistory ToHistory(const Json& doc) {
    BannerHistory h;
    if (!doc.is_object()) return h;
    ReadString(doc, "BannerType", h.BannerType);
    ReadIds(doc, "PulledItems", h.PulledItems);
    ReadIds(doc, "NewItems", h.NewItems);
    return h;
}

CharacterDataTree ToLegacyRecord(const Json& doc) {
    CharacterDataTree ch;
    ch.LoadSave(ToCharacter(doc));
    if (doc.is_object()) ReadString(doc, "Name", ch.Name);
    return ch;
}

}  // namespace game::docs
