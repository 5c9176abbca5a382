#pragma once
// The localisation table: texts by key, one column per language.
//
// File format (assets/Text/localization.csv): RFC 4180 CSV, UTF-8. The header
// row is "Key" followed by one language name per column, exactly as the game
// names its languages ("English", "Chinese (Simplified)", "indonesian", ...).
// An empty cell falls back to the English column. Texts may hold numbered
// placeholders {0}, {1}, ... filled by Format.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

class Localization {
public:
    static constexpr std::string_view kEnglish = "English";

    // Replaces the whole table. Returns false, leaving the table as it was,
    // when the text is not a well-formed table; error() then says why.
    bool LoadCsv(std::string_view csvText);
    bool LoadFile(const std::string& path);
    const std::string& error() const { return error_; }

    const std::vector<std::string>& Languages() const { return languages_; }
    bool HasLanguage(std::string_view name) const;
    // Makes `name` current when the table has it; otherwise changes nothing.
    bool SetLanguage(std::string_view name);
    const std::string& CurrentLanguage() const { return current_; }

    bool HasKey(std::string_view key) const;
    // Text of `key` in the current language (English when that cell is empty);
    // nullopt when the key is missing altogether.
    std::optional<std::string> Find(std::string_view key) const;
    std::optional<std::string> Find(std::string_view key, std::string_view language) const;
    // Like Find, but a missing key gives `fallback`.
    std::string Get(std::string_view key, std::string_view fallback) const;
    // The key's text with {0}, {1}, ... replaced; a missing key formats the key itself.
    std::string Format(std::string_view key, const std::vector<std::string>& args) const;
    std::vector<std::string> Keys() const;

    // Texts that go with a count come in plural forms, one row per category
    // of the count's language: "Key#one", "Key#few", "Key#many", "Key#other"
    // (also "#zero", "#two"). A language fills only the categories it has;
    // a language with a single form fills "#other" only. The text for
    // `count` in the current language is its category's row, else "#other",
    // else a plain "Key" row; a language with none of them takes English's
    // form for the count. nullopt when the key has no row at all.
    std::optional<std::string> FindPlural(std::string_view key, std::int64_t count) const;
    // FindPlural with {0}, {1}, ... filled; a missing key formats the key itself.
    std::string FormatPlural(std::string_view key, std::int64_t count, const std::vector<std::string>& args) const;
    // ICU's locale code for one of the table's language names ("ru",
    // "zh_Hant", ...); "en" for a name it does not know.
    static std::string LocaleOf(std::string_view language);

    // Placeholder filling on any text, for texts that do not come from the table.
    static std::string FillPlaceholders(std::string_view text, const std::vector<std::string>& args);

private:
    std::vector<std::string> languages_;
    std::unordered_map<std::string, std::vector<std::string>> rows_;
    std::size_t currentColumn_ = 0;
    std::string current_;
    std::string error_;

    std::optional<std::size_t> Column(std::string_view language) const;
    std::optional<std::string> Cell(std::string_view key, std::size_t column) const;
    // The cell itself, with no English fallback; nullopt when missing or empty.
    std::optional<std::string> OwnCell(std::string_view key, std::size_t column) const;
    std::optional<std::string> PluralIn(std::string_view key, std::int64_t count, std::size_t column) const;
};

// The game's table. One accessor; tests replace it with their own.
Localization& Loc();
void SetLoc(Localization table);

// The platform's preferred language as an English language name with its
// script where it matters ("French", "Chinese (Simplified)", "Chinese" for a
// plain Chinese locale with no script or region). Empty when unknown.
std::string SystemLanguageName();
// The mapping from a locale tag ("fr_CA", "zh-Hant-TW", "pt") to that name,
// exposed for tests.
std::string LanguageNameForLocale(std::string_view language, std::string_view country);

}  // namespace platform
