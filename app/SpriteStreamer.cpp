#include "app/SpriteStreamer.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "platform/assets/AssetSystem.h"

namespace app {

namespace {

struct Cache {
    // The asset system the requests went to; textures belong to its renderer.
    const platform::assets::AssetSystem* owner = nullptr;
    std::map<std::string, std::shared_ptr<engine::Texture>> loaded;
    // Sprites waiting for an address, held weakly: a record that goes away
    // while its picture loads must not be kept alive by the wait.
    std::map<std::string, std::vector<std::weak_ptr<engine::Sprite>>> waiting;
    std::map<std::string, bool> failed;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

void Arrived(const std::string& address, const std::shared_ptr<engine::Texture>& texture) {
    auto& cache = TheCache();
    auto node = cache.waiting.extract(address);
    if (!texture) {
        cache.failed[address] = true;
        return;
    }
    cache.loaded[address] = texture;
    if (node.empty()) return;
    for (auto& weak : node.mapped())
        if (auto sprite = weak.lock()) sprite->texture = texture;
}

void Request(const engine::SpriteRef& sprite) {
    auto& cache = TheCache();
    auto* assets = &platform::assets::Shared();
    if (cache.owner != assets) {
        // A new asset system (and renderer): nothing of the old one carries over.
        cache = Cache{};
        cache.owner = assets;
    }
    const std::string& address = sprite->address;
    if (auto it = cache.loaded.find(address); it != cache.loaded.end()) {
        sprite->texture = it->second;
        return;
    }
    if (cache.failed.contains(address)) return;
    auto [it, fresh] = cache.waiting.try_emplace(address);
    for (const auto& w : it->second)
        if (w.lock() == sprite) return;  // already waiting
    it->second.push_back(sprite);
    if (!fresh) return;
    assets->LocateAsync(address, [address](std::vector<std::string> locations) {
        if (locations.empty()) {
            Arrived(address, nullptr);
            return;
        }
        platform::assets::Shared().LoadTextureAsync(
            locations.front(), [address](platform::assets::TexturePtr texture) { Arrived(address, texture); });
    });
}

}  // namespace

void SpriteStreamer::Prefetch(const engine::SpriteRef& sprite) {
    if (sprite && !sprite->texture && !sprite->address.empty()) Request(sprite);
}

std::size_t SpriteStreamer::Pending() { return TheCache().waiting.size(); }
std::size_t SpriteStreamer::Loaded() { return TheCache().loaded.size(); }
void SpriteStreamer::ForgetAll() { TheCache() = Cache{}; }

bool SpriteStreamer::SettlePictures(std::chrono::steady_clock::duration limit) {
    platform::assets::AssetSystem& assets = platform::assets::Shared();
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // A located picture is then decoded: each pump may queue more work.
    while (!assets.Idle()) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return false;
        assets.WaitForWorker(deadline - now);
        assets.Pump();
    }
    return true;
}

void SpriteStreamer::Update() { platform::assets::Shared().Pump(); }

void SpriteStreamer::LateUpdate() {
    engine::Scene& s = scene();
    for (std::size_t r = 0; r < s.rootCount(); ++r) {
        s.root(r).GetComponentsInChildren(images_, false);
        for (auto* image : images_) {
            const auto& sprite = image->sprite;
            if (!sprite || sprite->texture || sprite->address.empty()) continue;
            Request(sprite);
        }
    }
}

}  // namespace app
