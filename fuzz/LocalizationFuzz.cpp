// The localisation table as a player's modified build or a broken download
// could ship it: any bytes as the CSV. A table that loads must answer every
// lookup and fill every placeholder without throwing, in every language.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/localization/Localization.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view csv(reinterpret_cast<const char*>(data), size);
    platform::Localization table;
    if (!table.LoadCsv(csv)) return 0;
    const std::vector<std::string> args = {"0", "1", "{0}", "x"};
    const std::vector<std::string> languages = table.Languages();
    for (const auto& language : languages) {
        table.SetLanguage(language);
        for (const auto& key : table.Keys()) {
            (void)table.Find(key);
            (void)table.Format(key, args);
            (void)table.Format(key, {});
        }
    }
    // The cells themselves as templates, whatever they hold.
    (void)platform::Localization::FillPlaceholders(csv, args);
    return 0;
}
