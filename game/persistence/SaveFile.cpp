/*
 * Turns save content into summaries, dated archive files and a CSV of pulls, and brings an archive
 * back in. Listing and pruning work from file names alone: StampedName writes the kind and UTC
 * time, EntryOf reads them back, and DailyBackupDue and PruneBackups decide by what ListFolder
 * returns, without opening a file. ImportSave goes through WriteBackup before it replaces
 * anything. The JSON readers turn a missing or mistyped field into a default, an empty text or a
 * skipped entry.
 */
#include "game/persistence/SaveFile.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/core/Log.h"
#include "game/persistence/PrefKeys.h"
#include "platform/storage/SaveContent.h"
#include "platform/storage/Storage.h"

namespace game::savefile {

namespace fs = std::filesystem;
namespace K = PrefKeys;

namespace {

constexpr const char* kCharacters = "MyCharacterInfo";
constexpr const char* kBred = "MyCursedCharInfo";
constexpr const char* kHistory = "MyBannerHistory";

// The stamp has a fixed width of 16 characters, which ParseFileStamp and EntryOf count on, and no
// colons, which some file systems refuse in names.
std::string FileStamp(TimePoint t) { return UtcText(t, "%Y%m%dT%H%M%SZ"); }

// "20261225T073400Z" back to a time; nullopt for anything else.
std::optional<TimePoint> ParseFileStamp(std::string_view s) {
    if (s.size() != 16 || s[8] != 'T' || s[15] != 'Z') return std::nullopt;
    // Checked before num runs, because std::stoi throws on text without digits and would accept a
    // sign or leading spaces.
    for (std::size_t i = 0; i < 15; ++i)
        if (i != 8 && !std::isdigit(static_cast<unsigned char>(s[i]))) return std::nullopt;
    auto num = [&](std::size_t at, std::size_t n) { return std::stoi(std::string(s.substr(at, n))); };
    const std::chrono::year_month_day ymd{std::chrono::year{num(0, 4)}, std::chrono::month{static_cast<unsigned>(num(4, 2))},
                                          std::chrono::day{static_cast<unsigned>(num(6, 2))}};
    // Refuses dates the calendar lacks, such as 20260230.
    if (!ymd.ok()) return std::nullopt;
    const int h = num(9, 2), m = num(11, 2), sec = num(13, 2);
    // A 60th second is let through for leap seconds; the sum below carries it over, so 235960
    // becomes midnight of the next day.
    if (h > 23 || m > 59 || sec > 60) return std::nullopt;
    return std::chrono::sys_days{ymd} + std::chrono::hours{h} + std::chrono::minutes{m} + std::chrono::seconds{sec};
}

// A text field, or empty: documents come from anywhere, and nlohmann's
// value() throws on a field of another type.
std::string TextOf(const Json& object, const char* name) {
    const auto it = object.find(name);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Preferences are an array of objects with a key and a value. The first entry with the wanted key
// decides: if its value is not an integer, the default is returned without looking further.
std::int32_t PrefInt(const Json& content, const K::IntKey& key) {
    if (auto p = content.find("preferences"); p != content.end() && p->is_array()) {
        for (const auto& e : *p) {
            if (e.is_object() && TextOf(e, "key") == key.name) {
                const auto v = e.find("value");
                return v != e.end() && v->is_number_integer() ? v->get<std::int32_t>() : key.defaultValue;
            }
        }
    }
    return key.defaultValue;
}

// The result points into content, so it holds only while content lives and is not changed. Null
// stands for a missing section or collection or one of the wrong type; CountDocs turns that into
// 0, HistoryCsv into a header without rows.
const Json* Docs(const Json& content, const char* section, const char* collection) {
    const auto s = content.find(section);
    if (s == content.end() || !s->is_object()) return nullptr;
    const auto c = s->find(collection);
    return c != s->end() && c->is_array() ? &*c : nullptr;
}

int CountDocs(const Json& content, const char* section, const char* collection) {
    const Json* docs = Docs(content, section, collection);
    return docs ? static_cast<int>(docs->size()) : 0;
}

}  // namespace

// ---- summary ---------------------------------------------------------------

Summary Summarize(const Json& content) {
    Summary s;
    s.primos = PrefInt(content, K::PlayerPrimos);
    s.fates = PrefInt(content, K::PlayerFates);
    s.fatesBlue = PrefInt(content, K::PlayerFatesBlue);
    s.starglitter = PrefInt(content, K::PlayerStarglitter);
    s.owned = CountDocs(content, "general", kCharacters);
    s.bred = CountDocs(content, "persistent", kBred);
    s.pulls = PrefInt(content, K::PlayerTotalPull);
    return s;
}

// ---- export and import --------------------------------------------------------

bool ExportSave(platform::storage::Storage& storage, const std::string& path, std::string_view gameVersion,
                std::string& error) {
    std::string text;
    // nlohmann throws when it writes out a string that is not valid UTF-8; the catch turns that
    // into an error the caller can show.
    try {
        text = ArchiveText(platform::storage::ReadSaveContent(storage), gameVersion, std::chrono::system_clock::now());
    } catch (const Json::exception& e) {
        error = std::string("the save holds text that cannot be written out: ") + e.what();
        return false;
    }
    return platform::storage::WriteFileAtomically(path, text, error);
}

// The current save must be in a backup file before the replacement starts, so a failure to turn it
// into text or to write it returns with the storage untouched.
bool ImportSave(platform::storage::Storage& storage, const Archive& archive, std::string_view gameVersion,
                std::string& error, std::string* backupPath) {
    std::string current;
    try {
        current = ArchiveText(platform::storage::ReadSaveContent(storage), gameVersion, std::chrono::system_clock::now());
    } catch (const Json::exception& e) {
        error = std::string("the current save cannot be backed up: ") + e.what();
        return false;
    }
    const std::string backup = WriteBackup(storage.DataDir(), kBeforeImportKind, std::chrono::system_clock::now(), current, error);
    if (backup.empty()) {
        error = "the current save cannot be backed up: " + error;
        return false;
    }
    // Set before the replacement, so the caller learns where the backup is even if that step
    // fails.
    if (backupPath) *backupPath = backup;
    if (!platform::storage::ReplaceSaveContent(storage, archive.content, error)) return false;
    engine::Log::Line("save file: imported a save of format ", archive.formatVersion, " from game version ",
                      archive.gameVersion.empty() ? "(unknown)" : archive.gameVersion, "; the one before is in ", backup);
    return true;
}

// ---- backups -------------------------------------------------------------------

std::string BackupsFolder(const std::string& dataDir) { return (fs::path(dataDir) / "backups").string(); }
std::string ExportsFolder(const std::string& dataDir) { return (fs::path(dataDir) / "exports").string(); }

std::string StampedName(std::string_view kind, TimePoint now) { return std::string(kind) + "-" + FileStamp(now) + ".json"; }

namespace {

// "<kind>-<stamp>.json" → kind and time.
std::optional<SaveFileEntry> EntryOf(const fs::path& p) {
    const std::string name = p.filename().string();
    // 5 is the length of ".json", 17 that of a dash and the stamp. "export-20261225T073400Z.json"
    // has 28 characters and a stem of 23, which puts the dash at 6. Counting from the end lets a
    // kind contain dashes itself, as "set-aside" does.
    if (!name.ends_with(".json") || name.size() < 5 + 17) return std::nullopt;
    const std::string stem = name.substr(0, name.size() - 5);
    const std::size_t dash = stem.size() - 17;
    if (stem[dash] != '-') return std::nullopt;
    const auto when = ParseFileStamp(std::string_view(stem).substr(dash + 1));
    if (!when) return std::nullopt;
    return SaveFileEntry{p.string(), stem.substr(0, dash), *when};
}

std::vector<SaveFileEntry> ListFolder(const fs::path& folder, std::string_view onlyKind) {
    std::vector<SaveFileEntry> out;
    std::error_code ec;
    // A folder that does not exist yet sets ec and yields an empty range, so the result is an
    // empty list and not an exception.
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        if (!e.is_regular_file(ec)) continue;
        auto entry = EntryOf(e.path());
        if (entry && (onlyKind.empty() || entry->kind == onlyKind)) out.push_back(std::move(*entry));
    }
    // PruneBackups relies on newest first. The path settles ties, so files of the same second keep
    // a fixed order.
    std::sort(out.begin(), out.end(), [](const SaveFileEntry& a, const SaveFileEntry& b) {
        return a.when != b.when ? a.when > b.when : a.path > b.path;
    });
    return out;
}

}  // namespace

std::vector<SaveFileEntry> ListSaveFiles(const std::string& dataDir) {
    auto out = ListFolder(BackupsFolder(dataDir), "");
    for (auto& e : ListFolder(ExportsFolder(dataDir), "")) {
        // In this folder the place decides the kind, whatever the file name says.
        e.kind = "export";
        out.push_back(std::move(e));
    }
    // Both parts arrive sorted, so a stable sort by time alone leaves backups ahead of exports
    // from the same second.
    std::stable_sort(out.begin(), out.end(), [](const SaveFileEntry& a, const SaveFileEntry& b) { return a.when > b.when; });
    return out;
}

// Compares UTC calendar days, not spans of 24 hours: after a backup at 23:50 the next one is due
// at 00:00.
bool DailyBackupDue(const std::string& dataDir, TimePoint now) {
    const auto today = std::chrono::floor<std::chrono::days>(now);
    for (const auto& e : ListFolder(BackupsFolder(dataDir), kDailyKind)) {
        if (std::chrono::floor<std::chrono::days>(e.when) == today) return false;
    }
    return true;
}

void PruneBackups(const std::string& dataDir, std::string_view kind, int keep) {
    // A write cut short by a crash leaves its temporary file; this copy of
    // the game owns the folder, so none of them is being written now.
    std::error_code dirEc;
    for (const auto& e : fs::directory_iterator(BackupsFolder(dataDir), dirEc)) {
        std::error_code ec;
        if (e.path().filename().string().find(".json.partial-") != std::string::npos) fs::remove(e.path(), ec);
    }
    const auto files = ListFolder(BackupsFolder(dataDir), kind);
    // Indexes from keep onwards are the oldest files: with 9 files and a keep of 7, numbers 7 and
    // 8 go. A negative keep counts as 0 and removes all files of the kind.
    for (std::size_t i = static_cast<std::size_t>(std::max(keep, 0)); i < files.size(); ++i) {
        // Runs on the panel's worker too, so it does not log; a file that
        // will not go is tried again after the next backup.
        std::error_code ec;
        fs::remove(files[i].path, ec);
    }
}

std::string WriteBackup(const std::string& dataDir, std::string_view kind, TimePoint now, std::string_view text,
                        std::string& error, bool prune) {
    const fs::path folder = BackupsFolder(dataDir);
    std::error_code ec;
    fs::create_directories(folder, ec);
    // If the name is taken, the stamp moves on a second at a time until one is free, so a second
    // backup at 07:34:00 is filed under 07:34:01. Adding a suffix such as "-2" instead would make
    // EntryOf reject the file, hiding it from the list and from pruning.
    fs::path path = folder / StampedName(kind, now);
    // Two in one second (an import right after the daily one) keep both.
    for (int n = 1; fs::exists(path, ec); ++n) path = folder / StampedName(kind, now + std::chrono::seconds{n});
    if (!platform::storage::WriteFileAtomically(path.string(), text, error)) return {};
    // Runs only after the new file is written, so a failed write costs no older backup.
    if (prune) PruneBackups(dataDir, kind);
    return path.string();
}

// ---- history -------------------------------------------------------------------

namespace {

// Fields with a comma, quote or line break are wrapped in quotes, and inner quotes doubled: a,"b"
// becomes "a,""b""".
std::string CsvField(std::string_view s) {
    if (s.find_first_of(",\"\n\r") == std::string_view::npos) return std::string(s);
    std::string out = "\"";
    for (char c : s) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// Entry i of one of the lists a banner record keeps about its pulls
// (PulledAt, Pity, FiftyFifty). The lists end with the newest pull, and a
// record from before they existed has shorter ones or none, so they are
// aligned at the end; anything else reads as "not known".
const Json* DetailOf(const Json& doc, const char* list, std::size_t i, std::size_t n) {
    const auto it = doc.find(list);
    if (it == doc.end() || !it->is_array() || it->size() > n) return nullptr;
    // With 10 pulls and a list of 4, missing is 6: pulls 0 to 5 have no detail, pull 6 takes
    // element 0 and pull 9 takes element 3.
    const std::size_t missing = n - it->size();
    return i < missing ? nullptr : &(*it)[i - missing];
}

// Zero stands for "not known", so callers test for a value above 0.
std::int64_t KnownNumber(const Json* v) {
    return v && v->is_number_integer() ? v->get<std::int64_t>() : 0;
}

}  // namespace

std::string HistoryCsv(const Json& content, const ItemLookup& items) {
    std::ostringstream out;
    out << "time,banner type,banner,item,rarity,pity\n";
    const Json* docs = Docs(content, "general", kHistory);
    if (!docs) return out.str();
    for (const auto& doc : *docs) {
        if (!doc.is_object()) continue;
        const auto pulled = doc.find("PulledItems");
        if (pulled == doc.end() || !pulled->is_array()) continue;
        const std::string type = TextOf(doc, "BannerType");
        const std::size_t n = pulled->size();
        // For pulls stored without their pity it is counted from the
        // sequence, as the game counts it: a 4-star's since the last 4-star
        // or better, any other's since the last 5-star.
        int sinceFive = 0, sinceFour = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const Json& pull = (*pulled)[i];
            // A skipped entry still uses up its index, which keeps DetailOf aligned, but it does
            // not count towards pity.
            if (!pull.is_number_integer()) continue;
            const auto id = pull.get<std::int32_t>();
            // Without a lookup, or for an id it does not know, rarity is 0: the pull raises both
            // counters and resets neither, and its row shows the id as the name and a blank
            // rarity.
            const auto info = items ? items(id) : std::nullopt;
            const int rarity = info ? info->rarity : 0;
            ++sinceFive;
            ++sinceFour;
            // Taken before the resets below, so a pull counts itself. Rarities 3, 4, 3, 5 give 1,
            // 2, 3, 4: the 4-star reads sinceFour, the others sinceFive, which a 4-star does not
            // reset. Both counters start again with each banner record.
            const int computedPity = rarity == 4 ? sinceFour : sinceFive;
            if (rarity >= 4) sinceFour = 0;
            if (rarity >= 5) sinceFive = 0;
            const std::int64_t at = KnownNumber(DetailOf(doc, "PulledAt", i, n));
            const std::int64_t pity = KnownNumber(DetailOf(doc, "Pity", i, n));
            // The stored time is in milliseconds since 1970, and an unknown one leaves the cell
            // blank. The two commas after the type keep the banner column present but empty, so
            // the row matches the header's six columns. A recorded pity above 0 wins over the
            // counted one.
            out << CsvField(at > 0 ? IsoUtc(TimePoint{std::chrono::milliseconds{at}}) : "") << ',' << CsvField(type)
                << ",," << CsvField(info ? info->name : std::to_string(id)) << ','
                << (info ? std::to_string(info->rarity) : "") << ','
                << (pity > 0 ? pity : computedPity) << '\n';
        }
    }
    return out.str();
}

}  // namespace game::savefile
