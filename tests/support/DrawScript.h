#pragma once
// A scripted draw source that also writes down every draw it serves, in
// order: "u" for a uniform value, "i<n>" for an integer in [0, n). Index
// draws take the next scripted value too (Pick(k, n) scripts index k of n),
// so one list fixes the whole sequence and the log shows its order.

#include <algorithm>
#include <deque>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Random.h"

namespace glimmer_test {

class DrawScript final : public engine::RandomSource {
public:
    std::deque<float> values;
    std::vector<std::string> log;

    float Unit() override {
        log.push_back("u");
        return Next();
    }
    int Below(int count) override {
        log.push_back("i" + std::to_string(count));
        const float u = Next();
        return std::min(static_cast<int>(u * static_cast<float>(count)), count - 1);
    }

    static float Pick(int k, int n) { return (static_cast<float>(k) + 0.5f) / static_cast<float>(n); }

private:
    float Next() {
        if (values.empty()) throw std::logic_error("DrawScript: no scripted value left");
        const float u = values.front();
        values.pop_front();
        return u;
    }
};

// Installs a DrawScript as the game's source for the scope of a test.
class ScriptedDraws {
public:
    ScriptedDraws() {
        auto owned = std::make_unique<DrawScript>();
        script = owned.get();
        previous_ = engine::Random::SetSource(std::move(owned));
    }
    ~ScriptedDraws() { engine::Random::SetSource(std::move(previous_)); }
    DrawScript* script;

private:
    std::unique_ptr<engine::RandomSource> previous_;
};

}  // namespace glimmer_test
