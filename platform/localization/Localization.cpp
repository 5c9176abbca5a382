/*
 * Loads a CSV table of texts and answers lookups by key and language, with English as the
 * fallback. LoadCsv() parses and checks into local variables and commits them at the end, so a bad
 * table leaves the old one in use. Each stored row has exactly one cell per entry in languages_,
 * and a column number indexes both. Plain lookups go through Cell(), which falls back to English
 * by itself; plural lookups go through OwnCell(), which does not, so that FindPlural() can choose
 * the order. The last part maps system locale tags to language names.
 */
#include "platform/localization/Localization.h"

#include <charconv>

#include <SDL.h>

#include "engine/render/TextRules.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace platform {

namespace {

// Parses RFC 4180 CSV: quoted fields may hold commas, newlines and doubled quotes.
bool ParseCsv(std::string_view text, std::vector<std::vector<std::string>>& rows, std::string& error) {
    // A small state machine over the bytes: quoted tells whether commas and newlines are data or
    // separators. On failure rows may hold a partial table, which the caller must discard.
    rows.clear();
    std::vector<std::string> row;
    std::string field;
    bool quoted = false;
    // Tells a field that has begun from one that has not, so a last line holding just "" still
    // yields a row.
    bool fieldStarted = false;
    std::size_t line = 1;
    // Skips a UTF-8 byte order mark, which would otherwise become part of the first header cell
    // and make the "Key" check fail.
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF && static_cast<unsigned char>(text[1]) == 0xBB &&
        static_cast<unsigned char>(text[2]) == 0xBF)
        text.remove_prefix(3);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"') {
                // A doubled quote is one literal quote: "say ""hi""" reads as say "hi". The extra
                // step over the second one keeps it from closing the field.
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == '\n') ++line;
                field += c;
            }
            continue;
        }
        switch (c) {
            case '"':
                // A quote may only open a field that is still empty, so ab"c" is refused.
                if (fieldStarted && !field.empty()) {
                    error = "stray quote on line " + std::to_string(line);
                    return false;
                }
                quoted = true;
                fieldStarted = true;
                break;
            case ',':
                row.push_back(std::move(field));
                field.clear();
                fieldStarted = false;
                break;
            // Outside quotes a carriage return is dropped, so CRLF files read like LF ones; inside
            // quotes it is kept as data.
            case '\r':
                break;
            case '\n':
                row.push_back(std::move(field));
                field.clear();
                fieldStarted = false;
                rows.push_back(std::move(row));
                row.clear();
                ++line;
                break;
            default:
                field += c;
                fieldStarted = true;
        }
    }
    if (quoted) {
        error = "unterminated quoted field at the end of the table";
        return false;
    }
    // Adds a last row that has no newline after it. For "a," the row already holds one cell and
    // the empty field becomes the second; text ending in a newline adds nothing here.
    if (fieldStarted || !row.empty()) {
        row.push_back(std::move(field));
        rows.push_back(std::move(row));
    }
    return true;
}

}  // namespace

bool Localization::LoadCsv(std::string_view csvText) {
    std::vector<std::vector<std::string>> rows;
    std::string error;
    if (!ParseCsv(csvText, rows, error)) {
        error_ = error;
        return false;
    }
    if (rows.empty() || rows[0].size() < 2 || rows[0][0] != "Key") {
        error_ = "the header row must be \"Key\" followed by at least one language";
        return false;
    }
    std::vector<std::string> languages(rows[0].begin() + 1, rows[0].end());
    // Cell() relies on this column for its fallback.
    if (std::find(languages.begin(), languages.end(), kEnglish) == languages.end()) {
        error_ = "the table has no English column to fall back on";
        return false;
    }
    std::unordered_map<std::string, std::vector<std::string>> table;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        auto& row = rows[r];
        if (row.size() == 1 && row[0].empty()) continue;  // blank line
        if (row.size() > languages.size() + 1) {
            // The number counts parsed rows with the header as 1, so it falls behind the file's
            // line numbers once a quoted field spans lines.
            error_ = "row " + std::to_string(r + 1) + " (" + row[0] + ") has more cells than there are languages";
            return false;
        }
        if (row[0].empty()) {
            error_ = "row " + std::to_string(r + 1) + " has an empty key";
            return false;
        }
        std::vector<std::string> cells(row.begin() + 1, row.end());
        // Pads short rows with empty cells: with three languages, "Hello,Hi" gives "Hi" and two
        // blanks. Lookups can then index any language's column.
        cells.resize(languages.size());
        if (!table.emplace(row[0], std::move(cells)).second) {
            error_ = "key \"" + row[0] + "\" appears twice";
            return false;
        }
    }
    languages_ = std::move(languages);
    rows_ = std::move(table);
    error_.clear();
    // The language is set again by name because its column may have moved in the new table. If the
    // new table lacks it, English takes over; a first load starts in English too.
    const std::string keep = current_.empty() ? std::string(kEnglish) : current_;
    if (!SetLanguage(keep)) SetLanguage(kEnglish);
    return true;
}

