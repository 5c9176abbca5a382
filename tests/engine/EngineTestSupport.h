#pragma once
// Shared bits of the engine tests: a headless scene with a fixed-step loop,
// a log capture, and small widgets standing in for the real ones.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animatable.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scene.h"

namespace enginetest {

class EngineTest : public ::testing::Test {
protected:
    EngineTest() { engine::Time::Reset(); }
    ~EngineTest() override { engine::Time::Reset(); }

    void Frames(int n, float dt = 0.25f) { loop.RunFrames(n, dt); }

    // Declared before the scene so that hooks run by the scene's teardown
    // can still write to it.
    std::vector<std::string> journal;
    engine::Scene scene;
    engine::FrameLoop loop{scene};
};

class LogCapture {
public:
    LogCapture() {
        previous_ = engine::Log::SetSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    ~LogCapture() { engine::Log::SetSink(previous_); }
    bool Has(std::string_view part) const {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
    std::vector<std::string> lines;

private:
    engine::Log::Sink previous_;
};

// A stand-in graphic: alpha, tint, fill and sprite, as the real widgets offer.
class FakeGraphic : public engine::Component,
                    public engine::Fadable,
                    public engine::Tintable,
                    public engine::Fillable,
                    public engine::SpriteHolder {
public:
    float Alpha() const override { return tint.a; }
    void SetAlpha(float a) override { tint.a = a; }
    engine::Color Tint() const override { return tint; }
    void SetTint(engine::Color c) override { tint = c; }
    float FillAmount() const override { return fill; }
    void SetFillAmount(float f) override { fill = f; }
    engine::SpriteRef CurrentSprite() const override { return sprite; }
    void SetSprite(engine::SpriteRef s) override {
        sprite = std::move(s);
        ++spriteSets;
    }

    engine::Color tint = engine::Color::White();
    float fill = 1.0f;
    engine::SpriteRef sprite;
    int spriteSets = 0;
};

}  // namespace enginetest
