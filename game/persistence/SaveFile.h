#pragma once
// The player's save as one file: export, import, the rolling backups and the
// history as a spreadsheet.
//
//   {"format": "glimmerfold-save", "formatVersion": 1, "gameVersion": "...",
//    "exportedAt": "2026-12-25T07:34:00Z", "content": {...}, "sha256": "..."}
//
// "content" is the whole save as the storage gives it (every preference with
// its type, every document of both files). The checksum covers everything
// but itself, written as compact JSON, so an edit anywhere is caught. A file
// of an earlier format is read with defaults for what it lacks; one of a
// later format is refused, since this build cannot know what it would drop.
//
// Sections: reading · summary · export and import · backups · history.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform::storage {
class Storage;
}

namespace game::savefile {

using Json = nlohmann::json;
using TimePoint = std::chrono::system_clock::time_point;

inline constexpr const char* kFormatTag = "glimmerfold-save";
inline constexpr int kFormatVersion = 1;

// ---- reading
enum class Refusal { None, Unreadable, Damaged, Edited, Foreign, Newer };
// The localisation key and the English line of a refusal.
const char* RefusalKey(Refusal r);
const char* RefusalText(Refusal r);

struct Archive {
    int formatVersion = kFormatVersion;
    std::string gameVersion;
    std::string exportedAt;
    Json content;
};
struct ReadResult {
    std::optional<Archive> archive;
    Refusal refusal = Refusal::None;
    std::string detail;  // for the log: what exactly was wrong
};
ReadResult ParseArchive(std::string_view text);
ReadResult ReadArchiveFile(const std::string& path);

// A time in UTC through strftime's `format`.
std::string UtcText(TimePoint t, const char* format);
// A time as the file writes it: "2026-12-25T07:34:00Z".
inline std::string IsoUtc(TimePoint t) { return UtcText(t, "%Y-%m-%dT%H:%M:%SZ"); }

// The file's text for `content`: indented, so a player can read it.
std::string ArchiveText(const Json& content, std::string_view gameVersion, TimePoint now);

// ---- summary: what the import question shows of each side
struct Summary {
    std::int32_t primos = 0;
    std::int32_t fates = 0;      // pink
    std::int32_t fatesBlue = 0;
    std::int32_t starglitter = 0;
    int owned = 0;               // characters and weapons
    int bred = 0;
    std::int32_t pulls = 0;
    bool operator==(const Summary&) const = default;
};
Summary Summarize(const Json& content);

// ---- export and import
bool ExportSave(platform::storage::Storage& storage, const std::string& path, std::string_view gameVersion,
                std::string& error);
// Writes the save as it is now into the backups folder ("before-import"),
// then replaces the whole save with the archive's, in one commit. Nothing
// changes when the backup cannot be written. `backupPath` gets the backup.
bool ImportSave(platform::storage::Storage& storage, const Archive& archive, std::string_view gameVersion,
                std::string& error, std::string* backupPath = nullptr);

// ---- backups: "<data folder>/backups/<kind>-<UTC stamp>.json"
inline constexpr int kBackupsKept = 7;
inline constexpr const char* kDailyKind = "daily";
inline constexpr const char* kBeforeImportKind = "before-import";
std::string BackupsFolder(const std::string& dataDir);
// Where the settings panel writes its exports, "<data folder>/exports".
std::string ExportsFolder(const std::string& dataDir);
struct SaveFileEntry {
    std::string path;
    std::string kind;  // "daily", "before-import", or "export"
    TimePoint when;
};
// Backups and panel exports, newest first. Files named otherwise are not listed.
std::vector<SaveFileEntry> ListSaveFiles(const std::string& dataDir);
// The file name of a backup or export of `kind` written at `now`.
std::string StampedName(std::string_view kind, TimePoint now);
// Whether a daily backup was written on the UTC day of `now`.
bool DailyBackupDue(const std::string& dataDir, TimePoint now);
// Keeps the newest `keep` files of `kind` in the backups folder.
void PruneBackups(const std::string& dataDir, std::string_view kind, int keep = kBackupsKept);
// Writes `text` as a backup of `kind`, then prunes that kind (unless told
// not to: a save the player set aside is kept whatever their number). The
// path, or empty.
std::string WriteBackup(const std::string& dataDir, std::string_view kind, TimePoint now, std::string_view text,
                        std::string& error, bool prune = true);

// ---- history for spreadsheets
struct ItemInfo {
    std::string name;
    int rarity = 0;
};
using ItemLookup = std::function<std::optional<ItemInfo>(std::int32_t id)>;
// One row per stored pull, oldest first within each banner type:
// time, banner type, banner, item, rarity, pity at the pull. Fields the
// stored history does not carry are empty; the pity, when not stored, is
// the count of pulls since the previous 5-star of that banner type.
std::string HistoryCsv(const Json& content, const ItemLookup& items);

}  // namespace game::savefile
