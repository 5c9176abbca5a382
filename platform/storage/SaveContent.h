#pragma once
// The whole save as one JSON value, and back: what an export file carries
// and what an import writes.
//
//   {"preferences": [{"key": k, "type": "int" | "float" | "string", "value": v}, ...],
//    "general":     {"<collection>": [document, ...], ...},    "314"
//    "persistent":  {"<collection>": [document, ...], ...}}    "123"
//
// Documents go out exactly as they are stored, so fields this code has never
// heard of travel with them. Empty collections are left out: a table with
// nothing in it holds no progress.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform::storage {

class Storage;
using Json = nlohmann::json;

// What the files hold now, with the open frame's writes.
Json ReadSaveContent(Storage& storage);

// Empty when `content` can be written as it is; else what is wrong with it,
// in one plain line. Missing sections read as empty (files written before a
// section existed), a preference without a type takes the type of its value.
std::string CheckSaveContent(const Json& content);
// The type a preference entry is written with: its "type", else that of its
// value ("int", "float", "string"); empty when neither says.
std::string SavedPrefType(const Json& entry);

// Replaces every preference and every document of both files with
// `content`, in one commit (a frame of its own: the pending frame commits
// first). On any fault nothing changes and `error` says why.
bool ReplaceSaveContent(Storage& storage, const Json& content, std::string& error);

// SHA-256 of `bytes`, in 64 lower-case hex digits.
std::string Sha256Hex(std::string_view bytes);

// Writes `bytes` to `path` in one step: a temporary file beside it, synced,
// renamed over the old one, and the folder synced, so a crash leaves either
// the old file or the new one.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace platform::storage
