/*
 * Decides whether a JSON value has the shape and ranges that a save can be written from, and
 * computes SHA-256 as hex text. CheckSaveContent walks the preferences, then the two document
 * sections, and hands back the first problem as a sentence; an empty string means none was found.
 * Writing code can then read keys, values and types without testing them again.
 */
#include "platform/storage/SaveContent.h"

// The checks of a save's content and the checksum: no storage, no files, so
// the save file's parser can be fuzzed on its own.

#include <openssl/evp.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>

#include "platform/storage/DocumentDb.h"

namespace platform::storage {

namespace {

constexpr const char* kSections[] = {"general", "persistent"};

}  // namespace

std::string SavedPrefType(const Json& entry) {
    // A "type" text is returned as it stands, even an unknown one such as "bool", which
    // CheckPreference then refuses. A "type" that is no string is passed over in favour of the
    // value.
    if (auto t = entry.find("type"); t != entry.end() && t->is_string()) return t->get<std::string>();
    const auto v = entry.find("value");
    if (v == entry.end()) return {};
    if (v->is_number_integer()) return "int";
    if (v->is_number_float()) return "float";
    if (v->is_string()) return "string";
    return {};
}

namespace {

std::string CheckPreference(const Json& entry) {
    if (!entry.is_object()) return "a preference is not a key and a value";
    const auto key = entry.find("key");
    const auto value = entry.find("value");
    if (key == entry.end() || !key->is_string() || key->get_ref<const std::string&>().empty() || value == entry.end())
        return "a preference has no key or no value";
    const std::string& name = key->get_ref<const std::string&>();
    const std::string type = SavedPrefType(entry);
    if (type == "int") {
        if (!value->is_number_integer()) return "the preference " + name + " is not a whole number";
        // Unsigned numbers are compared as unsigned: 18446744073709551615 read as a signed 64-bit
        // number would become -1 and pass as in range.
        const bool fits = value->is_number_unsigned()
                              ? value->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
                              : value->get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                                    value->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
        if (!fits) return "the preference " + name + " is out of range";
    } else if (type == "float") {
        // Whole numbers are accepted for a float as well, since is_number covers both.
        if (!value->is_number() || !std::isfinite(value->get<double>())) return "the preference " + name + " is not a number";
    } else if (type == "string") {
        if (!value->is_string()) return "the preference " + name + " is not a text";
    } else {
        return "the preference " + name + " has an unknown type";
    }
    return {};
}

std::string CheckSection(const Json& section, const char* name) {
    if (!section.is_object()) return std::string("the ") + name + " documents are not a list of collections";
    for (const auto& [collection, docs] : section.items()) {
        if (!ValidCollectionName(collection)) return "a collection has a name no save uses";
        if (!docs.is_array()) return "the collection " + collection + " is not a list of documents";
        std::set<std::string> ids;
        for (const auto& doc : docs) {
            const auto id = doc.is_object() ? doc.find("_id") : doc.end();
            // The object test comes first, so `id` is looked at only when it points at a real
            // member.
            if (!doc.is_object() || id == doc.end() || !(id->is_number() || id->is_string()))
                return "a document of " + collection + " has no id";
            if (id->is_number_float() && !std::isfinite(id->get<double>())) return "a document of " + collection + " has no id";
            // The JSON text of the id serves as the set's key, so the number 1 and the string "1"
            // stay different ids. Ids need to be unique only within one collection.
            if (!ids.insert(id->dump()).second) return "two documents of " + collection + " share an id";
        }
    }
    return {};
}

}  // namespace

std::string CheckSaveContent(const Json& content) {
    if (!content.is_object()) return "the save holds no content";
    if (auto p = content.find("preferences"); p != content.end()) {
        if (!p->is_array()) return "the preferences are not a list";
        std::set<std::string> keys;
        for (const auto& entry : *p) {
            // Has to come before the key is read below: subscripting a const JSON object with a
            // missing key is undefined.
            if (auto why = CheckPreference(entry); !why.empty()) return why;
            if (!keys.insert(entry["key"].get<std::string>()).second)
                return "the preference " + entry["key"].get<std::string>() + " appears twice";
        }
    }
    for (const char* section : kSections) {
        // A missing section is accepted, while one that is present but null fails CheckSection, as
        // null is no object.
        if (auto s = content.find(section); s != content.end()) {
            if (auto why = CheckSection(*s, section); !why.empty()) return why;
        }
    }
    return {};
}

std::string Sha256Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // A failed digest gives an empty string, which callers can tell from a real result of 64
    // digits.
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1) return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // The high half of the byte goes first: 0x3f becomes "3" and then "f".
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 0xf];
    }
    return out;
}

}  // namespace platform::storage
