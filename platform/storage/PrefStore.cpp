/*
 * Preferences are read from the sorted map values_, while a change goes to the SQL table first and
 * to the map only once its statement has run. Before a key changes, undo_ takes its last committed
 * value, so the map can be put back without the disk. Prepare or Import fills the map through
 * Reload, and FrameCommitted empties undo_ once a frame is on disk. Prepare has to succeed before
 * the getters can answer from saved values.
 */
#include "platform/storage/PrefStore.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"
#include "platform/storage/Storage.h"

namespace platform::storage {

// Keeps only the reference, so the storage must outlive this object; nothing is read until
// Prepare.
PrefStore::PrefStore(Storage& storage) : storage_(storage) {}

// Ask this before Prepare, which creates the table and so ends the difference between a new file
// and an old one.
bool PrefStore::TableExists() {
    Statement st = storage_.Prepare("SELECT 1 FROM main.sqlite_master WHERE type='table' AND name='prefs'");
    return st.Step();
}

bool PrefStore::Prepare() {
    storage_.BeginWrite();
    // The value column has no declared type, so SQLite keeps each number or text as it was bound;
    // a TEXT column would turn the integer 5 into '5'.
    if (!storage_.Exec("CREATE TABLE IF NOT EXISTS main.prefs(key TEXT NOT NULL PRIMARY KEY, kind INTEGER NOT NULL, value) "
                       "WITHOUT ROWID")) {
        return false;
    }
    // Both maps are emptied first, so a failed Reload has nothing to fall back to and leaves an
    // empty cache along with the false result.
    undo_.clear();
    values_.clear();
    return Reload();
}

int PrefStore::Import(const std::string& schema) {
    // The earlier file's table has the same columns.
    Statement has = storage_.Prepare("SELECT 1 FROM \"" + schema + "\".sqlite_master WHERE type='table' AND name='kv'");
    // Step gives false both at the end of the rows and on an error. Only SQLITE_DONE means that
    // the file simply has no kv table, which counts as 0 keys copied.
    if (!has.Step()) return has.ErrorCode() == SQLITE_DONE ? 0 : -1;
    storage_.BeginWrite();
    // A plain INSERT: a key that prefs already holds breaks the primary key, and the import
    // reports -1 instead of overwriting it.
    if (!storage_.Exec(("INSERT INTO main.prefs(key,kind,value) SELECT key,kind,value FROM \"" + schema + "\".kv").c_str())) {
        return -1;
    }
    const int copied = storage_.Changes();
    return Reload() ? copied : -1;
}

bool PrefStore::Reload() {
    // Rows collect in a separate map, so an error halfway through the read never leaves values_
    // half filled.
    Map fresh;
    Statement st = storage_.Prepare("SELECT key, kind, value FROM main.prefs");
    while (st.Step()) {
        Value v;
        v.kind = static_cast<Kind>(st.Int(1));
        switch (v.kind) {
            case Kind::Int: {
                // A number outside the 32-bit range (written by hand, or
                // by something else) would wrap into a wrong counter: it
                // reads as absent instead.
                const std::int64_t raw = st.Int(2);
                if (st.ColumnType(2) != SQLITE_INTEGER || raw < INT32_MIN || raw > INT32_MAX) {
                    engine::Log::Warn("storage: preference ", st.Text(0), " holds no 32-bit number; ignored");
                    // Inside the switch, continue moves on to the next row and skips the emplace
                    // below, while break leads to it.
                    continue;
                }
                v.i = static_cast<std::int32_t>(raw);
                break;
            }
            case Kind::Float: v.f = static_cast<float>(st.Double(2)); break;
            case Kind::String: v.s = st.Text(2); break;
            default: continue;  // a kind this build does not know: leave it unread
        }
        fresh.emplace(st.Text(0), std::move(v));
    }
    const bool readBack = st.ErrorCode() == SQLITE_DONE;
    if (readBack) {
        values_ = std::move(fresh);
    } else {
        engine::Log::Warn("storage: the preferences could not be read back; keeping the values of the last commit");
        // Example: a key committed as 5 and set to 9 in this frame has 5 in undo_ and goes back to
        // 5; a key first written in this frame has nullopt there and is erased.
        for (auto& [key, committed] : undo_) {
            if (committed) {
                values_.insert_or_assign(key, std::move(*committed));
            } else if (auto it = values_.find(key); it != values_.end()) {
                values_.erase(it);
            }
        }
    }
    undo_.clear();
    return readBack;
}

// Must run before values_ changes. Only the first call for a key counts: after 5, 9, 12 in one
// frame, undo_ still holds 5.
void PrefStore::RememberCommitted(std::string_view key) {
    if (undo_.find(key) != undo_.end()) return;
    auto it = values_.find(key);
    undo_.emplace(std::string(key), it != values_.end() ? std::optional<Value>(it->second) : std::nullopt);
}

// The pointer leads into values_, so it is good only until that entry is replaced or erased.
const PrefStore::Value* PrefStore::Find(std::string_view key, Kind kind) const {
    auto it = values_.find(key);
    return (it != values_.end() && it->second.kind == kind) ? &it->second : nullptr;
}

std::int32_t PrefStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    const Value* v = Find(key, Kind::Int);
    return v ? v->i : defaultValue;
}

