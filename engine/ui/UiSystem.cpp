#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/scene/DrawStamp.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayerCache.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/SpriteRenderer.h"

namespace engine {

namespace {

// The walks below ask every component of every object, every frame,
// whether it is a graphic, a group, a mask... Across a grid of a few hundred
// tiles, and twice more since each frame is fingerprinted before it is
// drawn, dynamic_cast's name comparisons cost more than the drawing. The
// answer depends only on the component's own type, so it is kept per type:
// found by dynamic_cast the first time that type is seen, then a pointer
// comparison. No component class derives from Component virtually, so the
// static_cast lands where dynamic_cast would. Main thread only, like the walks.
template <typename T>
T* As(Component& c) {
    static std::vector<std::pair<const std::type_info*, bool>> known;
    const std::type_info* type = &typeid(c);
    for (const auto& [t, is] : known)
        if (t == type) return is ? static_cast<T*>(&c) : nullptr;
    T* cast = dynamic_cast<T*>(&c);
    known.emplace_back(type, cast != nullptr);
    return cast;
}

template <typename T>
const T* As(const Component& c) {
    return As<T>(const_cast<Component&>(c));
}

// GameObject::GetComponent, the same way.
template <typename T>
T* Find(const GameObject& o) {
    for (std::size_t i = 0; i < o.componentCount(); ++i)
        if (T* t = As<T>(const_cast<Component&>(o.component(i)))) return t;
    return nullptr;
}

const CanvasFrame kCanvas{{0, 0}, {1, 1}, {Renderer::kCanvasWidth, Renderer::kCanvasHeight}};

bool HasMask(const GameObject& o) {
    const auto* m = Find<RectMask>(o);
    return m != nullptr && m->enabled();
}

float GroupAlpha(const GameObject& o, float inherited) {
    for (std::size_t i = 0; i < o.componentCount(); ++i) {
        if (const auto* g = As<CanvasGroup>(o.component(i)); g != nullptr && g->enabled())
            return inherited * g->alpha;
    }
    return inherited;
}

struct SpriteItem {
    SpriteRenderer* sprite;
    CanvasFrame frame;
    std::size_t order;
};

void CollectSprites(GameObject& o, const CanvasFrame& parent, std::vector<SpriteItem>& out) {
    if (!o.activeInHierarchy() || o.pendingDestroy()) return;
    const CanvasFrame frame = parent.Child(o.rect());
    for (std::size_t i = 0; i < o.componentCount(); ++i) {
        if (auto* s = As<SpriteRenderer>(o.component(i)); s != nullptr && s->enabled())
            out.push_back({s, frame, out.size()});
    }
    for (std::size_t i = 0; i < o.childCount(); ++i) CollectSprites(o.child(i), frame, out);
}

// Graphics are numbered in draw order, the same way by both walks below.
// The last image that says it covers the canvas, drawn at full alpha and
// with its picture in, hides everything numbered before it.
void FindCover(GameObject& o, float alpha, std::size_t& counter, std::size_t& cover) {
    if (!o.activeInHierarchy() || o.pendingDestroy()) return;
    const float a = GroupAlpha(o, alpha);
    if (a <= 0.0f) return;
    for (std::size_t i = 0; i < o.componentCount(); ++i) {
        auto* g = As<Graphic>(o.component(i));
        if (g == nullptr || !g->enabled()) continue;
        if (const auto* img = As<Image>(*g); img != nullptr && img->coversCanvas && a >= 1.0f &&
                                                             img->color.a >= 1.0f && (!img->sprite || img->sprite->texture))
            cover = counter;
        ++counter;
    }
    for (std::size_t i = 0; i < o.childCount(); ++i) FindCover(o.child(i), a, counter, cover);
}

// A subtree lying this close outside the clip (up to three clips' sizes
// away: a fling's second or so) may scroll in soon: its graphics get ready
// instead of drawing.
bool NearClip(const Rect& clip, const Rect& rect) {
    const Rect band{clip.x - clip.w * 3, clip.y - clip.h * 3, clip.w * 7, clip.h * 7};
    const Rect near = Intersect(band, rect);
    return near.w > 0.0f && near.h > 0.0f;
}

bool GatherLayers(const GameObject& o, const CanvasFrame& frame, float alpha, std::vector<Renderer::Layer>& layers,
                  std::size_t& counter);
bool HasGraphic(const GameObject& o);

void PrepareTree(GameObject& o, const CanvasFrame& frame, float alpha, Renderer& r) {
    const float a = GroupAlpha(o, alpha);
    if (a <= 0.0f) return;
    if (auto* cache = Find<LayerCache>(o); cache != nullptr && cache->enabled() && !HasGraphic(o)) {
        auto& layers = cache->Scratch();
        layers.clear();
        std::size_t counted = 0;
        if (GatherLayers(o, frame, 1.0f, layers, counted)) {
            cache->PrepareStack(layers, r);
            return;
        }
    }
    for (std::size_t i = 0; i < o.componentCount(); ++i) {
        auto* g = As<Graphic>(o.component(i));
        if (g != nullptr && g->enabled()) g->Prepare(r, frame);
    }
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        GameObject& child = o.child(i);
        if (child.activeInHierarchy() && !child.pendingDestroy()) PrepareTree(child, frame.Child(child.rect()), a, r);
    }
}

// The pictures of a subtree in draw order, as Image::Draw would draw them,
// with `alpha` the groups' alpha below the cache; false when something in it
// is not a plain picture (the subtree is then drawn as usual).
bool GatherLayers(const GameObject& o, const CanvasFrame& frame, float alpha, std::vector<Renderer::Layer>& layers,
                  std::size_t& counter) {
    for (std::size_t i = 0; i < o.componentCount(); ++i) {
        const auto* g = As<Graphic>(o.component(i));
        if (g == nullptr || !g->enabled()) continue;
        const auto* img = As<Image>(*g);
        if (img == nullptr) return false;
        ++counter;
        Color c = img->color * img->stateTint();
        c.a *= alpha;
        if (c.a <= 0.0f) continue;
        const auto& sprite = img->sprite;
        if (!sprite) return false;  // a fill
        if (!sprite->texture) continue;  // still loading: drawn as nothing
        if (const auto* outline = Find<Outline>(o); outline != nullptr && outline->enabled()) return false;
        if (img->type == Image::Type::Filled && img->fillAmount < 1.0f) return false;
        if (sprite->source.w > 0 && sprite->source.h > 0) return false;
        const float* b = sprite->border;
        if (img->type == Image::Type::Sliced && (b[0] > 0 || b[1] > 0 || b[2] > 0 || b[3] > 0)) return false;
        layers.push_back({sprite->texture.get(), img->DrawRect(frame.ToRect()), c});
    }
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        const GameObject& child = o.child(i);
        if (!child.activeInHierarchy() || child.pendingDestroy()) continue;
        const float a = GroupAlpha(child, alpha);
        if (a <= 0.0f) continue;
        if (HasMask(child)) return false;
        if (!GatherLayers(child, frame.Child(child.rect()), a, layers, counter)) return false;
    }
    return true;
}

