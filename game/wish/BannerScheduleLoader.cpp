/*
 * Reads the banner schedule and accepts it only as a whole: the first bad row ends the load with
 * one message naming the file, the row and the field. LoadBannerSchedule fetches the text and
 * ParseBannerSchedule checks the document, then hands each row to ReadRow. The row helpers report
 * problems by throwing RowError, which the row loop catches and turns into the error text. Callers
 * therefore see an empty optional plus a message, and error is left untouched on success.
 */
#include "game/wish/BannerScheduleLoader.h"

#include <chrono>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/persistence/PrefKeys.h"
#include "game/wish/BannerIds.h"

namespace game {

namespace {

using Json = nlohmann::json;

// Thrown only inside this file and turned into the message.
struct RowError {
    std::string text;
};

[[noreturn]] void Fail(const char* field, const std::string& problem) {
    throw RowError{std::string("field \"") + field + "\" " + problem};
}

std::string Text(const Json& row, const char* field) {
    const auto it = row.find(field);
    if (it == row.end()) Fail(field, "is missing");
    if (!it->is_string()) Fail(field, "must be a text, got " + it->dump());
    return it->get<std::string>();
}

bool AllDigits(std::string_view s) {
    // An empty text is refused at the end, since the loop alone would accept it.
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return !s.empty();
}

// "MM/DD/YYYY" as a day; false unless it is a real date.
bool ParseDay(std::string_view s, std::chrono::sys_days& out) {
    if (s.size() != 10 || s[2] != '/' || s[5] != '/') return false;
    const auto mm = s.substr(0, 2), dd = s.substr(3, 2), yyyy = s.substr(6, 4);
    // Checked before std::stoi, which would throw on letters and accept signs or leading spaces.
    if (!AllDigits(mm) || !AllDigits(dd) || !AllDigits(yyyy)) return false;
    const std::chrono::year_month_day day{std::chrono::year{std::stoi(std::string(yyyy))},
                                          std::chrono::month{static_cast<unsigned>(std::stoi(std::string(mm)))},
                                          std::chrono::day{static_cast<unsigned>(std::stoi(std::string(dd)))}};
    // Catches dates that have the right shape but do not exist, such as 02/30/2025.
    if (!day.ok()) return false;
    out = day;
    return true;
}

ScheduleRow ReadRow(const Json& row) {
    if (!row.is_object()) throw RowError{"is not an object"};
    // Unknown names are refused, so a misspelt field is reported by name instead of being ignored.
    for (const auto& [name, value] : row.items()) {
        (void)value;
        if (name != "Banner" && name != "Period") Fail(name.c_str(), "is not a schedule field (Banner, Period)");
    }
    ScheduleRow out{Text(row, "Banner"), Text(row, "Period")};
    // The standard banner returns here because its one-digit key and its lack of dates would fail
    // the checks below.
    if (out.key == PrefKeys::BannerNumberText(kStandardBannerId)) {
        if (out.period != "Always") Fail("Period", "of the standard banner must be \"Always\", got \"" + out.period + "\"");
        return out;
    }
    // The version selector offers 1.0 to 7.0; a phase counts from 1.
    if (out.key.size() != 3 || !AllDigits(out.key) || out.key[0] < '1' || out.key[0] > '7' || out.key[2] == '0')
        Fail("Banner", "must be a banner id of versions 1 to 7 (\"101\" to \"799\") or \"1\", got \"" + out.key + "\"");
    // The shape check above lets 799 through; this one refuses it while the newest banner is 711.
    // The key is known to be three digits by now, so the conversion cannot fail.
    if (std::stof(out.key) > kLatestBanner)
        Fail("Banner", "is newer than the game's newest banner " + PrefKeys::BannerNumberText(kLatestBanner));
    std::chrono::sys_days start{}, end{};
    const std::string_view p = out.period;
    // Two dates of 10 characters and a separator of 3 make 23. The length is tested first so that
    // the substr calls stay in range.
    if (p.size() != 23 || p.substr(10, 3) != " - " || !ParseDay(p.substr(0, 10), start) || !ParseDay(p.substr(13), end))
        Fail("Period", "must be two dates \"MM/DD/YYYY - MM/DD/YYYY\", got \"" + out.period + "\"");
    // A period that starts and ends on the same day is accepted.
    if (end < start) Fail("Period", "ends before it starts: \"" + out.period + "\"");
    return out;
}

std::string RowLabel(std::size_t index, const Json& row) {
    // The index counts from 0. The banner is added only when it can be read as text, because the
    // label is also built for rows that failed for lacking it.
    std::string label = "row " + std::to_string(index);
    if (row.is_object())
        if (const auto id = row.find("Banner"); id != row.end() && id->is_string())
            label += " (Banner " + id->get<std::string>() + ")";
    return label;
}

}  // namespace

std::optional<ScheduleRows> ParseBannerSchedule(std::string_view jsonText, std::string& error) {
    const std::string file = kBannerScheduleFileName;
    Json doc;
    try {
        doc = Json::parse(jsonText);
    } catch (const Json::parse_error& e) {
        error = file + ": not valid JSON: " + e.what();
        return std::nullopt;
    }
    const auto data = doc.is_object() ? doc.find("data") : doc.end();
    // Tested in this order so that data is dereferenced only after it is known to exist.
    if (!doc.is_object() || data == doc.end() || !data->is_array()) {
        error = file + ": field \"data\" must be the list of rows";
        return std::nullopt;
    }
    ScheduleRows rows;
    std::set<std::string> seen;
    for (std::size_t i = 0; i < data->size(); ++i) {
        const Json& row = (*data)[i];
        try {
            ScheduleRow r = ReadRow(row);
            // A repeated key would list the banner's buttons twice, and the later period would
            // replace the earlier one in bannerDates.
            if (!seen.insert(r.key).second) Fail("Banner", "repeats banner " + r.key);
            rows.push_back(std::move(r));
        } catch (const RowError& e) {
            error = file + ": " + RowLabel(i, row) + ": " + e.text;
            return std::nullopt;
        }
    }
    // Without these two the standard banner and the weapon banner would show
    // "???" for their periods.
    for (const float needed : {kLatestBanner, kStandardBannerId}) {
        const std::string key = PrefKeys::BannerNumberText(needed);
        if (!seen.count(key)) {
            error = file + ": field \"data\" has no row for banner " + key;
            return std::nullopt;
        }
    }
    return rows;
}

std::optional<ScheduleRows> LoadBannerSchedule(const std::string& path, std::string& error) {
    // Binary mode hands the bytes over unchanged, so positions in a parse error match the file on
    // disk.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = std::string(kBannerScheduleFileName) + ": cannot read " + path;
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseBannerSchedule(text.str(), error);
}

std::string BannerScheduleFileUnder(const std::string& assetRoot) {
    return assetRoot + "/banners/" + kBannerScheduleFileName;
}

}  // namespace game
