#pragma once
// Pictures by address arrive lazily: an Image whose sprite names an address
// but has no texture yet is noticed here (after the frame's updates, so a
// sprite set this frame is seen) and its picture is requested from the asset
// system; when it arrives, every sprite of that address gets the texture.
// Textures are kept for the life of the process, so a picture is decoded at
// most once. This component also pumps the asset system once per frame, which
// delivers every other asynchronous picture load (DBLocal::getPath) too.

#include <chrono>
#include <cstddef>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
}

namespace app {

class SpriteStreamer final : public engine::Component {
public:
    // Pictures requested and not yet arrived (for tests and benchmarks).
    static std::size_t Pending();
    // Addresses that arrived with a texture.
    static std::size_t Loaded();
    // Asks for a picture ahead of its first showing, so that it is decoded
    // and uploaded while another screen is up (a screen about to open).
    static void Prefetch(const engine::SpriteRef& sprite);
    // Drops every texture and pending request: call when the asset system
    // (and with it the renderer the textures belong to) is replaced.
    static void ForgetAll();
    // Lets every requested picture arrive without running a frame: waits for
    // the asset system's worker and delivers what it finished, until nothing
    // is left, for at most `limit` of wall time. For captures, which should
    // show what a player sees once the screen has settled however busy the
    // machine; false when pictures were still on their way at the limit.
    static bool SettlePictures(std::chrono::steady_clock::duration limit);

protected:
    void Update() override;
    void LateUpdate() override;

private:
    std::vector<engine::Image*> images_;  // this frame's walk, kept so frames allocate nothing
};

}  // namespace app
