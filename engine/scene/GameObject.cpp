/*
 * Keeps the scene tree consistent: ownership, sibling order, cached active state and lookups by
 * name. An object is owned by its parent's child list, or by the scene's roots, and Siblings picks
 * the right one. activeInHierarchy_ is a cache that RefreshActive pushes down the tree after a
 * flag or parent changes, waking or silencing components on the way. Hooks can run inside
 * SetActive, SetParent and Attach, so callers must expect the tree to have changed when these
 * return.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name, GameObject* parent)
    : scene_(&scene), name_(std::move(name)), parent_(parent),
      activeInHierarchy_(parent ? parent->activeInHierarchy_ : true),
      // Made by a destroy hook under a dying parent: it goes with it, quietly.
      dying_(parent && parent->dying_) {}

GameObject::~GameObject() = default;

// Sizes the string first, then fills it from the end while climbing to the root. For "A/BC" the
// length is 2 + 3 - 1 = 4; "BC" lands at 2, "A" at 0, and the slash between them is left from the
// initial fill.
std::string GameObject::Path() const {
    std::size_t length = 0;
    for (const GameObject* o = this; o; o = o->parent_) length += o->name_.size() + 1;
    std::string out(length - 1, '/');
    std::size_t end = out.size();
    for (const GameObject* o = this; o; o = o->parent_) {
        end -= o->name_.size();
        out.replace(end, o->name_.size(), o->name_);
        if (end > 0) --end;
    }
    return out;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Under an inactive parent this changes nothing yet; the flag takes effect when the parent
    // becomes active.
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    // An unchanged result ends the walk, so a child switched off by its own flag keeps its whole
    // subtree untouched when the parent toggles.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Parents before children, as the scene reads top-down. Hooks may change
    // the tree under us, so walk by index and re-read the state each step.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        // Routines stop before OnDisable is delivered. This happens for disabled components too,
        // whose live state does not change.
        if (!activeInHierarchy_) scene_->routines().StopAll(&c);
        c.RefreshLive();
    }
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive(activeInHierarchy_);
}

void GameObject::Destroy() { scene_->Destroy(*this); }

GameObject& GameObject::AddChild(std::string name) {
    children_.push_back(std::unique_ptr<GameObject>(new GameObject(*scene_, std::move(name), this)));
    return *children_.back();
}

std::vector<std::unique_ptr<GameObject>>& GameObject::Siblings() const {
    return parent_ ? parent_->children_ : scene_->roots();
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

void GameObject::SetParent(GameObject* newParent) {
    if (newParent == parent_) {
        SetAsLastSibling();
        return;
    }
    // IsChildOf counts the object itself, so this refuses both moving under itself and moving
    // under a descendant, either of which would make a cycle.
    if (newParent && (newParent->IsChildOf(*this) || newParent->scene_ != scene_)) {
        Log::Warn("cannot move ", Path(), " under ", newParent->Path());
        return;
    }
    auto& from = Siblings();
    auto it = std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
    // Ownership is taken out before the erase, which would otherwise delete this object.
    std::unique_ptr<GameObject> self = std::move(*it);
    from.erase(it);
    // Siblings() follows parent_, so the old list had to be fetched before this line and the new
    // one after it.
    parent_ = newParent;
    Siblings().push_back(std::move(self));
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

std::size_t GameObject::siblingIndex() const {
    const auto& sib = Siblings();
    for (std::size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return i;
    return 0;
}

void GameObject::SetSiblingIndex(std::size_t index) {
    auto& sib = Siblings();
    const std::size_t from = siblingIndex();
    const std::size_t to = std::min(index, sib.size() - 1);
    // Rotating shifts only the objects between the two positions. Moving A from 0 to 2 in A B C D
    // gives B C A D; moving D from 3 to 1 gives A D B C.
    if (from < to)
        std::rotate(sib.begin() + static_cast<std::ptrdiff_t>(from), sib.begin() + static_cast<std::ptrdiff_t>(from) + 1,
                    sib.begin() + static_cast<std::ptrdiff_t>(to) + 1);
    else if (to < from)
        std::rotate(sib.begin() + static_cast<std::ptrdiff_t>(to), sib.begin() + static_cast<std::ptrdiff_t>(from),
                    sib.begin() + static_cast<std::ptrdiff_t>(from) + 1);
}

void GameObject::SetAsLastSibling() { SetSiblingIndex(Siblings().size() - 1); }
void GameObject::SetAsFirstSibling() { SetSiblingIndex(0); }

GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* at = this;
    while (at) {
        const std::size_t slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& ch : at->children_) {
            if (ch->name_ == segment) {
                next = ch.get();
                break;
            }
        }
        // The first match at each level is final. If two children are named "A" and just the
        // second has a "B", "A/B" finds nothing.
        if (!next || slash == std::string_view::npos) return const_cast<GameObject*>(next);
        at = next;
        path.remove_prefix(slash + 1);
    }
    return nullptr;
}

GameObject* GameObject::FindInChildren(std::string_view name, bool includeInactive) const {
    for (const auto& ch : children_) {
        // Skipping an inactive child skips everything below it as well.
        if (!includeInactive && !ch->activeInHierarchy_) continue;
        if (ch->name_ == name) return ch.get();
        if (GameObject* found = ch->FindInChildren(name, includeInactive)) return found;
    }
    return nullptr;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = this;
    // A component added to a dying object inherits the flag, so RefreshLive gives it neither Awake
    // nor OnEnable.
    c.dying_ = dying_;
    components_.push_back(std::move(component));
    // The owner is set and the component listed by now, so Awake can already find it through
    // GetComponent. Awake and OnEnable may run before AddComponent returns.
    c.RefreshLive();
}

Vec2 GameObject::ParentSize() const { return parent_ ? parent_->Size() : Scene::kCanvasSize; }

CanvasFrame GameObject::WorldFrame() const {
    if (!parent_) {
        CanvasFrame canvas;
        canvas.size = Scene::kCanvasSize;
        return canvas.Child(rect_);
    }
    // Recurses up to the root, then applies each rect on the way back down, so every call costs
    // the object's depth.
    return parent_->WorldFrame().Child(rect_);
}

}  // namespace engine
