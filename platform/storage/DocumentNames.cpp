#include "platform/storage/DocumentDb.h"

// The name rules on their own, without the storage: the save file's checks
// use them too, and are fuzzed without a database.

namespace platform::storage {

namespace {

bool IsAlpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool ValidName(std::string_view name, bool allowLeadingUnderscore) {
    if (name.empty() || name.size() > 64) return false;
    if (!IsAlpha(name[0]) && !(allowLeadingUnderscore && name[0] == '_')) return false;
    for (char c : name) {
        if (!IsAlpha(c) && !IsDigit(c) && c != '_') return false;
    }
    return true;
}

}  // namespace

bool ValidCollectionName(std::string_view name) { return ValidName(name, false); }
bool ValidFieldName(std::string_view name) { return ValidName(name, true); }

}  // namespace platform::storage