bool HasGraphic(const GameObject& o) {
    for (std::size_t i = 0; i < o.componentCount(); ++i)
        if (const auto* g = As<Graphic>(o.component(i)); g != nullptr && g->enabled()) return true;
    return false;
}

void DrawTree(GameObject& o, const CanvasFrame& parent, float alpha, Renderer& r, std::size_t& counter,
              std::size_t from) {
    if (!o.activeInHierarchy() || o.pendingDestroy()) return;
    const CanvasFrame frame = parent.Child(o.rect());
    const float a = GroupAlpha(o, alpha);
    if (a <= 0.0f) return;  // an invisible group hides its subtree
    // A masked subtree draws nothing outside its own rect, so one scrolled
    // out of the enclosing clip (a tile of a long grid) costs nothing.
    const bool mask = HasMask(o);
    if (mask) {
        const Rect clip = Intersect(r.CurrentClip(), frame.ToRect());
        if (clip.w <= 0.0f || clip.h <= 0.0f) {
            if (NearClip(r.CurrentClip(), frame.ToRect())) PrepareTree(o, frame, a, r);
            return;
        }
    }
    // A faded group draws each layer see-through, which one flat picture
    // would not: only an opaque stack is kept as one.
    if (auto* cache = Find<LayerCache>(o); cache != nullptr && cache->enabled() && a >= 1.0f && counter >= from &&
                                                          !HasGraphic(o)) {
        auto& layers = cache->Scratch();
        layers.clear();
        std::size_t counted = counter;
        if (GatherLayers(o, frame, 1.0f, layers, counted)) {
            if (mask) r.PushClip(frame.ToRect());
            const bool drawn = cache->DrawStack(layers, a, r);
            if (mask) r.PopClip();
            if (drawn) {
                counter = counted;
                return;
            }
        }
    }
    for (std::size_t i = 0; i < o.componentCount(); ++i) {
        auto* g = As<Graphic>(o.component(i));
        if (g == nullptr || !g->enabled()) continue;
        if (counter++ < from) continue;
        // Outside the clip (a frame that redraws only where something
        // changed, a tile scrolled away) it would draw nothing anyway.
        if (Rect b; g->DrawBounds(frame, b)) {
            const Rect seen = Intersect(b, r.CurrentClip());
            if (seen.w <= 0.0f || seen.h <= 0.0f) continue;
        }
        g->Draw(r, frame, a);
    }
    if (mask) r.PushClip(frame.ToRect());
    for (std::size_t i = 0; i < o.childCount(); ++i) DrawTree(o.child(i), frame, a, r, counter, from);
    if (mask) r.PopClip();
}

