/*
 * Turns a reply's JSON text into a typed record, or into a reason why it could not.
 * ParseShowcaseReply parses the text and drives one Binder through the layout functions, which
 * nest as the JSON does: Avatar calls Equip, Equip calls Flat, Flat calls SubStat. A binding step
 * returns false on a misfit, and the && chains stop there. The Binder keeps the first error, and
 * the record is handed out only when the whole chain has succeeded. Missing keys reach the Binder
 * as null, so one rule covers both.
 */
#include "game/showcase/ShowcaseReplyParser.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace game {

namespace {

using Json = nlohmann::ordered_json;

// Walks the JSON with the record layout, stopping at the first value that
// does not fit; `where` names it in the error.
class Binder {
public:
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // Returns false so that a caller can fail and leave in one statement. A later call does not
    // replace the first reason.
    bool Fail(const std::string& where, const std::string& why) {
        if (error_.empty()) error_ = where + ": " + why;
        return false;
    }

    // --- scalars ------------------------------------------------------------
    bool Text(const Json& v, const std::string& where, std::string& out) {
        // Null succeeds without touching `out`, so the field keeps the value it was constructed
        // with.
        if (v.is_null()) return true;
        // Numbers and booleans are stored as their JSON text: 60 becomes "60" and true becomes
        // "true".
        if (v.is_string()) out = v.get<std::string>();
        else if (v.is_number() || v.is_boolean()) out = v.dump();
        else return Fail(where, "expected text");
        return true;
    }

    bool Float(const Json& v, const std::string& where, float& out) {
        double d = 0;
        if (v.is_null()) return true;
        if (v.is_number()) d = v.get<double>();
        else if (v.is_string()) {
            if (!ParseDouble(v.get_ref<const std::string&>(), d)) return Fail(where, "text that is not a number");
        } else return Fail(where, "expected a number");
        // Tested before the cast, since converting a double beyond float's range is undefined:
        // 1e39 is refused here.
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
            return Fail(where, "number out of range");
        out = static_cast<float>(d);
        return true;
    }

    // Float does the checking, so a double is held to float's range too. A number is then read
    // again at full precision, while text keeps only float's. Null writes 0 instead of leaving
    // `out` alone, which is why ParseShowcaseReply tests ttl for null itself.
    bool Double(const Json& v, const std::string& where, double& out) {
        float f = 0;
        if (!Float(v, where, f)) return false;
        out = v.is_number() ? v.get<double>() : static_cast<double>(f);
        return true;
    }

