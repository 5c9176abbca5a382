#pragma once
// A fingerprint of everything that decides how a scene looks: each object's
// rect and active flag, and whatever each component adds through
// Component::StampDrawState (colours, texts, sprites, layout settings). The
// frame's draw compares it with the one taken after the last draw: equal
// means the canvas already shows this scene, so nothing is laid out or drawn.
//
// The widgets' fields are set directly from anywhere (tweens, animator
// clips, the game's own code), so no setter could tell the engine that one
// changed; reading them back once a frame costs a few microseconds for a
// whole screen, far less than drawing it.

#include <bit>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "engine/core/Math.h"

namespace engine {

class DrawStamp {
public:
    void Add(std::uint64_t word) {
        // One round of a well-mixed 64-bit hash per word: a change anywhere
        // changes the result.
        h_ ^= word * 0x9E3779B97F4A7C15ull;
        h_ = std::rotl(h_, 31) * 0xC2B2AE3D27D4EB4Full;
        ++words_;
    }
    void Add(bool b) { Add(static_cast<std::uint64_t>(b ? 1 : 2)); }
    void Add(int i) { Add(static_cast<std::uint64_t>(static_cast<std::int64_t>(i))); }
    void Add(float f) { Add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(f))); }
    void Add(Vec2 v) { Add((static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(v.x)) << 32) | std::bit_cast<std::uint32_t>(v.y)); }
    void Add(Color c) {
        Add(Vec2{c.r, c.g});
        Add(Vec2{c.b, c.a});
    }
    void Add(const Rect& r) {
        Add(Vec2{r.x, r.y});
        Add(Vec2{r.w, r.h});
    }
    void Add(std::string_view text) {
        Add(static_cast<std::uint64_t>(text.size()));
        // FNV-1a over the bytes, folded in as one word.
        std::uint64_t f = 0xCBF29CE484222325ull;
        for (const char ch : text) f = (f ^ static_cast<unsigned char>(ch)) * 0x100000001B3ull;
        Add(f);
    }
    // Enums and other small values.
    template <typename E>
        requires std::is_enum_v<E>
    void Add(E e) {
        Add(static_cast<std::uint64_t>(e));
    }

    // A pointer says nothing about what it points at (and would turn into a bool).
    void Add(const void*) = delete;

    std::uint64_t value() const { return h_ ^ words_; }

private:
    std::uint64_t h_ = 0x243F6A8885A308D3ull;
    std::uint64_t words_ = 0;
};

}  // namespace engine
