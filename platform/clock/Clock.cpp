/*
 * Holds the current clock in a function-local static that is never null. Install swaps it without
 * a lock, and references from Current() last only while someone owns that clock.
 */
#include "platform/clock/Clock.h"

#include <utility>

namespace platform::clock {

namespace {
std::shared_ptr<const Clock>& Slot() {
    static std::shared_ptr<const Clock> clock = std::make_shared<SystemClock>();
    return clock;
}
}  // namespace

const Clock& Current() { return *Slot(); }
TimePoint Now() { return Slot()->NowUtc(); }

std::shared_ptr<const Clock> Install(std::shared_ptr<const Clock> clock) {
    if (!clock) clock = std::make_shared<SystemClock>();
    return std::exchange(Slot(), std::move(clock));
}

}  // namespace platform::clock