bool Localization::LoadFile(const std::string& path) {
    // Binary mode hands the bytes over unchanged; ParseCsv deals with the line endings.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error_ = "cannot open " + path;
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return LoadCsv(buffer.str());
}

std::optional<std::size_t> Localization::Column(std::string_view language) const {
    for (std::size_t i = 0; i < languages_.size(); ++i)
        if (languages_[i] == language) return i;
    return std::nullopt;
}

bool Localization::HasLanguage(std::string_view name) const { return Column(name).has_value(); }

bool Localization::SetLanguage(std::string_view name) {
    const auto column = Column(name);
    if (!column) return false;
    currentColumn_ = *column;
    current_ = std::string(name);
    return true;
}

bool Localization::HasKey(std::string_view key) const { return rows_.find(std::string(key)) != rows_.end(); }

// Gives nullopt for a missing key only. A key whose cell is blank here and in English gives an
// empty string, so Get() then returns that and not its fallback.
std::optional<std::string> Localization::Cell(std::string_view key, std::size_t column) const {
    const auto it = rows_.find(std::string(key));
    if (it == rows_.end()) return std::nullopt;
    if (column < it->second.size() && !it->second[column].empty()) return it->second[column];
    const auto english = Column(kEnglish);
    return english ? it->second[*english] : std::string();
}

std::optional<std::string> Localization::Find(std::string_view key) const { return Cell(key, currentColumn_); }

std::optional<std::string> Localization::Find(std::string_view key, std::string_view language) const {
    const auto column = Column(language);
    // A language the table does not have reads the English column.
    return Cell(key, column.value_or(Column(kEnglish).value_or(0)));
}

std::string Localization::Get(std::string_view key, std::string_view fallback) const {
    auto text = Find(key);
    return text ? *text : std::string(fallback);
}

// Works in one pass and does not scan inserted text again, so an argument containing "{1}" appears
// as it is. With arguments "3" and "10", "{0} of {1}" becomes "3 of 10", while "{2}" stays as
// written because there is no third argument.
std::string Localization::FillPlaceholders(std::string_view text, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') {
            std::size_t j = i + 1;
            while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
            if (j > i + 1 && j < text.size() && text[j] == '}') {
                // A placeholder too long for any index (a typo in the table)
                // stays as written.
                std::size_t index = 0;
                const auto [end, ec] = std::from_chars(text.data() + i + 1, text.data() + j, index);
                if (ec == std::errc() && end == text.data() + j && index < args.size()) {
                    out += args[index];
                    // Moves to the closing brace; the loop's own step then passes it.
                    i = j;
                    continue;
                }
            }
        }
        out += text[i];
    }
    return out;
}

std::string Localization::Format(std::string_view key, const std::vector<std::string>& args) const {
    return FillPlaceholders(Get(key, key), args);
}

std::optional<std::string> Localization::OwnCell(std::string_view key, std::size_t column) const {
    const auto it = rows_.find(std::string(key));
    if (it == rows_.end() || column >= it->second.size() || it->second[column].empty()) return std::nullopt;
    return it->second[column];
}

std::string Localization::LocaleOf(std::string_view language) {
    static const std::pair<std::string_view, const char*> kLocales[] = {
        {"English", "en"},    {"Chinese (Traditional)", "zh_Hant"}, {"Chinese (Simplified)", "zh_Hans"},
        {"Japanese", "ja"},   {"French", "fr"},   {"Italian", "it"},  {"German", "de"},     {"Spanish", "es"},
        {"Korean", "ko"},     {"Thai", "th"},     {"indonesian", "id"}, {"Indonesian", "id"}, {"Portuguese", "pt"},
        {"Russian", "ru"},    {"Vietnamese", "vi"}, {"Polish", "pl"},   {"Turkish", "tr"},
    };
    for (const auto& [name, code] : kLocales)
        if (name == language) return code;
    return "en";
}

