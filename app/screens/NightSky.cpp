/*
 * Paints a 1920 by 1080 night backdrop from plain coloured images: gradient bands, then stars,
 * then hills, all children of one invisible full-size image that is returned to the caller. The
 * brightness factor scales the colours of all three layers but leaves alpha alone.
 */
#include "app/screens/WishScreenParts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

namespace app {

using engine::Color;
using engine::GameObject;
using engine::Image;

Image& NightSky(GameObject& parent, const std::string& name, float brightness) {
    auto& catcher = parent.AddChild(name).AddComponent<Image>();
    catcher.gameObject().Stretch();
    // Invisible yet still a raycast target: the bands, stars and hills opt out, so a press on the
    // sky lands here.
    catcher.color = Color{0, 0, 0, 0};
    catcher.raycastTarget = true;
    GameObject& sky = catcher.gameObject();
    const Color top{0.043f, 0.063f, 0.19f, 1.0f};
    const Color mid{0.16f, 0.12f, 0.36f, 1.0f};
    const Color low{0.29f, 0.19f, 0.50f, 1.0f};
    const int bands = 36;
    for (int i = 0; i < bands; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(bands - 1);
        // Two blends that meet at the middle colour when t is 0.6. Band 0 is the top colour and
        // band 35, at t = 1, the low one; 36 bands of 30 fill the 1080 height.
        Color c = t < 0.6f ? Color::Lerp(top, mid, t / 0.6f) : Color::Lerp(mid, low, (t - 0.6f) / 0.4f);
        c.r *= brightness;
        c.g *= brightness;
        c.b *= brightness;
        auto& band = sky.AddChild("Band").AddComponent<Image>();
        band.gameObject().SetRect(0, static_cast<float>(i) * 30.0f, 1920, 30);
        band.color = c;
        band.raycastTarget = false;
    }
    // The same sky every time: a fixed little generator, not the game's dice.
    std::uint32_t seed = 0x9E3779B9u;
    // Unsigned overflow wraps by definition, so the sequence is repeatable. Dropping the low 8
    // bits leaves 24, which a float holds exactly, so the result is at least 0 and below 1.
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f;
    };
    for (int i = 0; i < 110; ++i) {
        const float x = next() * 1916.0f;
        const float y = next() * 900.0f;
        // Takes one draw for a size 4 star and two otherwise, so adding or reordering draws
        // changes the stars that follow.
        const float size = next() < 0.15f ? 4.0f : (next() < 0.5f ? 3.0f : 2.0f);
        const float glow = 0.55f + 0.45f * next();
        auto& star = sky.AddChild("Dot").AddComponent<Image>();
        star.gameObject().SetRect(std::round(x), std::round(y), size, size);
        star.color = Color{glow * brightness, glow * brightness, std::min(1.0f, (glow + 0.1f) * brightness), 1.0f};
        star.raycastTarget = false;
    }
    // Low rolling hills against the horizon glow: overlapping pills.
    const Color hill{0.06f * brightness, 0.06f * brightness, 0.15f * brightness, 1.0f};
    const Color farHill{0.10f * brightness, 0.08f * brightness, 0.22f * brightness, 1.0f};
    struct Hill {
        float x, y, w, h;
        bool far;
    };
    // Far hills come first so the near ones overlap them; the last entry is a square strip closing
    // the bottom edge, 1020 + 60 = 1080.
    const Hill hills[] = {{-300, 905, 1100, 360, true}, {1100, 915, 1200, 360, true}, {-200, 950, 1000, 300, false},
                          {620, 975, 900, 300, false},  {1350, 945, 900, 300, false}, {0, 1020, 1920, 60, false}};
    for (const Hill& h : hills) {
        auto& shape = sky.AddChild("Hill").AddComponent<Image>();
        shape.gameObject().SetRect(h.x, h.y, h.w, h.h);
        shape.color = h.far ? farHill : hill;
        shape.cornerRadius = h.h >= 200 ? 150 : 0;
        shape.raycastTarget = false;
    }
    return catcher;
}

}  // namespace app
