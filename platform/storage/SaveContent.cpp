/*
 * Turns the open save into one JSON value, reads the same shape from databases attached to a raw
 * SQLite connection, and writes such a value back over the save. Reading an open save goes through
 * the preference store and the document collections, while the raw path uses SQL on the tables
 * directly, so the two must agree on kinds and table names. Replacing checks the content first,
 * commits the pending frame, then clears and refills everything in a frame of its own. A separate
 * helper puts bytes into a file by way of a temporary one.
 */
#include "platform/storage/SaveContent.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <set>

#include "platform/storage/DocumentDb.h"
#include "platform/storage/PrefStore.h"
#include "platform/storage/SaveContentOf.h"
#include "platform/storage/Storage.h"

namespace platform::storage {

namespace fs = std::filesystem;

namespace {

// These names are both the JSON members and the choice of database in SectionDb, which takes
// anything but "general" as persistent.
constexpr const char* kSections[] = {"general", "persistent"};

DocumentDb& SectionDb(Storage& storage, std::string_view section) {
    return section == "general" ? storage.General() : storage.Persistent();
}

}  // namespace

Json ReadSaveContent(Storage& storage) {
    Json prefs = Json::array();
    for (const auto& e : storage.Prefs().Entries()) {
        switch (e.type) {
            case PrefStore::Entry::Type::Int: prefs.push_back({{"key", e.key}, {"type", "int"}, {"value", e.i}}); break;
            case PrefStore::Entry::Type::Float:
                // Widening a float to double is exact, so the cast back on import gives the same
                // float: 0.1f goes out as about 0.10000000149 and returns as 0.1f.
                prefs.push_back({{"key", e.key}, {"type", "float"}, {"value", static_cast<double>(e.f)}});
                break;
            case PrefStore::Entry::Type::String: prefs.push_back({{"key", e.key}, {"type", "string"}, {"value", e.s}}); break;
        }
    }
    Json content = {{"preferences", std::move(prefs)}};
    for (const char* section : kSections) {
        DocumentDb& db = SectionDb(storage, section);
        Json collections = Json::object();
        for (const auto& name : db.CollectionNames()) {
            auto docs = db.GetCollection(name).FindAll();
            if (docs.empty()) continue;
            collections[name] = Json(std::move(docs));
        }
        content[section] = std::move(collections);
    }
    return content;
}

namespace {

// Rows of one query on a raw connection; false on an error.
template <typename Row>
bool EachRow(sqlite3* db, const std::string& sql, Row row) {
    sqlite3_stmt* st = nullptr;
    // A failed prepare leaves no statement behind, so returning here without a finalize leaks
    // nothing.
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return false;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) row(st);
    sqlite3_finalize(st);
    // The step loop ends on any code but a row; only SQLITE_DONE says that all rows were seen.
    return rc == SQLITE_DONE;
}

// The text is fetched before its length, since fetching may convert the value and the byte count
// must be that of the converted text. Taking the length from SQLite also keeps zero bytes inside
// the text. NULL becomes an empty string.
std::string ColumnText(sqlite3_stmt* st, int col) {
    const auto* p = sqlite3_column_text(st, col);
    return p ? std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(sqlite3_column_bytes(st, col)))
             : std::string();
}

bool ReadDocs(sqlite3* db, const std::string& schema, Json& out) {
    std::vector<std::string> names;
    // substr counts from 1, so position 5 drops the prefix: doc_items gives items. GLOB takes the
    // underscore literally, where LIKE would match any character there.
    if (!EachRow(db, "SELECT substr(name, 5) FROM \"" + schema + "\".sqlite_master WHERE type='table' AND name GLOB 'doc_*' ORDER BY name",
                 [&](sqlite3_stmt* st) { names.push_back(ColumnText(st, 0)); }))
        return false;
    out = Json::object();
    for (const auto& name : names) {
        // The name becomes part of the next query's text, as a table name cannot be bound, so only
        // valid collection names get that far.
        if (!ValidCollectionName(name)) continue;
        Json docs = Json::array();
        const bool ok = EachRow(db, "SELECT doc FROM \"" + schema + "\".\"doc_" + name + "\" ORDER BY id", [&](sqlite3_stmt* st) {
            // With exceptions off, text that does not parse yields a discarded value, which is no
            // object and so is left out like any other non-object.
            Json doc = Json::parse(ColumnText(st, 0), nullptr, false);
            if (doc.is_object()) docs.push_back(std::move(doc));
        });
        if (!ok) return false;
        if (!docs.empty()) out[name] = std::move(docs);
    }
    return true;
}

}  // namespace

