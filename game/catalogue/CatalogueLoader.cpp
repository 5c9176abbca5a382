/*
 * Turns the JSON text of the four catalogue files into shared records, all or nothing.
 * LoadCatalogue takes the files in a fixed order and passes each text to ParseCatalogueFile, which
 * gets the limits from RulesFor and sends every record through ReadRecord. The small field readers
 * report trouble by throwing through Fail; ParseCatalogueFile catches that and puts the file name
 * and record label in front. Ids are checked for repeats twice, within a file and then across
 * files.
 */
#include "game/catalogue/CatalogueLoader.h"

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace game {

namespace {

using Json = nlohmann::json;

// Thrown only inside this file and turned into the result's message.
struct FieldError {
    // Reads on from the record label, for example: field "ID" is missing.
    std::string text;
};

// What a record of one file must satisfy. Both ends of each range are allowed values.
struct Rules {
    std::int32_t minId;
    std::int32_t maxId;
    int minRarity;
    int maxRarity;
    // True demands a WeaponType and requires Element and BodyType None and ConSprs empty; false
    // forbids WeaponType.
    bool weapon;
};

// The id ranges do not overlap: 0 to 999, 1000 to 1999, 2000 to 2001, and 3000 alone. Ids of bred
// characters, from 2002 up, fit none of them, and only weapons may have rarity 3.
Rules RulesFor(CatalogueFile file) {
    switch (file) {
        case CatalogueFile::CharData: return {0, ids::kFirstWeapon - 1, 4, 5, false};
        case CatalogueFile::WepData: return {ids::kFirstWeapon, ids::kFirstMainCharacter - 1, 3, 5, true};
        case CatalogueFile::MCData: return {ids::kFirstMainCharacter, ids::kFirstMainCharacter + 1, 4, 5, false};
        case CatalogueFile::CharAloy: return {ids::kAloy, ids::kAloy, 4, 5, false};
    }
    // Reached only by a value that is not one of the enumerators.
    return {0, 0, 0, 0, false};
}

// Built once, on the first call. A new catalogue field has to be listed here as well as read in
// ReadRecord, or every record carrying it is refused.
const std::set<std::string>& KnownFields() {
    static const std::set<std::string> known = {
        "CharID", "ID", "Name", "Rarity", "Element", "BodyType", "WeaponType", "BannersAdded", "StandardBannerAvailable",
        "Portrait", "Splash", "ConSprs", "VoiceENG", "VoiceCN", "SkinColor", "HairColor",
        "EyeColor", "OutfitColor", "Traits", "MemeName", "MemeBannerDesc", "MemeDesc"};
    return known;
}

// Never returns, so callers use the checked value right after the call without an else branch.
// Call it only beneath the try in ParseCatalogueFile, which is where FieldError is caught.
[[noreturn]] void Fail(const std::string& field, const std::string& problem) {
    throw FieldError{"field \"" + field + "\" " + problem};
}

// The reference points into the parsed document and is good only as long as that lives. A JSON
// null counts as present here and is refused by the type check that follows.
const Json& Need(const Json& rec, const char* field) {
    const auto it = rec.find(field);
    if (it == rec.end()) Fail(field, "is missing");
    return *it;
}

// Numbers written with a fraction are refused even when whole in value, so 4.0 is not accepted for
// 4.
std::int32_t Int(const Json& rec, const char* field) {
    const Json& v = Need(rec, field);
    if (!v.is_number_integer()) Fail(field, "must be a whole number, got " + v.dump());
    // Read at 64 bits before narrowing, so 3000000000 is reported as out of range and does not
    // wrap to a negative number.
    const auto n = v.get<std::int64_t>();
    if (n < INT32_MIN || n > INT32_MAX) Fail(field, "is out of range: " + v.dump());
    return static_cast<std::int32_t>(n);
}

// Takes the label apart from the value so that list entries can be named by position, as in
// BannersAdded[2].
std::string Text(const Json& v, const std::string& field) {
    if (!v.is_string()) Fail(field, "must be a text, got " + v.dump());
    return v.get<std::string>();
}

std::string NonEmptyText(const Json& rec, const char* field) {
    std::string s = Text(Need(rec, field), field);
    if (s.empty()) Fail(field, "must not be empty");
    return s;
}

// Only an absent field gives nullopt. One that is present with the wrong type, null included,
// still fails the record.
std::optional<std::string> OptionalText(const Json& rec, const char* field) {
    const auto it = rec.find(field);
    if (it == rec.end()) return std::nullopt;
    return Text(*it, field);
}

// Refusing backslashes leaves '/' as the one separator, which Clip relies on to find the file
// name. Two dots in a row are refused anywhere, even inside a name such as "a..b.png".
std::string Address(const Json& v, const std::string& field) {
    std::string s = Text(v, field);
    // Addresses are relative to the asset root and never climb out of it.
    if (s.empty() || s.front() == '/' || s.find("..") != std::string::npos || s.find('\\') != std::string::npos)
        Fail(field, "must be an address under the asset folder, got \"" + s + "\"");
    return s;
}

// Only records the address; no picture is opened, so a well-formed address of a missing file is
// not noticed here.
engine::SpriteRef Sprite(const std::string& address) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->address = address;
    return sprite;
}

// The clip's name is the file name without folder and extension: "voice/en/hello.ogg" gives
// "hello".
platform::AudioClipRef Clip(const std::string& address) {
    auto clip = std::make_shared<platform::AudioClip>();
    const auto slash = address.find_last_of('/');
    const auto dot = address.find_last_of('.');
    // A dot before the last slash belongs to a folder, not to an extension, so "v1.2/hello" gives
    // "hello" and is not cut short.
    clip->name = address.substr(slash == std::string::npos ? 0 : slash + 1,
                                dot == std::string::npos || (slash != std::string::npos && dot < slash)
                                    ? std::string::npos
                                    : dot - (slash == std::string::npos ? 0 : slash + 1));
    clip->address = address;
    return clip;
}

// The fallback covers an absent field only; a colour that is present but unreadable fails the
// record.
engine::Color Colour(const Json& rec, const char* field, engine::Color fallback) {
    const auto it = rec.find(field);
    if (it == rec.end()) return fallback;
    const std::string s = Text(*it, field);
    engine::Color c;
    if (!engine::Color::FromHex(s.data(), s.size(), c)) Fail(field, "must be a colour \"#RRGGBB\", got \"" + s + "\"");
    return c;
}

// Stops at the first problem, so the order of the checks decides which one is reported. The record
// is handed out only after all of them pass.
CharacterPtr ReadRecord(const Json& rec, const Rules& rules) {
    if (!rec.is_object()) throw FieldError{"is not an object"};
    for (const auto& [key, value] : rec.items()) {
        (void)value;
        // Done before any field is read, so a misspelt "Rarty" is reported under that spelling and
        // not as a missing Rarity.
        if (!KnownFields().contains(key)) Fail(key, "is not a catalogue field");
    }
    auto ch = std::make_shared<CharacterDataTree>();
    ch->CharID = Int(rec, "CharID");
    if (ch->CharID < rules.minId || ch->CharID > rules.maxId)
        Fail("CharID", "must be in " + std::to_string(rules.minId) + ".." + std::to_string(rules.maxId) + ", got " +
                           std::to_string(ch->CharID));
    // Unlike CharID, this number has no range per file and is not checked for repeats.
    ch->ID = Int(rec, "ID");
    ch->Name = NonEmptyText(rec, "Name");
    ch->Rarity = Int(rec, "Rarity");
    if (ch->Rarity < rules.minRarity || ch->Rarity > rules.maxRarity)
        Fail("Rarity", "must be " + std::to_string(rules.minRarity) + " to " + std::to_string(rules.maxRarity) +
                           ", got " + std::to_string(ch->Rarity));

    const std::string element = Text(Need(rec, "Element"), "Element");
    if (!ParseElement(element, ch->Element)) Fail("Element", "is not an element name: \"" + element + "\"");
    // The name table also holds None and Physical, so a name that parses still has to suit the
    // kind of record.
    if (rules.weapon && ch->Element != eElementType::None) Fail("Element", "must be None for a weapon");
    // Relies on the enum's numbers: 1 to 7 pass, which leaves out None (0) and Physical (8).
    if (!rules.weapon && (ch->Element < eElementType::Pyro || ch->Element > eElementType::Geo))
        Fail("Element", "must be one of Pyro..Geo for a character, got " + element);

    const std::string body = Text(Need(rec, "BodyType"), "BodyType");
    if (!ParseBodyType(body, ch->BodyType)) Fail("BodyType", "is not a body type: \"" + body + "\"");
    if (rules.weapon && ch->BodyType != eBodyType::None) Fail("BodyType", "must be None for a weapon");

    // The weapon's pictures and its mark on the result cards follow this
    // field, so every weapon says what it is and nothing else claims one.
    if (rules.weapon) {
        const std::string type = Text(Need(rec, "WeaponType"), "WeaponType");
        // "None" parses as a weapon type, so it has to be excluded separately.
        if (!ParseWeaponType(type, ch->WeaponType) || ch->WeaponType == eWeaponType::None)
            Fail("WeaponType", "must be one of Bow, Catalyst, Claymore, Polearm, Sword, got \"" + type + "\"");
    } else if (rec.contains("WeaponType")) {
        Fail("WeaponType", "belongs to weapons only");
    }

    // The list must be present but may be empty; FirstBanner then gives NaN.
    const Json& banners = Need(rec, "BannersAdded");
    if (!banners.is_array()) Fail("BannersAdded", "must be a list of banner ids");
    for (std::size_t i = 0; i < banners.size(); ++i) {
        const std::string field = "BannersAdded[" + std::to_string(i) + "]";
        std::string entry = Text(banners[i], field);
        // BannerIdValue only tests the entry. The text is stored as written, so "7.1.1" keeps its
        // dots and is converted again at each lookup.
        if (std::isnan(BannerIdValue(entry))) Fail(field, "is not a banner id: \"" + entry + "\"");
        ch->BannersAdded.push_back(std::move(entry));
    }
    const Json& standard = Need(rec, "StandardBannerAvailable");
    if (!standard.is_boolean()) Fail("StandardBannerAvailable", "must be true or false");
    ch->StandardBannerAvailable = standard.get<bool>();

    ch->Portrait = Sprite(Address(Need(rec, "Portrait"), "Portrait"));
    ch->Splash = Sprite(Address(Need(rec, "Splash"), "Splash"));
    const Json& cons = Need(rec, "ConSprs");
    if (!cons.is_array()) Fail("ConSprs", "must be a list of addresses");
    if (rules.weapon && !cons.empty()) Fail("ConSprs", "must be empty for a weapon");
    for (std::size_t i = 0; i < cons.size(); ++i)
        ch->ConSprs.push_back(Sprite(Address(cons[i], "ConSprs[" + std::to_string(i) + "]")));
    // A record without a voice line keeps a null clip.
    if (const auto it = rec.find("VoiceENG"); it != rec.end()) ch->VoiceENG = Clip(Address(*it, "VoiceENG"));
    if (const auto it = rec.find("VoiceCN"); it != rec.end()) ch->VoiceCN = Clip(Address(*it, "VoiceCN"));

    // The fallback is the record's own default, which is fully transparent black.
    ch->SkinColor = Colour(rec, "SkinColor", ch->SkinColor);
    ch->HairColor = Colour(rec, "HairColor", ch->HairColor);
    // The art and the composed descriptions read these; the game only checks
    // that a typo cannot slip through to them.
    (void)Colour(rec, "EyeColor", ch->HairColor);
    (void)Colour(rec, "OutfitColor", ch->HairColor);
    if (const auto it = rec.find("Traits"); it != rec.end()) {
        if (!it->is_object()) Fail("Traits", "must be an object of texts");
        for (const auto& [trait, value] : it->items())
            if (!value.is_string() || value.get<std::string>().empty()) Fail("Traits", "\"" + trait + "\" must be a non-empty text");
    }
    // Absent texts become empty, which for MemeName means that there is none.
    ch->MemeName = OptionalText(rec, "MemeName").value_or("");
    ch->MemeBannerDesc = OptionalText(rec, "MemeBannerDesc").value_or("");
    ch->MemeDesc = OptionalText(rec, "MemeDesc").value_or("");
    return ch;
}

// Runs after a failure, so it assumes nothing about the record and adds the id only if it is an
// integer. Positions count from 0: "record 3 (CharID 1004)".
std::string RecordLabel(std::size_t index, const Json& rec) {
    std::string label = "record " + std::to_string(index);
    if (rec.is_object()) {
        const auto id = rec.find("CharID");
        if (id != rec.end() && id->is_number_integer()) label += " (CharID " + id->dump() + ")";
    }
    return label;
}

// Binary mode keeps the bytes as they are on every platform. An empty file still returns true, and
// the JSON parser then rejects the empty text.
bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

}  // namespace

