#pragma once
// The UI pass over the scene: lays out, draws and hit-tests every active
// object in hierarchy order (children after their parent, later siblings on
// top). World sprites (SpriteRenderer) are drawn first, by sorting order,
// then the widgets over them, as a screen overlay is.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Renderer;
class Scene;

// How one drawn object looks in a frame: a stamp of everything its draw
// reads (its place on the canvas, group alpha and clip included), and the
// canvas area its draw can touch when every graphic on it can say so.
struct ObjectLook {
    std::uint64_t stamp = 0;
    Rect bounds;           // empty: draws nothing
    bool bounded = true;   // false: some graphic may draw anywhere (a label's overflow)
};

struct UiHit {
    GameObject* object = nullptr;  // the top-most raycast target under the point
};

class UiSystem {
public:
    // Layout groups and fitters, then the draw, into the renderer's canvas.
    static void Render(Scene& scene, Renderer& renderer, Color clear);
    // Only the drawing of the scene (the canvas must already be begun).
    static void Draw(Scene& scene, Renderer& renderer);
    // Only the layout groups and fitters of every active root.
    static void Layout(Scene& scene);
    // Fingerprints of the scene as it is now: equal `draw` stamps draw the
    // same canvas, equal `layout` stamps lay out the same (see
    // engine/scene/DrawStamp.h).
    struct Stamps {
        std::uint64_t draw = 0;
        std::uint64_t layout = 0;
        bool operator==(const Stamps&) const = default;
    };
    static Stamps Stamp(const Scene& scene);
    // The same, and each drawn object's look in draw order into `looks`
    // (emptied first). Two frames with looks of the same length differ on
    // the canvas only inside the bounds of the looks that differ. `pixel` is
    // the size in canvas units of one pixel as shown (see
    // Renderer::ShownPixelSize): an object's place counts as changed once
    // an edge moved to another shown pixel.
    static Stamps Stamp(const Scene& scene, std::vector<ObjectLook>& looks, float pixel = 1.0f);
    // The canvas area that differs between two frames' looks, in whole
    // pixels; false when it cannot be told and the whole canvas must be drawn.
    // An empty `area` with true: nothing drawn changed.
    static bool ChangedArea(const std::vector<ObjectLook>& before, const std::vector<ObjectLook>& after, Rect& area);
    // Top-most raycast target under `point`, inside every mask around it and
    // not under a CanvasGroup that lets the pointer through.
    static GameObject* Raycast(const Scene& scene, Vec2 point);
    // Where an object is on the canvas and how much of it a mask leaves
    // visible (an empty rect when nothing is visible).
    static Rect VisibleRect(const GameObject& object);
};

}  // namespace engine