GameObject* HitTree(GameObject& o, const CanvasFrame& parent, const Rect& clip, Vec2 p) {
    if (!o.activeInHierarchy() || o.pendingDestroy()) return nullptr;
    const CanvasFrame frame = parent.Child(o.rect());
    for (std::size_t i = 0; i < o.componentCount(); ++i) {
        if (const auto* g = As<CanvasGroup>(o.component(i)); g != nullptr && g->enabled() && !g->blocksRaycasts)
            return nullptr;
    }
    const Rect inner = HasMask(o) ? Intersect(clip, frame.ToRect()) : clip;
    // Later children are drawn on top, so they are asked first.
    for (std::size_t i = o.childCount(); i-- > 0;) {
        if (GameObject* hit = HitTree(o.child(i), frame, inner, p)) return hit;
    }
    if (!clip.Contains(p)) return nullptr;
    for (std::size_t i = 0; i < o.componentCount(); ++i) {
        if (const auto* g = As<Graphic>(o.component(i));
            g != nullptr && g->enabled() && g->raycastTarget && g->HitTest(frame, p))
            return &o;
    }
    return nullptr;
}

// The area a drawn object's graphics can touch, or false when one of them
// cannot say (labels: their picture may overflow the box).
bool BoundsOf(const GameObject& o, const CanvasFrame& frame, Rect& out) {
    out = {};
    for (std::size_t i = 0; i < o.componentCount(); ++i) {
        const Component& c = o.component(i);
        if (!c.enabled()) continue;
        Rect r;
        if (const auto* g = As<Graphic>(c)) {
            if (!g->DrawBounds(frame, r)) return false;
        } else if (As<SpriteRenderer>(c) != nullptr) {
            r = frame.ToRect();
        } else {
            continue;
        }
        if (r.w <= 0.0f || r.h <= 0.0f) continue;
        if (out.w <= 0.0f || out.h <= 0.0f) {
            out = r;
        } else {
            const float x0 = std::min(out.x, r.x), y0 = std::min(out.y, r.y);
            const float x1 = std::max(out.x + out.w, r.x + r.w), y1 = std::max(out.y + out.h, r.y + r.h);
            out = {x0, y0, x1 - x0, y1 - y0};
        }
    }
    return true;
}

