#include "engine/ui/LayerCache.h"

#include <cmath>

namespace engine {

void LayerCache::MakeKeys(const std::vector<Renderer::Layer>& layers) {
    // Whole pixels relative to the first layer, as the canvas places them:
    // moved by whole pixels (a scrolled grid), the stack is the same.
    keys_.clear();
    int ox = 0, oy = 0;
    for (const Renderer::Layer& l : layers) {
        const int x = static_cast<int>(std::lround(l.dst.x)), y = static_cast<int>(std::lround(l.dst.y));
        if (keys_.empty()) ox = x, oy = y;
        keys_.push_back({l.texture, x - ox, y - oy, static_cast<int>(std::lround(l.dst.w)),
                         static_cast<int>(std::lround(l.dst.h)),
                         (std::uint32_t{Color::ToByte(l.tint.a)} << 24) | (std::uint32_t{Color::ToByte(l.tint.r)} << 16) |
                             (std::uint32_t{Color::ToByte(l.tint.g)} << 8) | Color::ToByte(l.tint.b)});
    }
}

bool LayerCache::DrawStack(const std::vector<Renderer::Layer>& layers, float alpha, Renderer& renderer) {
    if (!renderer.Headless()) return false;
    MakeKeys(layers);
    const bool settled = keys_ == lastKeys_;
    lastKeys_.swap(keys_);  // lastKeys_ now holds this frame's
    if (lastKeys_ != flatKeys_) {
        if (!settled || !renderer.Flatten(layers, flat_)) {
            flatKeys_.clear();  // what flat_ shows is unknown now
            return false;
        }
        flatKeys_ = lastKeys_;
        ++remakes_;
    }
    if (!layers.empty()) renderer.DrawFlat(flat_, layers.front().dst, alpha);
    return true;
}

void LayerCache::PrepareStack(const std::vector<Renderer::Layer>& layers, Renderer& renderer) {
    if (!renderer.Headless()) return;
    MakeKeys(layers);
    if (keys_ == flatKeys_) return;
    if (!renderer.FlattenAhead(layers, flat_)) return;
    flatKeys_ = keys_;
    lastKeys_ = keys_;  // as if shown still: it draws as one from its first frame in view
    ++remakes_;
}

}  // namespace engine
