#pragma once
// The preference store: 32-bit ints, floats and strings by key, with the
// caller's default for an absent key. All keys sit in memory; a write updates
// memory and goes into the frame's transaction at once, so it reaches the
// disk with everything else the frame wrote. The keys live in the table
// prefs of "314", next to the documents a wish writes.
//
// A key holds one type: reading it as another type gives the caller's
// default, as reading an absent key does.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::storage {

class Storage;

class PrefStore {
public:
    explicit PrefStore(Storage& storage);

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool HasKey(std::string_view key) const;

    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    std::size_t Size() const { return values_.size(); }

    // Every key with its type and value, in key order (for a whole-save
    // export: the reader must learn each key's type, not guess it).
    struct Entry {
        enum class Type { Int, Float, String };
        std::string key;
        Type type = Type::Int;
        std::int32_t i = 0;
        float f = 0;
        std::string s;
    };
    std::vector<Entry> Entries() const;

    // Whether the table is there yet (at open, before Prepare).
    bool TableExists();
    // Creates the table and loads every key (at open).
    bool Prepare();
    // Copies every key of an earlier build's preference file, attached as
    // `schema`, into the table, in the frame's transaction. The number of
    // keys copied, or -1 on failure.
    int Import(const std::string& schema);
    // Drops the cache and reads the file again (after a rolled-back frame).
    // When the file cannot be read back (the disk that refused the commit
    // may refuse reads too), the cache returns to the values of the last
    // commit instead: it must never fall back to defaults that a later
    // frame would write over the player's counters. False in that case.
    bool Reload();
    // The frame's writes are on disk: they are the values to go back to.
    void FrameCommitted() { undo_.clear(); }

private:
    enum class Kind : std::int32_t { Int = 1, Float = 2, String = 3 };
    struct Value {
        Kind kind = Kind::Int;
        std::int32_t i = 0;
        float f = 0;
        std::string s;
    };

    using Map = std::map<std::string, Value, std::less<>>;

    const Value* Find(std::string_view key, Kind kind) const;
    void Write(std::string_view key, Value value);
    // Keeps a key's committed value (or its absence) before the frame first changes it.
    void RememberCommitted(std::string_view key);

    Storage& storage_;
    Map values_;
    // Committed values of the keys the open frame changed; nullopt: absent.
    std::map<std::string, std::optional<Value>, std::less<>> undo_;
};

// The shared storage's preferences. Opening the storage comes first (the
// app does it before anything reads a preference).
PrefStore& Prefs();

}  // namespace platform::storage
