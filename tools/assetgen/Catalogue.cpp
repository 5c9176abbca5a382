/*
 * Turns catalogue JSON into Record values, checking what the art cannot do without. LoadCatalogue
 * takes the .json files of a folder in sorted order and passes the text of each to
 * ParseCatalogueJson, which finds the record or list of records and runs ReadRecord on each entry.
 * An error thrown for one entry gains the file name on its way up, and its index when it came from
 * a list. Weapon stones are numbered last, because a weapon's number depends on the weapons of
 * every file.
 */
#include "tools/assetgen/Catalogue.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <map>
#include <string_view>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace assetgen {

namespace {

using nlohmann::json;

// Takes an array, an object or a hex string. Anything else, an array of fewer than three numbers
// or a string of fewer than six digits gives the fallback. "#FF8000" loses its '#' and is read as
// 0xFF8000; digits after the sixth are ignored.
Rgba ReadColor(const json& j, Rgba fallback) {
    if (j.is_array() && j.size() >= 3) {
        return {j[0].get<double>(), j[1].get<double>(), j[2].get<double>(), j.size() > 3 ? j[3].get<double>() : 1.0};
    }
    if (j.is_object()) {
        auto pick = [&](const char* a, const char* b, double d) {
            if (j.contains(a)) return j[a].get<double>();
            if (j.contains(b)) return j[b].get<double>();
            return d;
        };
        // A missing channel comes from the fallback, but missing alpha becomes 1. The eye and
        // outfit fallbacks have alpha 0, meaning no colour was named, so taking alpha from them
        // would hide a colour that was.
        return {pick("r", "_r", fallback.r), pick("g", "_g", fallback.g), pick("b", "_b", fallback.b), pick("a", "_a", 1.0)};
    }
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (!s.empty() && s[0] == '#') s.erase(0, 1);
        if (s.size() >= 6) return Hex(static_cast<std::uint32_t>(std::stoul(s.substr(0, 6), nullptr, 16)));
    }
    return fallback;
}

// A number as it stands, or a name read by the game's own table.
template <typename Enum>
int ReadEnum(const json& j, bool (*parse)(std::string_view, Enum&)) {
    // Numbers pass without a range check, so a caller that indexes a table with the result must
    // check it, as ReadRecord does for weapon kinds.
    if (j.is_number_integer()) return j.get<int>();
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        Enum value{};
        if (!parse(s, value)) throw std::runtime_error("unknown value \"" + s + "\"");
        return static_cast<int>(value);
    }
    // Null, fractions and other types count as 0, like an absent field.
    return 0;
}

// "Bow, Catalyst, Claymore, Polearm or Sword".
std::string WeaponKindList() {
    constexpr std::size_t n = std::size(game::kWeaponTypeNames);
    std::string out;
    // Starts at 1 to leave out the name for no weapon. With six names, entries 2 to 4 follow a
    // comma and entry 5 follows " or ".
    for (std::size_t i = 1; i < n; ++i) out += std::string(i == 1 ? "" : i + 1 == n ? " or " : ", ") + game::kWeaponTypeNames[i];
    return out;
}

void CollectAddresses(const json& j, std::vector<std::string>& out) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        // Searching from position 0 alone makes this a prefix test. Repeated addresses are kept.
        if (s.rfind("Assets/", 0) == 0) out.push_back(s);
    } else if (j.is_array() || j.is_object()) {
        for (const auto& v : j) CollectAddresses(v, out);
    }
}

