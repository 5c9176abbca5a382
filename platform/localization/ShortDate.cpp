/*
 * Formats a calendar day in the short style of a locale tag. ShortDate() gets the tag from
 * SystemTag(), and ShortDateFor() splits it with ParseTag() and picks the field order, separator
 * and zero padding by language, and for English also by country.
 */
#include "platform/localization/ShortDate.h"

#include <SDL.h>

#include <cctype>
#include <cstdio>

namespace platform {

namespace {

struct Tag {
    std::string language;
    std::string country;
};

// Normalises case, so "EN-us" gives "en" and "US". Parts that are not two letters long are passed
// over, such as "Hant", or "UTF" in "en_US.UTF-8".
Tag ParseTag(std::string_view tag) {
    Tag t;
    std::size_t i = 0;
    while (i < tag.size() && std::isalpha(static_cast<unsigned char>(tag[i])))
        t.language += static_cast<char>(std::tolower(static_cast<unsigned char>(tag[i++])));
    // The region is the last two-letter part ("zh-Hant-TW" → TW).
    std::size_t start = i;
    while (start < tag.size()) {
        while (start < tag.size() && !std::isalpha(static_cast<unsigned char>(tag[start]))) ++start;
        std::size_t end = start;
        while (end < tag.size() && std::isalpha(static_cast<unsigned char>(tag[end]))) ++end;
        if (end - start == 2) {
            t.country.clear();
            for (std::size_t k = start; k < end; ++k) t.country += static_cast<char>(std::toupper(static_cast<unsigned char>(tag[k])));
        }
        start = end;
    }
    return t;
}

std::string SystemTag() {
    if (const char* forced = SDL_getenv("GLIMMER_SYSTEM_LOCALE"); forced && *forced) return forced;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return {};
    std::string tag;
    if (locales[0].language) {
        // Copied into tag before SDL_free releases the strings.
        tag = locales[0].language;
        if (locales[0].country) tag += std::string("_") + locales[0].country;
    }
    SDL_free(locales);
    return tag;
}

}  // namespace

std::string ShortDateFor(std::string_view localeTag, std::chrono::sys_days day) {
    const std::chrono::year_month_day ymd{day};
    const int y = static_cast<int>(ymd.year());
    const unsigned m = static_cast<unsigned>(ymd.month());
    const unsigned d = static_cast<unsigned>(ymd.day());
    const Tag t = ParseTag(localeTag);
    char buf[32];
    // English without a country is written the US way, month first; "en_GB" falls through to the
    // last branch and gives 01/10/2026 for 1 October.
    if (t.language == "en" && (t.country.empty() || t.country == "US" || t.country == "PH")) {
        std::snprintf(buf, sizeof buf, "%u/%u/%d", m, d, y);
    } else if (t.language == "zh" || t.language == "ja") {
        std::snprintf(buf, sizeof buf, "%d/%u/%u", y, m, d);
    } else if (t.language == "ko") {
        std::snprintf(buf, sizeof buf, "%d. %u. %u.", y, m, d);
    } else if (t.language == "de" || t.language == "ru" || t.language == "pl" || t.language == "tr") {
        std::snprintf(buf, sizeof buf, "%02u.%02u.%d", d, m, y);
    } else if (t.language.empty() || t.language == "c") {
        std::snprintf(buf, sizeof buf, "%d-%02u-%02u", y, m, d);
    } else {
        std::snprintf(buf, sizeof buf, "%02u/%02u/%d", d, m, y);
    }
    return buf;
}

std::string ShortDate(std::chrono::sys_days day) { return ShortDateFor(SystemTag(), day); }

}  // namespace platform
