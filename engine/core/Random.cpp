/*
 * Supplies the game's random draws from one replaceable source, created on first use with a seed
 * from the system. Random's functions all go through Current(), so Seed or SetSource changes every
 * later draw, and a reference from Source() must not be kept across Seed.
 */
#include "engine/core/Random.h"

#include <algorithm>
#include <random>

namespace engine {

float ScriptedSource::Unit() {
    if (units_.empty()) throw std::logic_error("ScriptedSource: no scripted value left for Random.Value");
    const float u = units_.front();
    units_.pop_front();
    return u;
}

int ScriptedSource::Below(int count) {
    if (count < 1) throw std::logic_error("ScriptedSource: integer range is empty");
    if (!indices_.empty()) {
        const int i = indices_.front();
        indices_.pop_front();
        if (i < 0 || i >= count) throw std::logic_error("ScriptedSource: scripted index out of range");
        return i;
    }
    const float u = Unit();
    // A unit of 1 would give count itself, hence the cap: with count 5, 0.5 gives 2 and 1.0 gives
    // 4.
    return std::min(static_cast<int>(u * static_cast<float>(count)), count - 1);
}

namespace {
std::unique_ptr<RandomSource>& Current() {
    static std::unique_ptr<RandomSource> source = std::make_unique<SeededSource>(std::random_device{}());
    return source;
}
}  // namespace

RandomSource& Random::Source() { return *Current(); }

float Random::Value() { return Current()->Unit(); }

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Current()->Unit();
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty or reversed range gives its lower end, as engines commonly do.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Range(3, 7) asks for Below(4), so 0..3 becomes 3..6.
    return minInclusive + Current()->Below(maxExclusive - minInclusive);
}

void Random::Seed(std::uint64_t seed) { Current() = std::make_unique<SeededSource>(seed); }

std::unique_ptr<RandomSource> Random::SetSource(std::unique_ptr<RandomSource> source) {
    auto previous = std::move(Current());
    // A null source may be stored, but must be replaced before the next draw.
    Current() = std::move(source);
    return previous;
}

}  // namespace engine