// A null schema leaves its sections out of the result. On false, `out` may already hold some of
// the content and should not be used.
bool ReadSaveContentOf(sqlite3* db, const char* generalSchema, const char* persistSchema, Json& out) {
    out = Json::object();
    if (generalSchema) {
        Json prefs = Json::array();
        const std::string schema = generalSchema;
        bool hasPrefs = false;
        if (!EachRow(db, "SELECT 1 FROM \"" + schema + "\".sqlite_master WHERE type='table' AND name='prefs'",
                     [&](sqlite3_stmt*) { hasPrefs = true; }))
            return false;
        // The kinds as the preference store keeps them: 1 int, 2 float, 3 text.
        if (hasPrefs && !EachRow(db, "SELECT key, kind, value FROM \"" + schema + "\".prefs ORDER BY key", [&](sqlite3_stmt* st) {
                const std::string key = ColumnText(st, 0);
                switch (sqlite3_column_int(st, 1)) {
                    case 1: {
                        const auto v = sqlite3_column_int64(st, 2);
                        // 2147483647 still gives an entry, 2147483648 gives none, in line with
                        // what the preference store accepts on loading.
                        if (sqlite3_column_type(st, 2) == SQLITE_INTEGER && v >= std::numeric_limits<std::int32_t>::min() &&
                            v <= std::numeric_limits<std::int32_t>::max())
                            prefs.push_back({{"key", key}, {"type", "int"}, {"value", v}});
                        break;
                    }
                    case 2:
                        // Rounds through float as the store does, so both ways of reading a save
                        // give the same number.
                        prefs.push_back({{"key", key}, {"type", "float"}, {"value", static_cast<double>(static_cast<float>(sqlite3_column_double(st, 2)))}});
                        break;
                    case 3: prefs.push_back({{"key", key}, {"type", "string"}, {"value", ColumnText(st, 2)}}); break;
                    default: break;
                }
            }))
            return false;
        out["preferences"] = std::move(prefs);
        // The subscript creates the member "general" as null, and ReadDocs then makes it an
        // object, even when there are no documents.
        if (!ReadDocs(db, schema, out["general"])) return false;
    }
    if (persistSchema && !ReadDocs(db, persistSchema, out["persistent"])) return false;
    return true;
}

bool ReplaceSaveContent(Storage& storage, const Json& content, std::string& error) {
    // The code below relies on this check: it reads "key" and "value" without looking whether they
    // exist, and converts ints without testing their range.
    error = CheckSaveContent(content);
    if (!error.empty()) return false;
    // What the game wrote before goes to disk on its own, so abandoning the frame later drops the
    // replacement and not earlier progress.
    if (!storage.CommitFrame()) {
        error = "the game could not save what it holds now";
        return false;
    }
    PrefStore& prefs = storage.Prefs();
    prefs.DeleteAll();
    if (auto p = content.find("preferences"); p != content.end()) {
        for (const auto& entry : *p) {
            const std::string& key = entry["key"].get_ref<const std::string&>();
            const std::string type = SavedPrefType(entry);
            const Json& value = entry["value"];
            if (type == "int") prefs.SetInt(key, value.get<std::int32_t>());
            else if (type == "float") prefs.SetFloat(key, static_cast<float>(value.get<double>()));
            else prefs.SetString(key, value.get<std::string>());
        }
    }
    for (const char* section : kSections) {
        DocumentDb& db = SectionDb(storage, section);
        // Clearing comes before the section is looked up, so collections the save does not mention
        // end up empty, even when the whole section is missing.
        for (const auto& name : db.CollectionNames()) db.GetCollection(name).DeleteAll();
        const auto s = content.find(section);
        if (s == content.end()) continue;
        for (const auto& [name, docs] : s->items()) {
            Collection col = db.GetCollection(name);
            for (const auto& doc : docs) {
                if (!col.Insert(doc)) {
                    // A unique index of this build that the save's documents break.
                    storage.AbandonFrame();
                    error = "a document of " + name + " could not be written";
                    return false;
                }
            }
        }
    }
    if (!storage.CommitFrame()) {
        error = "the save files could not be written";
        return false;
    }
    return true;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
    // Made absolute so that a bare file name has a parent folder too; "save.json" alone would give
    // an empty one.
    const fs::path target = fs::absolute(path);
    std::error_code ec;
    const fs::path folder = target.parent_path();
    if (!fs::is_directory(folder, ec)) {
        error = "the folder " + folder.string() + " does not exist";
        return false;
    }
    // The temporary file lies in the target's folder because rename works only within one file
    // system. mkstemp fills in the X's in place, so `temp` then holds the real name for the rename
    // or the unlink.
    std::string temp = target.string() + ".partial-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = "cannot write in " + folder.string() + ": " + std::strerror(errno);
        return false;
    }
    ::fchmod(fd, 0600);
    std::size_t done = 0;
    int err = 0;
    while (done < bytes.size() && err == 0) {
        // write may take only part of the data: of 10000 bytes, a first call that takes 4096
        // leaves 5904 for the next. An interrupted call is repeated, and a call that takes nothing
        // counts as an I/O error, so the loop cannot spin.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) err = n < 0 ? errno : EIO;
        else done += static_cast<std::size_t>(n);
    }
    // The data must be on disk before the rename; otherwise a crash could leave the new name on a
    // file with missing content. The error number is copied at once, as close may change errno.
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    ::close(fd);
    if (err == 0 && std::rename(temp.c_str(), target.c_str()) != 0) err = errno;
    if (err != 0) {
        error = "cannot write " + target.string() + ": " + std::strerror(err);
        ::unlink(temp.c_str());
        return false;
    }
    // The rename is a change to the folder, so the folder needs a sync of its own to make it last
    // through a crash.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

}  // namespace platform::storage
