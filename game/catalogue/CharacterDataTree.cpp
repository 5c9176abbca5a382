/*
 * Works out what a catalogue record shows and how it is looked up: display texts, level from
 * experience, banner matches and the id maps. Texts prefer the record's own MemeName where one
 * applies and otherwise come from localisation under the lower-cased Name. Banner queries all go
 * through BannerIdValue, so dotted and plain spellings compare equal.
 */
#include "game/catalogue/CharacterDataTree.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/localization/Localization.h"

namespace game {

namespace {

// An empty string counts as blank too. The unsigned char matters, since isspace is undefined for
// negative values.
bool IsBlank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

// Total experience for a level, not the step from the one before. Level 1 needs 0 and level 2
// needs 50; level 11 gives 11 * (275 + 1000) = 14025.
std::int32_t LevelInfo::ExpRequired(std::int32_t forLv) {
    static constexpr std::int32_t kFirstTen[] = {0, 50, 150, 300, 800, 1200, 2100, 3500, 5000, 9800};
    if (forLv >= 1 && forLv <= 10) return kFirstTen[forLv - 1];
    // The product is taken in single precision on purpose: the curve was tuned
    // with it, and for whole levels it still lands on 25L^2 + 1000L.
    const float product = static_cast<float>(forLv) * 0.02f * 1250.0f;
    const auto c = static_cast<std::int32_t>(std::ceil(product));
    return forLv * (c + 1000);
}

float BannerIdValue(std::string_view entry) {
    std::string digits;
    digits.reserve(entry.size());
    for (char ch : entry) {
        if (ch != '.') digits.push_back(ch);
    }
    float value = 0.0f;
    const char* first = digits.data();
    const char* last = digits.data() + digits.size();
    const auto [end, ec] = std::from_chars(first, last, value);
    // The whole text must be used up, so "711x" gives NaN and not 711.
    if (digits.empty() || ec != std::errc() || end != last) return std::numeric_limits<float>::quiet_NaN();
    return value;
}

std::string CharacterDataTree::Nickname() const {
    // A MemeName equal to Name counts as not set, so the localised name is still used.
    if (!IsBlank(MemeName) && MemeName != Name) return MemeName;
    const std::string key = (IsWeaponId(CharID) ? "WepNames/" : "CharMemNames/") + Lower(Name);
    return platform::Loc().Get(key, Name);
}

std::string CharacterDataTree::MemeDescShort() const {
    if (!IsBlank(MemeName)) return MemeName;
    return platform::Loc().Get("CharMemDescShort/" + Lower(Name), Name);
}

std::string CharacterDataTree::MemeDescLong() const {
    return platform::Loc().Get("CharMemDescLong/" + Lower(Name), Name);
}

// Searches down from 20, the highest level, so the first threshold met is the right one: Exp 149
// gives 2, 150 gives 3.
std::int32_t CharacterDataTree::Level() const {
    for (std::int32_t level = 20; level >= 1; --level) {
        if (Exp >= LevelInfo::ExpRequired(level)) return level;
    }
    return 1;
}

float CharacterDataTree::FirstBanner() const {
    return BannersAdded.empty() ? std::numeric_limits<float>::quiet_NaN() : BannerIdValue(BannersAdded.front());
}

int CharacterDataTree::TimesFeaturedIn(float banner) const {
    int n = 0;
    for (const auto& entry : BannersAdded) {
        // Exact comparison is enough because equal digits parse to equal floats: "7.1" and "71"
        // both count for banner 71.
        if (BannerIdValue(entry) == banner) ++n;
    }
    return n;
}

CharacterMap BuildCharRef(const CharacterDatabase& wepData, const CharacterDatabase& charData,
                          const CharacterDatabase& mcData, const CharacterPtr& charAloy) {
    CharacterMap ref;
    for (const CharacterDatabase* db : {&wepData, &charData, &mcData}) {
        for (const auto& ch : db->data) {
            if (ch) ref.emplace(ch->CharID, ch);  // emplace keeps the first
        }
    }
    // Filed under the fixed id, whatever CharID the record carries.
    if (charAloy) ref.emplace(ids::kAloy, charAloy);
    return ref;
}

void PutCursed(CharacterMap& cursedCharRef, const CharacterPtr& ch) {
    if (ch) cursedCharRef[ch->CharID] = ch;
}

}  // namespace game
