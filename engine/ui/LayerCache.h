#pragma once
// Draws the pictures under its object as one. Off-screen, blending a doll's
// sixteen picture layers every frame costs more than the rest of a screen;
// with this on the doll, the blended stack is kept and drawn in one go for
// as long as none of its pictures changes picture, place, size or colour.
// A stack that changed this frame and the last (a glance, a scale tween) is
// drawn layer by layer until it settles, so animation never pays for a
// remake per frame.
//
// Only a subtree of plain pictures is kept this way: with text, fills,
// outlines, masks or cut pictures below, or in a window, it draws as usual.

#include <cstdint>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"

namespace engine {

class LayerCache final : public Component {
public:
    // Called by the UI pass with the subtree's pictures in draw order (the
    // enclosing groups' alpha left out) and that alpha. False: nothing was
    // drawn, the layers are to be drawn one by one.
    bool DrawStack(const std::vector<Renderer::Layer>& layers, float alpha, Renderer& renderer);
    // Called instead while the subtree lies just outside the clip: the stack
    // is made ahead, within the renderer's share of such work per frame.
    void PrepareStack(const std::vector<Renderer::Layer>& layers, Renderer& renderer);
    // The layers are gathered here, frame after frame, without allocating.
    std::vector<Renderer::Layer>& Scratch() { return layers_; }

    // Pictures remade into one since creation (tests read it).
    std::uint64_t Remakes() const { return remakes_; }

private:
    // One layer as drawn: its picture, its pixel rect relative to the
    // stack's first layer, and its colour in bytes.
    struct Key {
        const Texture* texture;
        int x, y, w, h;
        std::uint32_t tint;
        bool operator==(const Key&) const = default;
    };
    void MakeKeys(const std::vector<Renderer::Layer>& layers);  // into keys_

    std::vector<Renderer::Layer> layers_;
    std::vector<Key> keys_;       // this frame's
    std::vector<Key> lastKeys_;   // the frame before's
    std::vector<Key> flatKeys_;   // what `flat_` shows
    FlatPicture flat_;
    std::uint64_t remakes_ = 0;
};

}  // namespace engine
