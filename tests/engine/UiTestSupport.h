#pragma once
// A headless host for widget tests: the real off-screen renderer, fonts,
// scene, frame loop and event system, plus small builders and a pixel reader.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/host/Host.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace uitest {

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        std::string error;
        host = engine::Host::Create({}, error);
        ASSERT_TRUE(host) << error;
    }
    void TearDown() override {
        host.reset();
        engine::Time::Reset();
    }

    engine::Scene& scene() { return host->scene(); }
    engine::EventSystem& events() { return host->events(); }

    engine::GameObject& Box(const std::string& name, float x, float y, float w, float h,
                            engine::GameObject* parent = nullptr) {
        engine::GameObject& o = parent ? parent->AddChild(name) : scene().CreateObject(name);
        o.SetRect(x, y, w, h);
        return o;
    }

    // A button with an image, counting its clicks into `clicks`.
    engine::Button& MakeButton(const std::string& name, float x, float y, float w, float h, int& clicks,
                               engine::GameObject* parent = nullptr) {
        engine::GameObject& o = Box(name, x, y, w, h, parent);
        auto& img = o.AddComponent<engine::Image>();
        auto& b = o.AddComponent<engine::Button>();
        b.targetGraphic = &img;
        b.onClick.AddListener([&clicks] { ++clicks; });
        return b;
    }

    // Renders the scene as it is and returns the canvas pixels.
    struct Pixels {
        std::vector<std::uint8_t> rgba;
        struct Px {
            int r, g, b, a;
        };
        Px At(int x, int y) const {
            const std::size_t i = (static_cast<std::size_t>(y) * engine::Renderer::kCanvasWidth + static_cast<std::size_t>(x)) * 4;
            return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
        }
    };
    Pixels Render() {
        host->RenderNow();
        Pixels p;
        std::string error;
        EXPECT_TRUE(host->renderer().ReadPixels(p.rgba, error)) << error;
        return p;
    }

    std::unique_ptr<engine::Host> host;
};

}  // namespace uitest
