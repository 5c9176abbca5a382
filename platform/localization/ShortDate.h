#pragma once
// A calendar day as the device writes a short date ("10/1/2026" in the US,
// "01/10/2026" in France, "01.10.2026" in Germany, "2026/10/1" in Japan).
// The locale is the system's (GLIMMER_SYSTEM_LOCALE overrides it, as for the
// language).

#include <chrono>
#include <string>
#include <string_view>

namespace platform {

std::string ShortDate(std::chrono::sys_days day);
// The same for a given locale tag ("en_US", "de-DE", "ja").
std::string ShortDateFor(std::string_view localeTag, std::chrono::sys_days day);

}  // namespace platform
