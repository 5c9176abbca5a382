// The daily reset timers: a reward's next opening time, kept in the
// preference store as whole seconds since 1970, with a check for a device
// clock that was turned back.
#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"
#include "game/persistence/DBLocal.h"
#include "game/persistence/PrefKeys.h"
#include "platform/clock/Clock.h"
#include "platform/storage/PrefStore.h"

namespace game {

namespace {

using namespace std::chrono;
using std::chrono::hours;

constexpr auto kWindow = hours(12);
// No window opens more than 12 hours ahead; 22 leaves 10 hours of slack for
// clock drift and time-zone changes before calling it tampering.
constexpr auto kTamperLimit = hours(22);

// Whole seconds since 1970, the fraction dropped. Past 2038 the value no
// longer fits 32 bits; it stays a plain 64-bit count, written the same way.
std::int64_t WholeSeconds(DBLocal::TimePoint t) { return duration_cast<seconds>(t - DBLocal::EpochStart).count(); }

// The stored opening time; nullopt when absent, malformed or 99 and below.
std::optional<std::int64_t> StoredOpening(const std::string& type) {
    const auto value = PrefKeys::ParseWholeNumber(platform::storage::Prefs().GetString(type, ""));
    if (!value || *value <= 99) return std::nullopt;
    return value;
}

// Opening times are compared at the clock's own precision; a stored value
// decades away would overflow that, and reads the same (tampered) when cut
// down to 2096.
constexpr std::int64_t kFarAheadSeconds = 4'000'000'000;

std::string Format(system_clock::duration left) {
    const auto h = duration_cast<hours>(left);
    const auto m = duration_cast<minutes>(left - h);
    const auto s = duration_cast<seconds>(left - h - m);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", static_cast<long long>(h.count()),
                  static_cast<long long>(m.count()), static_cast<long long>(s.count()));
    return buf;
}

}  // namespace

std::string DBLocal::TimeToNext(const std::string& type) {
    const auto now = platform::clock::Now();
    const std::int64_t fallback = WholeSeconds(now + kWindow);
    const std::int64_t opening = std::min(StoredOpening(type).value_or(fallback), kFarAheadSeconds);
    const auto left = (EpochStart + seconds(opening)) - now;
    if (left < seconds(1)) return "reset";
    if (left > kTamperLimit) {
        SetNext18Hr(type, [](bool) {});
        return "cheat_" + Format(left);
    }
    return Format(left);
}

void DBLocal::SetNext18Hr(const std::string& type, const std::function<void(bool)>& didCheat) {
    const auto now = platform::clock::Now();
    const std::int64_t next = WholeSeconds(now + kWindow);
    engine::Log::Line("time now is ", next);
    const std::int64_t previous = StoredOpening(type).value_or(0);
    platform::storage::Prefs().SetString(type, std::to_string(next));
    const std::int64_t limit = WholeSeconds(now + kTamperLimit);
    const bool cheated = previous > 100 && previous > limit;
    if (cheated) engine::Log::Line("player is cheating!");
    if (didCheat) didCheat(cheated);
}

}  // namespace game