const char* CatalogueFileName(CatalogueFile file) {
    switch (file) {
        case CatalogueFile::CharData: return "CharData.json";
        case CatalogueFile::WepData: return "WepData.json";
        case CatalogueFile::MCData: return "MCData.json";
        case CatalogueFile::CharAloy: return "CharAloy.json";
    }
    return "?";
}

std::optional<CharacterDatabase> ParseCatalogueFile(CatalogueFile file, std::string_view jsonText, std::string& error) {
    const std::string fileName = CatalogueFileName(file);
    Json doc;
    try {
        doc = Json::parse(jsonText);
    } catch (const Json::exception& e) {
        // Parse errors, and numbers too large for any type ("1e400").
        error = fileName + ": not valid JSON: " + e.what();
        return std::nullopt;
    }
    const Rules rules = RulesFor(file);
    CharacterDatabase db;
    // These point into doc, so doc must stay alive and unchanged until the loop below is done.
    std::vector<const Json*> records;
    // This file is the record itself, without a "data" list around it. Wrapping it as a list of
    // one lets the same loop read it.
    if (file == CatalogueFile::CharAloy) {
        records.push_back(&doc);
    } else {
        const auto data = doc.is_object() ? doc.find("data") : doc.end();
        if (!doc.is_object() || data == doc.end() || !data->is_array()) {
            error = fileName + ": field \"data\" must be the list of records";
            return std::nullopt;
        }
        for (const Json& rec : *data) records.push_back(&rec);
    }
    std::set<std::int32_t> seen;
    for (std::size_t i = 0; i < records.size(); ++i) {
        try {
            CharacterPtr ch = ReadRecord(*records[i], rules);
            // Thrown inside the try so that a repeated id gets the same file and record label as
            // any other field error.
            if (!seen.insert(ch->CharID).second) Fail("CharID", "repeats id " + std::to_string(ch->CharID));
            db.data.push_back(std::move(ch));
        } catch (const FieldError& e) {
            error = fileName + ": " + RecordLabel(i, *records[i]) + ": " + e.text;
            return std::nullopt;
        }
    }
    // Range and repeat checks already allow at most two records here, so this catches a missing
    // one or the wrong order. The size is tested first because the indexing depends on it.
    if (file == CatalogueFile::MCData) {
        if (db.data.size() != 2 || db.data[0]->CharID != ids::kFirstMainCharacter ||
            db.data[1]->CharID != ids::kFirstMainCharacter + 1) {
            error = fileName + ": field \"data\" must hold exactly the records 2000 and 2001, in that order";
            return std::nullopt;
        }
    }
    return db;
}

