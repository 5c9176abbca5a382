#pragma once
// A node of the scene tree: a name, an active flag, an owned list of children
// (drawn in this order: later siblings on top), owned components and a
// RectTransform. Objects are created through Scene::CreateObject or
// GameObject::AddChild and live until destroyed (deferred to end of frame).
//
// Accessors are lowerCamel (name(), parent(), activeSelf()), operations
// PascalCase (SetActive, AddComponent).

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/RectTransform.h"

namespace engine {

class Scene;

class GameObject : public Tracked {
public:
    ~GameObject();

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // "Root/Panel/Button": names from the root down, for logs and scripts.
    std::string Path() const;

    Scene& scene() const { return *scene_; }
    Handle<GameObject> handle() { return Handle<GameObject>(this); }

    // --- Active state -----------------------------------------------------
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Raises OnDisable/OnEnable (and a first Awake) on every component whose
    // live state changes, and deactivation stops their routines.
    void SetActive(bool active);
    // Destroy() was called; the object is gone at the end of the frame.
    bool pendingDestroy() const { return pendingDestroy_; }
    void Destroy();

    // --- Hierarchy --------------------------------------------------------
    GameObject* parent() const { return parent_; }
    std::size_t childCount() const { return children_.size(); }
    GameObject& child(std::size_t index) const { return *children_[index]; }
    // A new child, last among its siblings (drawn on top).
    GameObject& AddChild(std::string name);
    // Moves this object (with its subtree) to the end of `newParent`'s
    // children, or to the scene's roots when null. Keeps its RectTransform.
    void SetParent(GameObject* newParent);
    bool IsChildOf(const GameObject& ancestor) const;  // true for itself too

    std::size_t siblingIndex() const;
    void SetSiblingIndex(std::size_t index);  // clamped to the last position
    void SetAsLastSibling();
    void SetAsFirstSibling();

    // Direct child by name, or a chain of names "PopConvert/ad" below this
    // object; inactive objects included. First match in child order.
    GameObject* Find(std::string_view path) const;
    // First object named `name` anywhere below (depth-first, hierarchy order).
    GameObject* FindInChildren(std::string_view name, bool includeInactive = true) const;

    // --- Components -------------------------------------------------------
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    // First component of type T (or implementing interface T), else null.
    // Components pending destroy are still returned until the frame ends.
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // This object first, then its subtree depth-first in hierarchy order.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& ch : children_)
            if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // The same into a list the caller keeps (emptied first), for walks done
    // every frame: once the list has grown they allocate nothing.
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        CollectInChildren(out, includeInactive);
    }
    // This object first, then up the parents.
    template <typename T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    std::size_t componentCount() const { return components_.size(); }
    Component& component(std::size_t index) const { return *components_[index]; }

    // --- Layout -----------------------------------------------------------
    RectTransform& rect() { return rect_; }
    const RectTransform& rect() const { return rect_; }
    // Size of the parent's rect (the canvas for roots), unscaled.
    Vec2 ParentSize() const;
    Vec2 Size() const { return rect_.Size(ParentSize()); }
    void SetSize(Vec2 size) { rect_.SetSize(size, ParentSize()); }
    void SetRect(float x, float y, float w, float h) { rect_.SetRect(x, y, w, h); }
    void Stretch(float left = 0, float top = 0, float right = 0, float bottom = 0) { rect_.Stretch(left, top, right, bottom); }
    // Placement on the canvas, parents' scales included.
    CanvasFrame WorldFrame() const;
    Rect WorldRect() const { return WorldFrame().ToRect(); }

private:
    friend class Scene;
    friend class Component;
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (const auto& ch : children_) ch->CollectInChildren(out, includeInactive);
    }

    GameObject(Scene& scene, std::string name, GameObject* parent);
    void Attach(std::unique_ptr<Component> component);
    void RefreshActive(bool parentActive);
    std::vector<std::unique_ptr<GameObject>>& Siblings() const;

    Scene* scene_;
    std::string name_;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    RectTransform rect_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool pendingDestroy_ = false;
    bool surviveReload_ = false;
    bool dying_ = false;
};

}  // namespace engine
