/*
 * Turns calls on JSON documents into SQL on one table per collection. DocumentDb checks the name,
 * makes the table if needed and gives out a Collection, a light handle that keeps a raw Storage
 * pointer and so must not outlive the storage. Writes call BeginWrite before preparing their
 * statement; the document lookups all go through Query, which turns rows back into JSON. FieldExpr
 * builds the SQL for a field in both queries and indexes, so the two texts agree.
 */
#include "platform/storage/DocumentDb.h"

#include <limits>

#include "engine/core/Log.h"
#include "platform/storage/Storage.h"

namespace platform::storage {

namespace {

// Binds a scalar JSON value; false for objects, arrays and out-of-range numbers.
bool BindValue(Statement& st, int index, const Json& v) {
    // The library stores a parsed non-negative integer as unsigned, so ordinary ids from JSON text
    // take the second case.
    switch (v.type()) {
        case Json::value_t::number_integer: st.Bind(index, v.get<std::int64_t>()); return true;
        case Json::value_t::number_unsigned: {
            const auto u = v.get<std::uint64_t>();
            // SQLite integers are signed 64-bit: 9223372036854775807 still binds, one more is
            // refused instead of wrapping to a negative number.
            if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return false;
            st.Bind(index, static_cast<std::int64_t>(u));
            return true;
        }
        case Json::value_t::number_float: st.Bind(index, v.get<double>()); return true;
        case Json::value_t::string: st.Bind(index, std::string_view(v.get_ref<const std::string&>())); return true;
        // json_extract yields 1 or 0 for JSON booleans, so binding the same numbers lets true
        // match true. It also means true matches a stored 1.
        case Json::value_t::boolean: st.Bind(index, static_cast<std::int64_t>(v.get<bool>() ? 1 : 0)); return true;
        case Json::value_t::null: st.BindNull(index); return true;
        default: return false;
    }
}

bool ValidId(const Json& id) { return id.is_number() || id.is_string(); }

// The result points into doc, so it is good only while doc lives unchanged. Null covers a
// non-object, a missing "_id" and one that is neither number nor string.
const Json* IdOf(const Json& doc) {
    if (!doc.is_object()) return nullptr;
    auto it = doc.find("_id");
    return (it != doc.end() && ValidId(*it)) ? &*it : nullptr;
}

}  // namespace

// ---- Collection --------------------------------------------------------------

Collection::Collection(Storage* storage, std::string schema, std::string name)
    : storage_(storage), schema_(std::move(schema)), name_(std::move(name)) {}

std::string Collection::Table() const { return "\"" + schema_ + "\".\"doc_" + name_ + "\""; }

// "score" becomes json_extract(doc,'$.score'), while "_id" becomes the key column itself. The name
// check must come before the text is joined: it keeps out quotes, which would end the SQL literal,
// and dots, which would reach into nested objects.
std::optional<std::string> Collection::FieldExpr(std::string_view field) const {
    if (field == "_id") return std::string("id");
    if (!ValidFieldName(field)) {
        engine::Log::Warn("storage: refused field name in collection ", name_);
        return std::nullopt;
    }
    return "json_extract(doc,'$." + std::string(field) + "')";
}

bool Collection::Insert(const Json& doc) {
    const Json* id = IdOf(doc);
    if (!storage_ || !id) return false;
    storage_->BeginWrite();
    Statement st = storage_->Prepare("INSERT INTO " + Table() + "(id,doc) VALUES(?1,?2)");
    if (!BindValue(st, 1, *id)) return false;
    st.Bind(2, doc.dump());
    return st.Run();
}

bool Collection::Update(const Json& doc) {
    const Json* id = IdOf(doc);
    if (!storage_ || !id) return false;
    storage_->BeginWrite();
    Statement st = storage_->Prepare("UPDATE " + Table() + " SET doc=?2 WHERE id=?1");
    if (!BindValue(st, 1, *id)) return false;
    st.Bind(2, doc.dump());
    if (!st.Run()) return false;
    // An UPDATE that matches no row still succeeds, so the change count is what tells whether the
    // id was there.
    return storage_->Changes() > 0;
}

// Only a clash on the id turns into an update. A clash with another document on a uniquely indexed
// field still fails and gives false.
bool Collection::Upsert(const Json& doc) {
    const Json* id = IdOf(doc);
    if (!storage_ || !id) return false;
    storage_->BeginWrite();
    Statement st = storage_->Prepare("INSERT INTO " + Table() +
                                     "(id,doc) VALUES(?1,?2) ON CONFLICT(id) DO UPDATE SET doc=excluded.doc");
    if (!BindValue(st, 1, *id)) return false;
    st.Bind(2, doc.dump());
    return st.Run();
}

bool Collection::Delete(const Json& id) {
    if (!storage_ || !ValidId(id)) return false;
    storage_->BeginWrite();
    Statement st = storage_->Prepare("DELETE FROM " + Table() + " WHERE id=?1");
    BindValue(st, 1, id);
    if (!st.Run()) return false;
    return storage_->Changes() > 0;
}

// IS, unlike =, matches null with null, and json_extract gives null for an absent field. A null
// value therefore deletes the documents without the field as well as those holding null. A result
// of 0 means either no match or a failure.
int Collection::DeleteMany(std::string_view field, const Json& value) {
    const auto expr = FieldExpr(field);
    if (!storage_ || !expr) return 0;
    storage_->BeginWrite();
    Statement st = storage_->Prepare("DELETE FROM " + Table() + " WHERE " + *expr + " IS ?1");
    if (!BindValue(st, 1, value) || !st.Run()) return 0;
    return storage_->Changes();
}

int Collection::DeleteAll() {
    if (!storage_) return 0;
    storage_->BeginWrite();
    Statement st = storage_->Prepare("DELETE FROM " + Table());
    if (!st.Run()) return 0;
    return storage_->Changes();
}

// The where text is joined in as it stands, so callers pass only fixed SQL and FieldExpr results,
// with the value as ?1. A limit of 0 means no limit. An unbindable value, such as an array, gives
// an empty result.
std::vector<Json> Collection::Query(const std::string& where, const Json* value, int limit) {
    std::vector<Json> out;
    if (!storage_) return out;
    std::string sql = "SELECT doc FROM " + Table() + where + " ORDER BY id";
    if (limit > 0) sql += " LIMIT " + std::to_string(limit);
    Statement st = storage_->Prepare(sql);
    if (value && !BindValue(st, 1, *value)) return out;
    while (st.Step()) {
        // With exceptions turned off, bad text parses to a discarded value, so one damaged row
        // costs only itself and not the whole query.
        Json doc = Json::parse(st.Text(0), nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) {
            engine::Log::Warn("storage: skipped an unreadable document in ", name_);
            continue;
        }
        out.push_back(std::move(doc));
    }
    return out;
}

std::optional<Json> Collection::FindById(const Json& id) {
    if (!ValidId(id)) return std::nullopt;
    auto found = Query(" WHERE id=?1", &id, 1);
    if (found.empty()) return std::nullopt;
    return std::move(found.front());
}

std::optional<Json> Collection::FindOne(std::string_view field, const Json& value) {
    const auto expr = FieldExpr(field);
    if (!expr) return std::nullopt;
    auto found = Query(" WHERE " + *expr + " IS ?1", &value, 1);
    if (found.empty()) return std::nullopt;
    return std::move(found.front());
}

std::vector<Json> Collection::Find(std::string_view field, const Json& value) {
    const auto expr = FieldExpr(field);
    if (!expr) return {};
    return Query(" WHERE " + *expr + " IS ?1", &value, 0);
}

std::vector<Json> Collection::FindAll() { return Query("", nullptr, 0); }

// Asks for a constant and stops at the first match, so no document is loaded or parsed.
bool Collection::Exists(std::string_view field, const Json& value) {
    const auto expr = FieldExpr(field);
    if (!storage_ || !expr) return false;
    Statement st = storage_->Prepare("SELECT 1 FROM " + Table() + " WHERE " + *expr + " IS ?1 LIMIT 1");
    if (!BindValue(st, 1, value)) return false;
    return st.Step();
}

int Collection::Count() {
    if (!storage_) return 0;
    Statement st = storage_->Prepare("SELECT count(*) FROM " + Table());
    return st.Step() ? static_cast<int>(st.Int(0)) : 0;
}

// SQLite uses an expression index only when the query holds the same expression, so both must get
// it from FieldExpr. A unique index treats nulls as distinct: any number of documents may lack the
// field. Creating one fails if stored documents already share a value.
bool Collection::EnsureIndex(std::string_view field, bool unique) {
    if (!storage_) return false;
    if (field == "_id") return true;  // the id is the table's key
    const auto expr = FieldExpr(field);
    if (!expr) return false;
    // The prefix keeps the unique and the plain index of a field apart, as in "ux_cards_name" and
    // "ix_cards_name", so asking for one kind is not satisfied by the other.
    const std::string index = "\"" + schema_ + "\".\"" + (unique ? "ux_" : "ix_") + name_ + "_" + std::string(field) + "\"";
    storage_->BeginWrite();
    // In SQLite the schema goes on the index name; the table after ON must stand without it.
    const std::string sql = std::string("CREATE ") + (unique ? "UNIQUE " : "") + "INDEX IF NOT EXISTS " + index +
                            " ON \"doc_" + name_ + "\"(" + *expr + ")";
    return storage_->Exec(sql.c_str());
}

// ---- DocumentDb ----------------------------------------------------------------

DocumentDb::DocumentDb(Storage& storage, std::string schema) : storage_(storage), schema_(std::move(schema)) {}

// Without this, GetCollection would trust a remembered name and hand out a handle to a table that
// the rollback removed.
void DocumentDb::ForgetTables() { known_.clear(); }

bool DocumentDb::CollectionExists(std::string_view name) {
    if (!ValidCollectionName(name)) return false;
    // Only names known to have a table are remembered, so a miss here proves nothing and the
    // schema is asked.
    if (known_.count(name)) return true;
    Statement st = storage_.Prepare("SELECT 1 FROM \"" + schema_ + "\".sqlite_master WHERE type='table' AND name=?1");
    st.Bind(1, "doc_" + std::string(name));
    return st.Step();
}

std::vector<std::string> DocumentDb::CollectionNames() {
    std::vector<std::string> names;
    // substr counts from 1, so position 5 drops the four characters of "doc_": "doc_cards" gives
    // "cards". GLOB takes the underscore literally, where LIKE would let it stand for any
    // character.
    Statement st = storage_.Prepare("SELECT substr(name, 5) FROM \"" + schema_ +
                                    "\".sqlite_master WHERE type='table' AND name GLOB 'doc_*' ORDER BY name");
    while (st.Step()) {
        // A table made by hand under a name no collection could have is not one of ours.
        std::string name = st.Text(0);
        if (ValidCollectionName(name)) names.push_back(std::move(name));
    }
    return names;
}

Collection DocumentDb::GetCollection(std::string_view name) {
    if (!ValidCollectionName(name)) {
        engine::Log::Warn("storage: refused collection name");
        return Collection();
    }
    // The schema is asked once per name, then known_ answers until ForgetTables. The name is added
    // only after the table was found or made, so a failed creation is tried again on the next
    // call.
    if (!known_.count(name)) {
        if (!CollectionExists(name)) {
            storage_.BeginWrite();
            // The id column has no declared type, so the number 1 and the string "1" stay
            // different ids. WITHOUT ROWID stores the rows in the key's own tree.
            const std::string sql = "CREATE TABLE IF NOT EXISTS \"" + schema_ + "\".\"doc_" + std::string(name) +
                                    "\"(id NOT NULL PRIMARY KEY, doc TEXT NOT NULL) WITHOUT ROWID";
            if (!storage_.Exec(sql.c_str())) return Collection();
            storage_.CollectionMade(schema_, name);
        }
        known_.emplace(name);
    }
    return Collection(&storage_, schema_, std::string(name));
}

}  // namespace platform::storage
