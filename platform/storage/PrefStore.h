#pragma once
// The preference store: 32-bit ints, floats and strings by key, with the
// caller's default for an absent key. All keys sit in memory; a write updates
// memory and goes into the frame's transaction at once, so it reaches the
// disk with everything else the frame wrote.
//
// A key holds one type: reading it as another type gives the caller's
// default, as reading an absent key does.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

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

    // Creates the table and loads every key (at open).
    bool Prepare();
    // Drops the cache and reads the file again (after a rolled-back frame).
    void Reload();

private:
    enum class Kind : std::int32_t { Int = 1, Float = 2, String = 3 };
    struct Value {
        Kind kind = Kind::Int;
        std::int32_t i = 0;
        float f = 0;
        std::string s;
    };

    const Value* Find(std::string_view key, Kind kind) const;
    void Write(std::string_view key, Value value);

    Storage& storage_;
    std::map<std::string, Value, std::less<>> values_;
};

// The shared storage's preferences. Opening the storage comes first (the
// app does it before anything reads a preference).
PrefStore& Prefs();

}  // namespace platform::storage
