/*
 * Writes decimals and percentages with the decimal mark and percent pattern of the current
 * language's table.
 */
#include "platform/localization/NumberText.h"

#include <cstdio>

#include "platform/localization/Localization.h"

namespace platform {

std::string DecimalText(double value, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    std::string s = buf;
    const auto dot = s.find('.');
    // With no decimals there is no point, and returning here keeps the zero stripping from turning
    // "100" into "1".
    if (dot == std::string::npos) return s;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') {
        s.pop_back();
        return s;
    }
    s.replace(dot, 1, Loc().Get("Number_DecimalMark", "."));
    return s;
}

std::string PercentText(double share, int decimals) {
    const std::string number = DecimalText(share * 100.0, decimals);
    if (!Loc().HasKey("Number_Percent")) return number + "%";
    return Loc().Format("Number_Percent", {number});
}

}  // namespace platform
