#pragma once
// UTC "now" for the game. Everything that reads the wall clock (join times,
// reset timers, set-aside file names) asks Now(), so tests can pin it.

#include <chrono>
#include <memory>

namespace platform::clock {

using TimePoint = std::chrono::system_clock::time_point;

class Clock {
public:
    virtual ~Clock() = default;
    virtual TimePoint NowUtc() const = 0;
};

class SystemClock final : public Clock {
public:
    TimePoint NowUtc() const override { return std::chrono::system_clock::now(); }
};

// A clock that only moves when told to.
class ManualClock final : public Clock {
public:
    explicit ManualClock(TimePoint start = TimePoint{}) : now_(start) {}
    TimePoint NowUtc() const override { return now_; }
    void Set(TimePoint t) { now_ = t; }
    void Advance(std::chrono::system_clock::duration d) { now_ += d; }

private:
    TimePoint now_;
};

// The game's clock: the system clock unless a test installed another.
const Clock& Current();
TimePoint Now();
// Installs `clock` (null restores the system clock); returns the previous one.
std::shared_ptr<const Clock> Install(std::shared_ptr<const Clock> clock);

}  // namespace platform::clock
