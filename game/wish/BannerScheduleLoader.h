#pragma once
// Reads the authored banner schedule (assets/banners/BannerSchedule.json).
//
// Checked row by row as it is read, like the catalogue: a missing, mistyped,
// unknown or repeated field, a banner id the version selector cannot reach,
// or a period that is not two real dates is reported with the file, the row
// and the field, and nothing is returned. The game refuses to start on such
// a schedule rather than show "???" or lose a banner silently.
//
// Format: {"data": [{"Banner": "711", "Period": "09/23/2026 - 10/14/2026"},
// ..., {"Banner": "1", "Period": "Always"}]}, newest first. Dated banners are
// three digits, major version 1 to 7, phase 1 or more; "1" is the standard
// banner and its period is "Always". The newest dated row must be
// kLatestBanner (BannerIds.h).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct ScheduleRow {
    std::string key;     // banner id as text
    std::string period;  // "MM/DD/YYYY - MM/DD/YYYY", or "Always"
};

using ScheduleRows = std::vector<ScheduleRow>;

inline constexpr const char* kBannerScheduleFileName = "BannerSchedule.json";

// The file's text; `error` gets the one-line message when it returns nullopt.
std::optional<ScheduleRows> ParseBannerSchedule(std::string_view jsonText, std::string& error);

// Reads and checks the file at `path`.
std::optional<ScheduleRows> LoadBannerSchedule(const std::string& path, std::string& error);

// Where the schedule lives under an asset root ("<root>/banners/BannerSchedule.json").
std::string BannerScheduleFileUnder(const std::string& assetRoot);

}  // namespace game
