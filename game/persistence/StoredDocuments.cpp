/*
 * Converts characters, banner histories and colours to and from JSON through constant tables of
 * Field entries. Bind and BindAligned turn a pointer to a member into a pair of plain functions,
 * which call the Put or Get overload for that member's type. Write and Read walk a table; Read
 * starts from a default record and Get leaves its target alone when the key is missing, so
 * defaults survive. The public functions add what the tables lack: the _id, the floor on copies
 * owned and the legacy name.
 */
#include "game/persistence/StoredDocuments.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

// Each record's fields are listed once, key beside member; writing and
// reading both walk that list, so a field can only be stored and read back
// together, or not at all.

namespace game::docs {

namespace {

// ---- how one member sits in a document

// A whole number that fits `Int`; nothing for any other value. A stored
// number above the signed 64-bit range is kept unsigned by the parser and
// would wrap (18446744073709551615 to -1) if read as signed.
template <typename Int>
std::optional<Int> FittingInt(const Json& v) {
    // is_number_integer is true for unsigned values as well, so the unsigned case has to come
    // first. For a 32-bit Int, 3000000000 exceeds 2147483647 and gives nothing instead of a
    // wrapped negative.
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
    requires std::is_integral_v<Int>
void Put(Json& doc, const char* key, Int v) {
    doc[key] = v;
}
template <typename Int>
    requires std::is_integral_v<Int>
void Get(const Json& doc, const char* key, Int& out) {
    auto it = doc.find(key);
    if (it == doc.end()) return;
    if (auto v = FittingInt<Int>(*it)) out = *v;
}

// Enumerations are their 32-bit numbers.
template <typename Enum>
    requires std::is_enum_v<Enum>
void Put(Json& doc, const char* key, Enum v) {
    doc[key] = static_cast<std::int32_t>(v);
}
template <typename Enum>
    requires std::is_enum_v<Enum>
void Get(const Json& doc, const char* key, Enum& out) {
    // Starting from the current value means a failed read writes the same value back. The number
    // is not compared with the named enumerators, so one without a name passes through.
    auto raw = static_cast<std::int32_t>(out);
    Get(doc, key, raw);
    out = static_cast<Enum>(raw);
}

void Put(Json& doc, const char* key, float v) { doc[key] = v; }
void Get(const Json& doc, const char* key, float& out) {
    auto it = doc.find(key);
    // is_number also admits integers, so a channel written as 1 reads as 1.0f.
    if (it != doc.end() && it->is_number()) out = it->get<float>();
}

void Put(Json& doc, const char* key, const std::string& v) { doc[key] = v; }
void Get(const Json& doc, const char* key, std::string& out) {
    auto it = doc.find(key);
    if (it != doc.end() && it->is_string()) out = it->get<std::string>();
}

void Put(Json& doc, const char* key, const std::map<std::string, std::string>& m) {
    Json object = Json::object();
    for (const auto& [k, v] : m) object[k] = v;
    doc[key] = std::move(object);
}
void Get(const Json& doc, const char* key, std::map<std::string, std::string>& out) {
    auto it = doc.find(key);
    if (it == doc.end() || !it->is_object()) return;
    for (const auto& [k, v] : it->items())
        if (v.is_string()) out[k] = v.get<std::string>();
}

void Put(Json& doc, const char* key, const SerializableColor& c) { doc[key] = FromColor(c); }
void Get(const Json& doc, const char* key, SerializableColor& out) {
    // A key that is present replaces the whole colour: channels it lacks take SerializableColor's
    // own defaults, not those already in out.
    if (auto it = doc.find(key); it != doc.end()) out = ToColor(*it);
}

// A list that was never set stays out of the document.
void Put(Json& doc, const char* key, const std::optional<std::vector<std::int32_t>>& ids) {
    if (ids) doc[key] = *ids;
}
void Get(const Json& doc, const char* key, std::optional<std::vector<std::int32_t>>& out) {
    auto it = doc.find(key);
    if (it == doc.end() || !it->is_array()) return;
    std::vector<std::int32_t> ids;
    ids.reserve(it->size());
    // Entries that do not fit are dropped, so [10, "x", 12] becomes [10, 12]. An empty array still
    // sets the list, which keeps it apart from one that was never stored.
    for (const auto& v : *it)
        if (auto id = FittingInt<std::int32_t>(v)) ids.push_back(*id);
    out = std::move(ids);
}

// The per-pull lists of a history keep one entry per pull: a value that
// cannot be read becomes the "not known" default instead of dropping out,
// which would shift every older pull's details onto its neighbour.
template <typename T>
struct Aligned {};

// The empty Aligned tag selects these overloads; without it, a list of 32-bit numbers would go to
// the pair above that drops entries.
template <typename T>
void Put(Json& doc, const char* key, const std::optional<std::vector<T>>& list, Aligned<T>) {
    if (list) doc[key] = *list;
}
template <typename T>
void Get(const Json& doc, const char* key, std::optional<std::vector<T>>& out, Aligned<T>) {
    auto it = doc.find(key);
    if (it == doc.end() || !it->is_array()) return;
    std::vector<T> list;
    list.reserve(it->size());
    for (const auto& v : *it) {
        // The default is 0 or an empty text, so an integer list [74, "x", 10] reads as [74, 0, 10]
        // and index 2 still belongs to the same pull.
        T value{};
        if constexpr (std::is_integral_v<T>) {
            if (auto n = FittingInt<T>(v)) value = *n;
        } else if (v.is_string()) {
            value = v.get<std::string>();
        }
        list.push_back(std::move(value));
    }
    out = std::move(list);
}

// ---- the field lists

template <class Record>
struct Field {
    // Kept as a bare pointer, so pass a string literal or something else that outlives the table.
    const char* key;
    void (*put)(Json& doc, const char* key, const Record& from);
    void (*get)(const Json& doc, const char* key, Record& to);
};

// Extracts the owning record from a pointer to a member; the general template has no body, so
// other types fail to compile.
template <class>
struct MemberOf;
template <class R, class T>
struct MemberOf<T R::*> {
    using Record = R;
};

// A text nobody gave (a blank nickname) is left out rather than stored empty.
enum class Empty { Stored, LeftOut };

// Member is a template argument, not a captured value, so the lambdas capture nothing and convert
// to the function pointers Field holds.
template <auto Member, Empty empty = Empty::Stored>
constexpr Field<typename MemberOf<decltype(Member)>::Record> Bind(const char* key) {
    using R = typename MemberOf<decltype(Member)>::Record;
    return {key,
            [](Json& doc, const char* k, const R& from) {
                // Compiled for LeftOut fields alone, so members without empty(), such as numbers,
                // can still use Bind.
                if constexpr (empty == Empty::LeftOut) {
                    if ((from.*Member).empty()) return;
                }
                Put(doc, k, from.*Member);
            },
            [](const Json& doc, const char* k, R& to) { Get(doc, k, to.*Member); }};
}

template <auto Member>
constexpr Field<typename MemberOf<decltype(Member)>::Record> BindAligned(const char* key) {
    using R = typename MemberOf<decltype(Member)>::Record;
    using T = typename std::remove_cvref_t<decltype(*(std::declval<R&>().*Member))>::value_type;
    return {key, [](Json& doc, const char* k, const R& from) { Put(doc, k, from.*Member, Aligned<T>{}); },
            [](const Json& doc, const char* k, R& to) { Get(doc, k, to.*Member, Aligned<T>{}); }};
}

constexpr Field<SerializableColor> kColorFields[] = {
    Bind<&SerializableColor::_r>("_r"),
    Bind<&SerializableColor::_g>("_g"),
    Bind<&SerializableColor::_b>("_b"),
    Bind<&SerializableColor::_a>("_a"),
};

// The keys are the stored names: after a rename here, the value under the old key is no longer
// found and the member falls back to its default. CharID is read from its own key; the _id that
// FromCharacter adds is ignored on reading.
constexpr Field<MyCharacterSave> kCharacterFields[] = {
    Bind<&MyCharacterSave::CharID>("CharID"),
    Bind<&MyCharacterSave::Element>("Element"),
    Bind<&MyCharacterSave::MemeName, Empty::LeftOut>("MemeName"),
    Bind<&MyCharacterSave::Rarity>("Rarity"),
    Bind<&MyCharacterSave::BodyType>("BodyType"),
    Bind<&MyCharacterSave::CopiesOwned>("CopiesOwned"),
    Bind<&MyCharacterSave::JoinTimestamp>("JoinTimestamp"),
    Bind<&MyCharacterSave::Exp>("Exp"),
    Bind<&MyCharacterSave::CurseSave>("CurseSave"),
    Bind<&MyCharacterSave::CursedSkinColor>("CursedSkinColor"),
    Bind<&MyCharacterSave::CursedHairColor>("CursedHairColor"),
};

constexpr Field<BannerHistory> kHistoryFields[] = {
    Bind<&BannerHistory::BannerType>("BannerType"),
    Bind<&BannerHistory::PulledItems>("PulledItems"),
    Bind<&BannerHistory::NewItems>("NewItems"),
    BindAligned<&BannerHistory::PulledAt>("PulledAt"),
    BindAligned<&BannerHistory::Pity>("Pity"),
    BindAligned<&BannerHistory::FiftyFifty>("FiftyFifty"),
};

template <class Record, std::size_t N>
void Write(const Field<Record> (&fields)[N], const Record& from, Json& doc) {
    for (const auto& f : fields) f.put(doc, f.key, from);
}

template <class Record, std::size_t N>
Record Read(const Field<Record> (&fields)[N], const Json& doc) {
    Record r;
    if (!doc.is_object()) return r;
    for (const auto& f : fields) f.get(doc, f.key, r);
    return r;
}

}  // namespace

Json FromColor(const SerializableColor& c) {
    Json doc = Json::object();
    Write(kColorFields, c, doc);
    return doc;
}

SerializableColor ToColor(const Json& doc) { return Read(kColorFields, doc); }

Json FromCharacter(const MyCharacterSave& ch) {
    // One key and value pair in braces makes an object, to which Write then adds the fields.
    Json doc{{"_id", ch.CharID}};
    Write(kCharacterFields, ch, doc);
    return doc;
}

MyCharacterSave ToCharacter(const Json& doc) {
    MyCharacterSave ch = Read(kCharacterFields, doc);
    // No one owns fewer than no copies.
    if (ch.CopiesOwned < 0) ch.CopiesOwned = 0;
    return ch;
}

Json FromHistory(const BannerHistory& h) {
    Json doc{{"_id", h.BannerType}};
    Write(kHistoryFields, h, doc);
    return doc;
}

BannerHistory ToHistory(const Json& doc) { return Read(kHistoryFields, doc); }

CharacterDataTree ToLegacyRecord(const Json& doc) {
    CharacterDataTree ch;
    ch.LoadSave(ToCharacter(doc));
    // Name is not in kCharacterFields, so ToCharacter skips it. Reading it after LoadSave gives
    // the stored name the last word, while a missing one keeps what LoadSave left.
    if (doc.is_object()) Get(doc, "Name", ch.Name);
    return ch;
}

}  // namespace game::docs