Record ReadRecord(const json& j) {
    if (!j.is_object()) throw std::runtime_error("a record is not a JSON object");
    Record r;
    if (!j.contains("CharID") || !j["CharID"].is_number_integer()) throw std::runtime_error("record without a whole-number CharID");
    r.id = j["CharID"].get<int>();
    r.name = j.value("Name", std::string());
    if (j.contains("Element")) r.element = ReadEnum(j["Element"], &game::ParseElement);
    // A missing name or rarity gets its default, but one of the wrong type makes value() throw.
    r.rarity = j.value("Rarity", 4);
    if (j.contains("BodyType")) r.bodyType = ReadEnum(j["BodyType"], &game::ParseBodyType);
    if (j.contains("WeaponType")) r.weaponType = ReadEnum(j["WeaponType"], &game::ParseWeaponType);
    // The art draws the kind the record names; guessing it would draw a bow
    // for a tome.
    if (r.IsWeapon() && (r.weaponType < 1 || r.weaponType >= static_cast<int>(std::size(game::kWeaponTypeNames))))
        throw std::runtime_error("weapon " + std::to_string(r.id) + " has no WeaponType (" + WeaponKindList() + ")");
    // Passing the field itself as fallback keeps its default when the colour can't be read.
    if (j.contains("HairColor")) r.hair = ReadColor(j["HairColor"], r.hair);
    if (j.contains("SkinColor")) r.skin = ReadColor(j["SkinColor"], r.skin);
    if (j.contains("EyeColor")) r.eye = ReadColor(j["EyeColor"], r.eye);
    if (j.contains("OutfitColor")) r.outfit = ReadColor(j["OutfitColor"], r.outfit);
    if (j.contains("Traits")) {
        const json& t = j["Traits"];
        if (!t.is_object()) throw std::runtime_error("Traits is not an object");
        if (t.contains("Weapon")) {
            r.heldWeapon = ReadEnum(t["Weapon"], &game::ParseWeaponType);
            // A weapon named here must be a real kind, so 0 is refused; leaving the trait out is
            // how a record says none.
            if (r.heldWeapon < 1 || r.heldWeapon >= static_cast<int>(std::size(game::kWeaponTypeNames)))
                throw std::runtime_error("Traits.Weapon must be " + WeaponKindList());
        }
        if (t.contains("Place") && t["Place"].is_string()) r.place = t["Place"].get<std::string>();
        if (t.contains("Temperament") && t["Temperament"].is_string()) r.temperament = t["Temperament"].get<std::string>();
    }
    CollectAddresses(j, r.addresses);
    return r;
}

}  // namespace

// Any new field that changes the pictures must be added here. The stone is part of the text, so
// the result differs before and after LoadCatalogue numbers the weapons.
std::string Record::Fingerprint() const {
    std::ostringstream s;
    s << id << '|' << name << '|' << element << '|' << rarity << '|' << bodyType << '|' << weaponType << '|' << hair.r << ',' << hair.g << ','
      << hair.b << '|' << skin.r << ',' << skin.g << ',' << skin.b << '|' << eye.r << ',' << eye.g << ',' << eye.b << ',' << eye.a << '|'
      << outfit.r << ',' << outfit.g << ',' << outfit.b << ',' << outfit.a << '|' << heldWeapon << '|' << place << '|' << temperament << '|' << stone;
    return s.str();
}

std::vector<Record> ParseCatalogueJson(const std::string& text, const std::string& sourceName) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        throw std::runtime_error(sourceName + ": not valid JSON: " + e.what());
    }
    const json* list = &doc;
    if (doc.is_object() && doc.contains("data")) list = &doc["data"];
    std::vector<Record> out;
    if (list->is_object()) {
        try {
            out.push_back(ReadRecord(*list));
        } catch (const std::exception& e) {
            throw std::runtime_error(sourceName + ": " + e.what());
        }
        return out;
    }
    if (!list->is_array()) throw std::runtime_error(sourceName + ": expected an array of records");
    for (std::size_t i = 0; i < list->size(); ++i) {
        try {
            out.push_back(ReadRecord((*list)[i]));
        } catch (const std::exception& e) {
            throw std::runtime_error(sourceName + ": record " + std::to_string(i) + ": " + e.what());
        }
    }
    return out;
}

std::vector<Record> LoadCatalogue(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    if (!fs::is_directory(folder)) throw std::runtime_error("catalogue folder " + folder + " does not exist");
    for (const auto& e : fs::directory_iterator(folder))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    // Directory order is unspecified, so sorting keeps the record order the same from run to run.
    std::sort(files.begin(), files.end());
    std::vector<Record> all;
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::stringstream buf;
        buf << in.rdbuf();
        auto recs = ParseCatalogueJson(buf.str(), f.filename().string());
        all.insert(all.end(), recs.begin(), recs.end());
    }
    // Pointers into `all` are taken only after the last insert, since growing the vector would
    // leave them dangling. Sorting them leaves the records themselves in file order.
    std::vector<Record*> weapons;
    for (Record& r : all)
        if (r.IsWeapon()) weapons.push_back(&r);
    std::sort(weapons.begin(), weapons.end(), [](const Record* a, const Record* b) { return a->id < b->id; });
    std::map<std::pair<int, int>, int> seen;  // (kind, rarity) -> weapons so far
    // A new (kind, rarity) pair starts at 0. Of two bows of rarity 4 the lower id gets 0 and the
    // other 1, while the first bow of rarity 5 starts again at 0.
    for (Record* r : weapons) r->stone = seen[{r->weaponType, r->rarity}]++;
    return all;
}

}  // namespace assetgen