// Takes the plural category from the rules of the column's own language, not the current one. If
// the category is "few", key "Item" tries "Item#few", "Item#other", then "Item". OwnCell() is
// needed here because Cell() would answer a blank "#few" with English before "#other" was tried.
std::optional<std::string> Localization::PluralIn(std::string_view key, std::int64_t count, std::size_t column) const {
    const std::string k(key);
    const std::string category = engine::PluralCategory(LocaleOf(column < languages_.size() ? languages_[column] : ""), count);
    if (auto text = OwnCell(k + "#" + category, column)) return text;
    if (auto text = OwnCell(k + "#other", column)) return text;
    return OwnCell(k, column);
}

std::optional<std::string> Localization::FindPlural(std::string_view key, std::int64_t count) const {
    if (auto text = PluralIn(key, count, currentColumn_)) return text;
    if (const auto english = Column(kEnglish)) {
        if (auto text = PluralIn(key, count, *english)) return text;
    }
    const std::string k(key);
    // The rows exist but are blank: an empty string keeps FormatPlural() from showing the key
    // itself.
    if (HasKey(k) || HasKey(k + "#other")) return std::string();
    return std::nullopt;
}

// The count only selects the form; to appear in the text it must also be in args.
std::string Localization::FormatPlural(std::string_view key, std::int64_t count, const std::vector<std::string>& args) const {
    const auto text = FindPlural(key, count);
    return FillPlaceholders(text ? std::string_view(*text) : key, args);
}

std::vector<std::string> Localization::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(rows_.size());
    for (const auto& [key, cells] : rows_) keys.push_back(key);
    // The map has no fixed order, so sorting makes the result repeatable.
    std::sort(keys.begin(), keys.end());
    return keys;
}

namespace {
Localization& Table() {
    static Localization table;
    return table;
}
}  // namespace

Localization& Loc() { return Table(); }
// Assigns into the same object, so a reference from Loc() stays valid and sees the new table, but
// references to its old contents do not survive.
void SetLoc(Localization table) { Table() = std::move(table); }

std::string LanguageNameForLocale(std::string_view language, std::string_view country) {
    std::string lang(language);
    std::transform(lang.begin(), lang.end(), lang.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string rest(country);
    // A tag may arrive whole ("zh-Hant-TW", "pt_BR"): split off the language.
    if (const auto cut = lang.find_first_of("-_"); cut != std::string::npos) {
        // Lower-casing keeps the length, so cut fits the original text as well. "zh-Hant-TW"
        // leaves "zh" in lang and "Hant-TW" in rest; a separately given country is joined on with
        // a dash.
        rest = std::string(language.substr(cut + 1)) + (rest.empty() ? "" : "-" + rest);
        lang.resize(cut);
    }
    std::string region = rest;
    std::transform(region.begin(), region.end(), region.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    static const std::pair<const char*, const char*> kNames[] = {
        {"en", "English"}, {"fr", "French"},   {"de", "German"},     {"id", "Indonesian"}, {"in", "Indonesian"},
        {"it", "Italian"}, {"ja", "Japanese"}, {"ko", "Korean"},     {"pl", "Polish"},     {"pt", "Portuguese"},
        {"ru", "Russian"}, {"es", "Spanish"},  {"th", "Thai"},       {"tr", "Turkish"},    {"vi", "Vietnamese"},
        {"nl", "Dutch"},   {"sv", "Swedish"},  {"ar", "Arabic"},     {"hi", "Hindi"},      {"uk", "Ukrainian"},
    };
    if (lang == "zh") {
        // The script is checked before the region, so "zh-Hans-HK" is Simplified although "hk"
        // alone means Traditional.
        if (region.find("hant") != std::string::npos) return "Chinese (Traditional)";
        if (region.find("hans") != std::string::npos) return "Chinese (Simplified)";
        if (region == "tw" || region == "hk" || region == "mo") return "Chinese (Traditional)";
        if (region == "cn" || region == "sg") return "Chinese (Simplified)";
        return "Chinese";
    }
    for (const auto& [code, name] : kNames)
        if (lang == code) return name;
    // An empty tag stays empty, meaning unknown; a language not listed becomes "Other".
    return lang.empty() ? std::string() : "Other";
}

std::string SystemLanguageName() {
    // A test or a player can force the language the game believes the system has.
    if (const char* forced = SDL_getenv("GLIMMER_SYSTEM_LOCALE"); forced && *forced) return LanguageNameForLocale(forced, "");
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return {};
    std::string name;
    // Only the first preferred locale counts. The name is built before the free because the
    // strings belong to SDL's block.
    if (locales[0].language) name = LanguageNameForLocale(locales[0].language, locales[0].country ? locales[0].country : "");
    SDL_free(locales);
    return name;
}

}  // namespace platform