// An object hidden or going is neither drawn nor laid out: it adds nothing,
// however its insides change meanwhile. The others add their rect and
// components, then their children between an opening and a closing word, so
// that moving an object to another parent changes the stamp too. With
// `looks`, each object's look is collected too, with the frame, alpha and
// clip the draw walk gives it.
// `l` takes what the layout reads: the tree, the rects but for their scale
// (layouts size and place unscaled), and the components' layout state.
void StampTree(const GameObject& o, DrawStamp& s, DrawStamp& l, std::vector<ObjectLook>* looks, const CanvasFrame& parent,
               float alpha, const Rect& clip, float pixel) {
    if (!o.activeInHierarchy() || o.pendingDestroy()) return;
    const std::uint64_t open = (static_cast<std::uint64_t>(o.componentCount()) << 8) | 0x5Bu;
    s.Add(open);
    l.Add(open);
    const RectTransform& rt = o.rect();
    for (DrawStamp* d : {&s, &l}) {
        d->Add(rt.anchorMin);
        d->Add(rt.anchorMax);
        d->Add(rt.pivot);
        d->Add(rt.anchoredPosition);
        d->Add(rt.sizeDelta);
    }
    s.Add(rt.localScale);
    DrawStamp own;
    for (std::size_t i = 0; i < o.componentCount(); ++i) {
        const Component& c = o.component(i);
        // The type too: a component swapped for another of other looks
        // with the same fields must not pass for it.
        const auto type = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&typeid(c)));
        own.Add(type);
        own.Add(c.enabled());
        l.Add(type);
        l.Add(c.enabled());
        if (c.enabled()) {
            c.StampDrawState(own);
            c.StampLayoutState(l);
        }
    }
    s.Add(own.value());
    if (looks == nullptr) {
        for (std::size_t i = 0; i < o.childCount(); ++i) StampTree(o.child(i), s, l, nullptr, parent, alpha, clip, pixel);
        s.Add(std::uint64_t{0x5D});
        l.Add(std::uint64_t{0x5D});
        return;
    }
    const CanvasFrame frame = parent.Child(rt);
    const float a = GroupAlpha(o, alpha);
    ObjectLook look;
    DrawStamp seen;
    seen.Add(own.value());
    // Its box as laid out (a label's lines depend on it), and where that box
    // lands in whole pixels as shown: a slow scale or drift moves an edge by
    // a twentieth of a pixel a frame, which no one can see, and redrawing
    // (and showing) the canvas for it would cost every frame.
    seen.Add(frame.size);
    const Rect placed = frame.ToRect();
    seen.Add(Vec2{std::round(placed.x / pixel), std::round(placed.y / pixel)});
    seen.Add(Vec2{std::round((placed.x + placed.w) / pixel), std::round((placed.y + placed.h) / pixel)});
    seen.Add(a);
    seen.Add(clip);
    look.stamp = seen.value();
    look.bounded = BoundsOf(o, frame, look.bounds);
    if (look.bounded) look.bounds = Intersect(look.bounds, clip);
    looks->push_back(look);
    const Rect inner = HasMask(o) ? Intersect(clip, frame.ToRect()) : clip;
    for (std::size_t i = 0; i < o.childCount(); ++i) StampTree(o.child(i), s, l, looks, frame, a, inner, pixel);
    s.Add(std::uint64_t{0x5D});
    l.Add(std::uint64_t{0x5D});
}

UiSystem::Stamps StampScene(const Scene& scene, std::vector<ObjectLook>* looks, float pixel) {
    DrawStamp s, l;
    const Rect all = kCanvas.ToRect();
    for (std::size_t i = 0; i < scene.rootCount(); ++i) StampTree(scene.root(i), s, l, looks, kCanvas, 1.0f, all, pixel);
    return {s.value(), l.value()};
}

}  // namespace

void UiSystem::Layout(Scene& scene) {
    for (std::size_t i = 0; i < scene.rootCount(); ++i) {
        GameObject& root = scene.root(i);
        if (root.activeInHierarchy() && !root.pendingDestroy()) LayoutRebuilder::ForceRebuildLayoutImmediate(root);
    }
}