float PrefStore::GetFloat(std::string_view key, float defaultValue) const {
    const Value* v = Find(key, Kind::Float);
    return v ? v->f : defaultValue;
}

std::string PrefStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const Value* v = Find(key, Kind::String);
    return v ? v->s : std::string(defaultValue);
}

// Looks at the key alone: for a key holding a float this is true, although GetInt would return its
// default.
bool PrefStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PrefStore::Write(std::string_view key, Value value) {
    storage_.BeginWrite();
    // The upsert replaces the kind along with the value, so a key may change its type by being set
    // again.
    Statement st = storage_.Prepare(
        "INSERT INTO main.prefs(key,kind,value) VALUES(?1,?2,?3) "
        "ON CONFLICT(key) DO UPDATE SET kind=excluded.kind, value=excluded.value");
    st.Bind(1, key);
    st.Bind(2, static_cast<std::int64_t>(value.kind));
    switch (value.kind) {
        case Kind::Int: st.Bind(3, static_cast<std::int64_t>(value.i)); break;
        case Kind::Float: st.Bind(3, static_cast<double>(value.f)); break;
        case Kind::String: st.Bind(3, std::string_view(value.s)); break;
    }
    if (!st.Run()) return;  // logged; memory keeps what the file holds
    RememberCommitted(key);
    auto it = values_.find(key);
    if (it != values_.end()) {
        it->second = std::move(value);
    } else {
        values_.emplace(std::string(key), std::move(value));
    }
}

std::vector<PrefStore::Entry> PrefStore::Entries() const {
    std::vector<Entry> out;
    out.reserve(values_.size());
    for (const auto& [key, v] : values_) {
        Entry e;
        e.key = key;
        switch (v.kind) {
            case Kind::Int: e.type = Entry::Type::Int; e.i = v.i; break;
            case Kind::Float: e.type = Entry::Type::Float; e.f = v.f; break;
            case Kind::String: e.type = Entry::Type::String; e.s = v.s; break;
        }
        out.push_back(std::move(e));
    }
    return out;
}

void PrefStore::SetInt(std::string_view key, std::int32_t value) {
    Value v;
    v.kind = Kind::Int;
    v.i = value;
    Write(key, std::move(v));
}

void PrefStore::SetFloat(std::string_view key, float value) {
    Value v;
    v.kind = Kind::Float;
    v.f = value;
    Write(key, std::move(v));
}

void PrefStore::SetString(std::string_view key, std::string_view value) {
    Value v;
    v.kind = Kind::String;
    v.s = std::string(value);
    Write(key, std::move(v));
}

// Deleting an absent key still succeeds: the statement touches no row, and undo_ notes the key as
// absent.
void PrefStore::DeleteKey(std::string_view key) {
    storage_.BeginWrite();
    Statement st = storage_.Prepare("DELETE FROM main.prefs WHERE key=?1");
    st.Bind(1, key);
    if (!st.Run()) return;
    RememberCommitted(key);
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

void PrefStore::DeleteAll() {
    storage_.BeginWrite();
    if (!storage_.Exec("DELETE FROM main.prefs")) return;
    // Every old value is noted before the map is cleared; afterwards there would be nothing left
    // to copy.
    for (const auto& [key, value] : values_) RememberCommitted(key);
    values_.clear();
}

PrefStore& Prefs() {
    Storage* s = Shared();
    if (!s) {
        // Reading a preference before the files are open is a start-up order
        // bug; a silent default here would hide it and later overwrite saves.
        std::fputs("storage: preferences used before the save files were opened\n", stderr);
        std::abort();
    }
    return s->Prefs();
}

}  // namespace platform::storage