// Fills a local catalogue and moves it into the result only at the end, so after any failure ok()
// is false and error names the first problem.
CatalogueLoadResult LoadCatalogue(const std::string& folder) {
    CatalogueLoadResult result;
    Catalogue cat;
    std::map<std::int32_t, std::string> owner;  // id -> file, for ids repeated across files
    for (CatalogueFile file : {CatalogueFile::CharData, CatalogueFile::WepData, CatalogueFile::MCData, CatalogueFile::CharAloy}) {
        const std::string path = folder + "/" + CatalogueFileName(file);
        std::string text;
        if (!ReadFile(path, text)) {
            result.error = std::string(CatalogueFileName(file)) + ": cannot read " + path;
            return result;
        }
        auto db = ParseCatalogueFile(file, text, result.error);
        if (!db) return result;
        for (std::size_t i = 0; i < db->data.size(); ++i) {
            // When the id is already present, emplace leaves the old entry alone, so it->second
            // names the earlier file. The ranges in RulesFor are disjoint now; this keeps ids
            // unique if they are ever widened to overlap.
            const auto [it, fresh] = owner.emplace(db->data[i]->CharID, CatalogueFileName(file));
            if (!fresh) {
                result.error = std::string(CatalogueFileName(file)) + ": record " + std::to_string(i) + " (CharID " +
                               std::to_string(db->data[i]->CharID) + "): field \"CharID\" repeats an id of " + it->second;
                return result;
            }
        }
        switch (file) {
            case CatalogueFile::CharData: cat.CharData = std::move(*db); break;
            case CatalogueFile::WepData: cat.WepData = std::move(*db); break;
            case CatalogueFile::MCData: cat.MCData = std::move(*db); break;
            // A successful parse of this file holds exactly one record, so front() has something
            // to return.
            case CatalogueFile::CharAloy: cat.CharAloy = db->data.front(); break;
        }
    }
    result.catalogue = std::move(cat);
    return result;
}

std::string CatalogueFolderUnder(const std::string& assetRoot) { return assetRoot + "/catalogue"; }

}  // namespace game