UiSystem::Stamps UiSystem::Stamp(const Scene& scene) { return StampScene(scene, nullptr, 1.0f); }

UiSystem::Stamps UiSystem::Stamp(const Scene& scene, std::vector<ObjectLook>& looks, float pixel) {
    looks.clear();
    return StampScene(scene, &looks, pixel > 1.0f ? pixel : 1.0f);
}

bool UiSystem::ChangedArea(const std::vector<ObjectLook>& before, const std::vector<ObjectLook>& after, Rect& area) {
    area = {};
    // Objects shown, hidden, added or gone: the draw order itself changed.
    if (before.size() != after.size()) return false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any = false;
    auto add = [&](const Rect& r) {
        if (r.w <= 0.0f || r.h <= 0.0f) return;
        if (!any) {
            x0 = r.x, y0 = r.y, x1 = r.x + r.w, y1 = r.y + r.h;
            any = true;
            return;
        }
        x0 = std::min(x0, r.x), y0 = std::min(y0, r.y);
        x1 = std::max(x1, r.x + r.w), y1 = std::max(y1, r.y + r.h);
    };
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i].stamp == after[i].stamp) continue;
        if (!before[i].bounded || !after[i].bounded) return false;
        add(before[i].bounds);  // where it was must be drawn again without it
        add(after[i].bounds);
    }
    if (!any) return true;
    // Whole pixels, with a margin for filtered edges and anti-aliasing.
    constexpr float kMargin = 2.0f;
    const Rect grown{std::floor(x0) - kMargin, std::floor(y0) - kMargin, std::ceil(x1) - std::floor(x0) + 2 * kMargin,
                     std::ceil(y1) - std::floor(y0) + 2 * kMargin};
    area = Intersect(grown, kCanvas.ToRect());
    return true;
}

void UiSystem::Render(Scene& scene, Renderer& renderer, Color clear) {
    Layout(scene);
    renderer.BeginFrame(clear);
    Draw(scene, renderer);
}

void UiSystem::Draw(Scene& scene, Renderer& renderer) {
    // Reused from frame to frame (main thread only): a steady frame allocates nothing.
    std::size_t counter = 0;
    std::size_t cover = 0;
    bool covered = false;
    for (std::size_t i = 0; i < scene.rootCount(); ++i) FindCover(scene.root(i), 1.0f, counter, cover);
    covered = counter > 0 && cover > 0;
    static std::vector<SpriteItem> sprites;
    sprites.clear();
    // Sprites draw under every widget: a cover hides them too.
    if (!covered) {
        for (std::size_t i = 0; i < scene.rootCount(); ++i) CollectSprites(scene.root(i), kCanvas, sprites);
        std::stable_sort(sprites.begin(), sprites.end(), [](const SpriteItem& a, const SpriteItem& b) {
            return a.sprite->sortingOrder < b.sprite->sortingOrder;
        });
        for (auto& s : sprites) s.sprite->Draw(renderer, s.frame);
        sprites.clear();
    }
    counter = 0;
    for (std::size_t i = 0; i < scene.rootCount(); ++i) DrawTree(scene.root(i), kCanvas, 1.0f, renderer, counter, cover);
}

GameObject* UiSystem::Raycast(const Scene& scene, Vec2 point) {
    const Rect all = kCanvas.ToRect();
    for (std::size_t i = scene.rootCount(); i-- > 0;) {
        if (GameObject* hit = HitTree(scene.root(i), kCanvas, all, point)) return hit;
    }
    return nullptr;
}

Rect UiSystem::VisibleRect(const GameObject& object) {
    Rect visible = object.WorldRect();
    for (const GameObject* o = object.parent(); o != nullptr; o = o->parent()) {
        if (HasMask(*o)) visible = Intersect(visible, o->WorldRect());
    }
    return Intersect(visible, kCanvas.ToRect());
}

}  // namespace engine
