#pragma once
// Numbers with decimals in the current language: its decimal mark (the
// table's "Number_DecimalMark") and its way of writing a percentage
// ("Number_Percent", "{0}%" in English, "%{0}" in Turkish).

#include <string>

namespace platform {

// At most `decimals` decimals, trailing zeros dropped ("61.87", "61,87", "2").
std::string DecimalText(double value, int decimals);
// A share in [0, 1] as a percentage the same way ("0.6%", "13,43 %").
std::string PercentText(double share, int decimals);

}  // namespace platform
