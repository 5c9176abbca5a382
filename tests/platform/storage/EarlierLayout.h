#pragma once
// Save files as an earlier build left them: "314" and "123" without the
// preference table, and the preferences in a file "prefs" of their own
// (table kv), keyed like the others from the install's salt.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "platform/storage/DocumentDb.h"
#include "platform/storage/KeyDerivation.h"
#include "platform/storage/Storage.h"

namespace glimmer_test {

// A connection of its own to a save file (made when missing), with the key
// the game gives it: the install's salt and a key derived for the file's
// name. Null when it cannot be opened.
inline sqlite3* OpenSaveFile(const std::filesystem::path& file, const std::string& password, int kdfRounds,
                             const platform::storage::Salt& salt) {
    std::string keySpec = platform::storage::RawKeySpec(
        platform::storage::MasterKey::Derive(password, salt, kdfRounds).ForFile(file.filename().string()), salt);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
        sqlite3_key_v2(db, "main", keySpec.data(), static_cast<int>(keySpec.size())) != SQLITE_OK) {
        sqlite3_close_v2(db);
        db = nullptr;
    }
    platform::storage::WipeString(keySpec);
    return db;
}

// Runs SQL on a save file, on a connection of its own.
inline void RunOnSaveFile(const std::filesystem::path& file, const std::string& password, int kdfRounds,
                          const platform::storage::Salt& salt, const std::string& sql) {
    sqlite3* db = OpenSaveFile(file, password, kdfRounds, salt);
    ASSERT_NE(db, nullptr) << file;
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close_v2(db);
}

// `rows`: the kv rows as SQL values, e.g. "('PlayerPrimos',1,12345)"; kind 1
// is an int, 2 a float, 3 a string. "314" holds a character (id 5, three
// copies) and "123" a looked-up user id.
inline void WriteEarlierLayout(const std::string& dir, const std::string& password, int kdfRounds,
                               const std::string& rows) {
    namespace fs = std::filesystem;
    {
        platform::storage::StorageSettings s;
        s.dataDir = dir;
        s.password = password;
        s.kdfIterations = kdfRounds;
        auto opened = platform::storage::Storage::Open(s);
        ASSERT_TRUE(opened.storage) << opened.error;
        opened.storage->General().GetCollection("MyCharacterInfo").Insert({{"_id", 5}, {"CopiesOwned", 3}});
        opened.storage->Persistent().GetCollection("UidSave").Insert({{"_id", "700000001"}, {"nick", "n"}});
        ASSERT_TRUE(opened.storage->CommitFrame());
    }
    const auto salt = platform::storage::ReadFileSalt((fs::path(dir) / "314").string());
    ASSERT_TRUE(salt.has_value());
    RunOnSaveFile(fs::path(dir) / "314", password, kdfRounds, *salt, "DROP TABLE prefs");
    RunOnSaveFile(fs::path(dir) / "prefs", password, kdfRounds, *salt,
                  "PRAGMA journal_mode=PERSIST;"
                  "CREATE TABLE kv(key TEXT NOT NULL PRIMARY KEY, kind INTEGER NOT NULL, value) WITHOUT ROWID;"
                  "INSERT INTO kv VALUES" + rows);
}

}  // namespace glimmer_test
