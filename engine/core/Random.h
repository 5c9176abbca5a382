#pragma once
// Every random draw of the game goes through Random, so a test can pin the
// outcome with a seed or script the exact values a rule sees.
//
// Conventions (the rules are written against them, keep them exact):
//   Value()         uniform float in [0, 1], both ends reachable
//   Range(a, b)     float in [a, b], both ends reachable
//   Range(int a, b) integer in [a, b): the upper end is never returned
//   index of a list: Range(0, count)

#include <cstdint>
#include <deque>
#include <memory>
#include <stdexcept>
#include <vector>

namespace engine {

// A small, fast, seedable generator (xoshiro128** seeded through splitmix64).
// Header-only so that hot loops (the odds simulator) inline it.
class FastRng {
public:
    explicit FastRng(std::uint64_t seed = 0x9E3779B97F4A7C15ull) { Seed(seed); }

    void Seed(std::uint64_t seed) {
        for (auto& word : s_) {
            seed += 0x9E3779B97F4A7C15ull;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            word = static_cast<std::uint32_t>(z ^ (z >> 31));
        }
        if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
    }

    std::uint32_t Next() {
        const std::uint32_t result = Rotl(s_[1] * 5u, 7) * 9u;
        const std::uint32_t t = s_[1] << 9;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = Rotl(s_[3], 11);
        return result;
    }

    // One of the 2^24 + 1 evenly spaced floats k / 2^24, k in [0, 2^24]:
    // exactly representable, and 0 and 1 both come up.
    float Unit() { return UnitFromBits(Next()); }

    // The mapping behind Unit(): the lowest word gives 0, the highest gives 1.
    static constexpr float UnitFromBits(std::uint32_t bits) {
        constexpr std::uint64_t kSteps = (1u << 24) + 1u;
        const std::uint64_t k = (static_cast<std::uint64_t>(bits) * kSteps) >> 32;
        return static_cast<float>(k) * (1.0f / 16777216.0f);
    }

    // Integer in [0, n) for n >= 1, without modulo bias worth measuring.
    std::uint32_t Below(std::uint32_t n) {
        return static_cast<std::uint32_t>((static_cast<std::uint64_t>(Next()) * n) >> 32);
    }

private:
    static std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
    std::uint32_t s_[4]{};
};

// Where Random's numbers come from.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual float Unit() = 0;                          // [0, 1], both ends
    virtual int Below(int count) = 0;                  // [0, count), count >= 1
};

class SeededSource final : public RandomSource {
public:
    explicit SeededSource(std::uint64_t seed) : rng_(seed) {}
    float Unit() override { return rng_.Unit(); }
    int Below(int count) override { return static_cast<int>(rng_.Below(static_cast<std::uint32_t>(count))); }

private:
    FastRng rng_;
};

// Hands out the values a test lists, in order. Integer draws take their own
// queue when one was given, else they are derived from the next unit value
// the way a real engine maps a float onto an index. Running dry is a test bug
// and throws, so it can never silently fall back to luck.
class ScriptedSource final : public RandomSource {
public:
    ScriptedSource() = default;
    explicit ScriptedSource(std::vector<float> units) : units_(units.begin(), units.end()) {}

    void PushUnit(float u) { units_.push_back(u); }
    void PushIndex(int i) { indices_.push_back(i); }
    std::size_t UnitsLeft() const { return units_.size(); }
    std::size_t IndicesLeft() const { return indices_.size(); }

    float Unit() override;
    int Below(int count) override;

private:
    std::deque<float> units_;
    std::deque<int> indices_;
};

// The game-wide facade. Replace the source in tests; seed it from --seed.
class Random {
public:
    static float Value();
    static float Range(float minInclusive, float maxInclusive);
    static int Range(int minInclusive, int maxExclusive);

    static void Seed(std::uint64_t seed);
    // Takes ownership; returns the previous source so a test can restore it.
    static std::unique_ptr<RandomSource> SetSource(std::unique_ptr<RandomSource> source);
    static RandomSource& Source();
};

}  // namespace engine
