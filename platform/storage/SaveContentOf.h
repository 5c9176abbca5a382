#pragma once
// Reading a save's content from a connection that is not the game's (the
// set-aside copies offered at open), for the storage's own use.

#include <nlohmann/json.hpp>

struct sqlite3;

namespace platform::storage {

// The preferences and documents of `generalSchema` ("314": table prefs and
// the doc_ tables) and the documents of `persistSchema` ("123"); a null
// schema leaves its sections out. False when a table cannot be read.
bool ReadSaveContentOf(sqlite3* db, const char* generalSchema, const char* persistSchema, nlohmann::json& out);

}  // namespace platform::storage