    bool Int64(const Json& v, const std::string& where, std::int64_t& out) {
        if (v.is_null()) return true;
        // This test is true for unsigned values as well, and the library holds parsed non-negative
        // integers as unsigned. Those above 2^63 - 1 would not survive the conversion, so they are
        // refused first.
        if (v.is_number_integer()) {
            if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                return Fail(where, "number out of range");
            out = v.get<std::int64_t>();
            return true;
        }
        if (v.is_number_float()) {
            // Whole values written as floats pass, 5.0 as 5, while 5.5 fails the trunc test. The
            // range has to be tested before the cast, which is undefined outside it.
            const double d = v.get<double>();
            // 2^63 is the first double past the range.
            if (!std::isfinite(d) || d != std::trunc(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
                return Fail(where, "expected a whole number");
            out = static_cast<std::int64_t>(d);
            return true;
        }
        if (v.is_string()) {
            if (!ParseInt64(v.get_ref<const std::string&>(), out)) return Fail(where, "text that is not a whole number");
            return true;
        }
        return Fail(where, "expected a whole number");
    }

    // --- containers ------------------------------------------------------------
    // A record: null leaves it empty, anything but an object fails.
    template <typename T, typename F>
    bool Record(const Json& v, const std::string& where, std::optional<T>& out, F fill) {
        if (v.is_null()) return true;
        if (!v.is_object()) return Fail(where, "expected an object");
        // Filled aside and moved over only on success, so a failed record leaves `out` as it was.
        // `fill` is given no path, so the lambdas build their own for error texts.
        T rec{};
        if (!fill(v, rec)) return false;
        out = std::move(rec);
        return true;
    }

    // Reads the elements in order, naming them by path, such as "avatarInfoList[2]". An empty
    // array gives a list that is set but empty, whereas null leaves `out` unset. A null element is
    // for `each` to judge: the number readers keep it as 0, the object readers reject it.
    template <typename T, typename F>
    bool List(const Json& v, const std::string& where, std::optional<std::vector<T>>& out, F each) {
        if (v.is_null()) return true;
        if (!v.is_array()) return Fail(where, "expected a list");
        std::vector<T> items;
        items.reserve(v.size());
        std::size_t i = 0;
        for (const auto& e : v) {
            T item{};
            if (!each(e, where + "[" + std::to_string(i++) + "]", item)) return false;
            items.push_back(std::move(item));
        }
        out = std::move(items);
        return true;
    }

    // `key` converts the member name and `val` the value. Entries are appended without a search
    // for equal keys, so under FloatKey the names "1" and "1.0" give two entries with key 1.
    template <typename K, typename V, typename KeyF, typename ValF>
    bool Map(const Json& v, const std::string& where, std::optional<ReplyMap<K, V>>& out, KeyF key, ValF val) {
        if (v.is_null()) return true;
        if (!v.is_object()) return Fail(where, "expected an object");
        ReplyMap<K, V> items;
        items.reserve(v.size());
        for (const auto& [name, e] : v.items()) {
            K k{};
            if (!key(name, k)) return Fail(where, "member name \"" + name + "\" is not a number");
            V value{};
            if (!val(e, where + "." + name, value)) return false;
            items.emplace_back(std::move(k), std::move(value));
        }
        out = std::move(items);
        return true;
    }

    // Reads the whole text or fails: " +1.5 " gives 1.5, while "12abc" fails because reading stops
    // before the end. from_chars takes neither leading blanks nor a plus sign, so both are stepped
    // over first. The isfinite test turns away "inf" and "nan", which from_chars would accept.
    static bool ParseDouble(const std::string& s, double& out) {
        const char* b = s.data();
        const char* e = b + s.size();
        while (b < e && (*b == ' ' || *b == '\t')) ++b;
        while (e > b && (e[-1] == ' ' || e[-1] == '\t')) --e;
        if (b < e && *b == '+') ++b;
        const auto [end, ec] = std::from_chars(b, e, out, std::chars_format::general);
        return b < e && ec == std::errc() && end == e && std::isfinite(out);
    }
    // Trims as ParseDouble does. "1.5" fails because reading stops at the point, and a value past
    // 64 bits fails through `ec`. `out` may be written even when the answer is false: "12abc"
    // leaves 12 in it.
    static bool ParseInt64(const std::string& s, std::int64_t& out) {
        const char* b = s.data();
        const char* e = b + s.size();
        while (b < e && (*b == ' ' || *b == '\t')) ++b;
        while (e > b && (e[-1] == ' ' || e[-1] == '\t')) --e;
        if (b < e && *b == '+') ++b;
        const auto [end, ec] = std::from_chars(b, e, out);
        return b < e && ec == std::errc() && end == e;
    }
    // A key is held to float's range before it is narrowed, as Float does for values.
    static bool FloatKey(const std::string& s, float& out) {
        double d = 0;
        if (!ParseDouble(s, d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
        out = static_cast<float>(d);
        return true;
    }
    // Takes any name, which gives text-keyed maps the same `key` signature as the numeric ones.
    static bool TextKey(const std::string& s, std::string& out) {
        out = s;
        return true;
    }

private:
    std::string error_;
};

// Members by key; the rest of an object is ignored.
const Json& Member(const Json& obj, const char* key) {
    // One shared null stands for missing keys; being static it outlives the call, so the returned
    // reference stays valid.
    static const Json kNull;
    auto it = obj.find(key);
    return it == obj.end() ? kNull : *it;
}

// "playerInfo" and "level" give "playerInfo.level"; an empty `where` adds no dot.
std::string At(const std::string& where, const char* key) { return where.empty() ? key : where + "." + key; }

// Serves both showAvatarInfoList entries and profilePicture. `o` has been found to be an object by
// the time it gets here.
bool ShowAv(Binder& b, const Json& o, const std::string& w, showAvInfoList& r) {
    return b.Text(Member(o, "avatarId"), At(w, "avatarId"), r.AvId) && b.Text(Member(o, "level"), At(w, "level"), r.Lvl);
}

bool ShowAvItem(Binder& b, const Json& e, const std::string& w, showAvInfoList& r) {
    // List does not check its elements the way Record checks its value. Without this test Member
    // would find nothing in a number or a null, and the element would pass as an empty record.
    if (!e.is_object()) return b.Fail(w, "expected an object");
    return ShowAv(b, e, w, r);
}

// Levels and counts bind as text, so 60 and "60" in the reply both end as "60". The lambdas hold
// `b` and `w` by reference, which works because List and Record call them before returning.
bool PlayerInfo(Binder& b, const Json& o, const std::string& w, playerInfo& r) {
    return b.Text(Member(o, "nickname"), At(w, "nickname"), r.Nickname) &&
           b.Text(Member(o, "level"), At(w, "level"), r.Level) &&
           b.Text(Member(o, "signature"), At(w, "signature"), r.Sig) &&
           b.Text(Member(o, "worldLevel"), At(w, "worldLevel"), r.WorldLv) &&
           b.Text(Member(o, "namecardId"), At(w, "namecardId"), r.NameCardId) &&
           b.Text(Member(o, "finishAchievementNum"), At(w, "finishAchievementNum"), r.FinishAchievements) &&
           b.Text(Member(o, "towerFloorIndex"), At(w, "towerFloorIndex"), r.AbyssFloor) &&
           b.Text(Member(o, "towerLevelIndex"), At(w, "towerLevelIndex"), r.AbyssLv) &&
           b.List(Member(o, "showAvatarInfoList"), At(w, "showAvatarInfoList"), r.ShowAvInfoList,
                  [&b](const Json& e, const std::string& ew, showAvInfoList& item) { return ShowAvItem(b, e, ew, item); }) &&
           b.Record(Member(o, "profilePicture"), At(w, "profilePicture"), r.ProfilePic,
                    [&b, &w](const Json& e, showAvInfoList& pic) { return ShowAv(b, e, At(w, "profilePicture"), pic); });
}

bool SubStat(Binder& b, const Json& e, const std::string& w, equipReliqSubStat& r) {
    if (!e.is_object()) return b.Fail(w, "expected an object");
    return b.Text(Member(e, "appendPropId"), At(w, "appendPropId"), r.SubPropId) &&
           b.Float(Member(e, "statValue"), At(w, "statValue"), r.StatValue);
}

bool Flat(Binder& b, const Json& o, const std::string& w, equipFlat& r) {
    // One element reader for both weaponStats and reliquarySubstats, so a change to SubStat
    // affects the two lists alike.
    auto sub = [&b](const Json& e, const std::string& ew, equipReliqSubStat& s) { return SubStat(b, e, ew, s); };
    return b.Text(Member(o, "nameTextMapHash"), At(w, "nameTextMapHash"), r.NameTextMapHash) &&
           b.Text(Member(o, "setNameTextMapHash"), At(w, "setNameTextMapHash"), r.SetNameTextMapHash) &&
           b.Float(Member(o, "rankLevel"), At(w, "rankLevel"), r.RankLevel) &&
           b.List(Member(o, "weaponStats"), At(w, "weaponStats"), r.WeaponStats, sub) &&
           b.Record(Member(o, "reliquaryMainstat"), At(w, "reliquaryMainstat"), r.MainStat,
                    [&b, &w](const Json& e, equipReliqMainStat& m) {
                        // Rebuilt because Record passes no path down; a misfit is then reported
                        // under "reliquaryMainstat.statValue" and not just under the parent.
                        const std::string mw = At(w, "reliquaryMainstat");
                        return b.Text(Member(e, "mainPropId"), At(mw, "mainPropId"), m.MainPropId) &&
                               b.Float(Member(e, "statValue"), At(mw, "statValue"), m.StatValue);
                    }) &&
           b.List(Member(o, "reliquarySubstats"), At(w, "reliquarySubstats"), r.SubStats, sub) &&
           b.Text(Member(o, "itemType"), At(w, "itemType"), r.ItemType) &&
           b.Text(Member(o, "equipType"), At(w, "equipType"), r.EquipType) &&
           b.Text(Member(o, "icon"), At(w, "icon"), r.Icon);
}

// The weapon, reliquary and flat records are independent: a missing or null one leaves its field
// empty, and nothing here demands that one be present.
bool Equip(Binder& b, const Json& e, const std::string& w, equipItem& r) {
    if (!e.is_object()) return b.Fail(w, "expected an object");
    auto floatItem = [&b](const Json& v, const std::string& vw, float& f) { return b.Float(v, vw, f); };
    return b.Text(Member(e, "itemId"), At(w, "itemId"), r.itemId) &&
           b.Record(Member(e, "weapon"), At(w, "weapon"), r.Weapon,
                    [&](const Json& o, equipWeapon& wep) {
                        const std::string ww = At(w, "weapon");
                        return b.Float(Member(o, "level"), At(ww, "level"), wep.Level) &&
                               b.Float(Member(o, "promoteLevel"), At(ww, "promoteLevel"), wep.PromoteLevel) &&
                               b.Map(Member(o, "affixMap"), At(ww, "affixMap"), wep.Refine, &Binder::TextKey, floatItem);
                    }) &&
           b.Record(Member(e, "reliquary"), At(w, "reliquary"), r.Reliquary,
                    [&](const Json& o, equipReliquary& rel) {
                        const std::string rw = At(w, "reliquary");
                        return b.Float(Member(o, "level"), At(rw, "level"), rel.Level) &&
                               b.Float(Member(o, "mainPropId"), At(rw, "mainPropId"), rel.MainPropId) &&
                               b.List(Member(o, "appendPropIdList"), At(rw, "appendPropIdList"), rel.AppendPropIdList, floatItem);
                    }) &&
           b.Record(Member(e, "flat"), At(w, "flat"), r.Flat,
                    [&](const Json& o, equipFlat& flat) { return Flat(b, o, At(w, "flat"), flat); });
}

// Key types differ by map: propMap and fightPropMap names are read as floats, skillLevelMap and
// proudSkillExtraLevelMap names as 64-bit integers. A name "1.5" is therefore accepted in the
// first pair and rejects the reply in the second.
bool Avatar(Binder& b, const Json& e, const std::string& w, avatarInfoItem& r) {
    if (!e.is_object()) return b.Fail(w, "expected an object");
    auto floatItem = [&b](const Json& v, const std::string& vw, float& f) { return b.Float(v, vw, f); };
    auto intItem = [&b](const Json& v, const std::string& vw, std::int64_t& n) { return b.Int64(v, vw, n); };
    auto prop = [&b](const Json& v, const std::string& vw, propMap& p) {
        // A null entry passes and stays in the map with a default propMap, unlike a null equipList
        // element, which Equip refuses.
        if (v.is_null()) return true;
        if (!v.is_object()) return b.Fail(vw, "expected an object");
        return b.Float(Member(v, "type"), At(vw, "type"), p.Type) && b.Float(Member(v, "val"), At(vw, "val"), p.Val) &&
               b.Float(Member(v, "ival"), At(vw, "ival"), p.iVal);
    };
    return b.Text(Member(e, "avatarId"), At(w, "avatarId"), r.avatarId) &&
           b.Map(Member(e, "propMap"), At(w, "propMap"), r.pMap, &Binder::FloatKey, prop) &&
           b.List(Member(e, "talentIdList"), At(w, "talentIdList"), r.TalentIdList, floatItem) &&
           b.Map(Member(e, "fightPropMap"), At(w, "fightPropMap"), r.fpMap, &Binder::FloatKey, floatItem) &&
           b.Int64(Member(e, "skillDepotId"), At(w, "skillDepotId"), r.SkillDepotId) &&
           b.List(Member(e, "inherentProudSkillList"), At(w, "inherentProudSkillList"), r.InherentPSkillList, intItem) &&
           b.Map(Member(e, "skillLevelMap"), At(w, "skillLevelMap"), r.SkillLvMap, &Binder::ParseInt64, intItem) &&
           b.Map(Member(e, "proudSkillExtraLevelMap"), At(w, "proudSkillExtraLevelMap"), r.ProudSkillMap,
                 &Binder::ParseInt64, intItem) &&
           b.List(Member(e, "equipList"), At(w, "equipList"), r.EquipList,
                  [&b](const Json& v, const std::string& vw, equipItem& item) { return Equip(b, v, vw, item); }) &&
           b.Record(Member(e, "fetterInfo"), At(w, "fetterInfo"), r.FriendLvl, [&](const Json& o, friendshipLv& f) {
               return b.Float(Member(o, "expLevel"), At(At(w, "fetterInfo"), "expLevel"), f.Level);
           });
}

}  // namespace

ShowcaseReplyParse ParseShowcaseReply(std::string_view body) {
    ShowcaseReplyParse out;
    // The last argument turns exceptions off: malformed text gives a discarded value, tested next,
    // instead of a throw.
    const Json root = Json::parse(body.begin(), body.end(), nullptr, false);
    if (root.is_discarded()) {
        out.error = "the reply is not JSON";
        return out;
    }
    if (!root.is_object()) {
        out.error = "the reply is not a JSON object";
        return out;
    }
    Binder b;
    KestoPlayerObject rec;
    double ttl = 0;
    // The chain runs in the order written here, so with several misfits the one reported is the
    // first in this order, not in the reply's.
    const bool ok =
        b.Record(Member(root, "playerInfo"), "playerInfo", rec.PlayerInfo,
                 [&b](const Json& o, playerInfo& p) { return PlayerInfo(b, o, "playerInfo", p); }) &&
        b.List(Member(root, "avatarInfoList"), "avatarInfoList", rec.AvInfoList,
               [&b](const Json& v, const std::string& w, avatarInfoItem& a) { return Avatar(b, v, w, a); }) &&
        b.Text(Member(root, "uid"), "uid", rec.UID) && b.Double(Member(root, "ttl"), "ttl", ttl);
    if (!ok) {
        out.error = b.error();
        return out;
    }
    // Double has left 0 for a missing ttl; without this test that could not be told from a real 0
    // in the reply.
    if (!Member(root, "ttl").is_null()) rec.Ttl = ttl;
    out.reply = std::move(rec);
    return out;
}

}  // namespace game
