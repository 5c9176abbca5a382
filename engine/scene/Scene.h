#pragma once
// The one scene of the app: root objects, lookup by name or path, deferred
// destruction, objects that survive a reload, and the reload itself. It also
// owns the per-scene machinery that components use: routines, tweens and the
// list of running animators. The FrameLoop drives it once per frame.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"

namespace engine {

class Tweens;
class Animator;

class Scene {
public:
    static constexpr Vec2 kCanvasSize{1920.0f, 1080.0f};

    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // --- Objects -----------------------------------------------------------
    // A new object, last child of `parent` (a new root when null).
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    std::size_t rootCount() const { return roots_.size(); }
    GameObject& root(std::size_t index) const { return *roots_[index]; }

    // A name ("ad") or a slash path ("PopConvert/ad"): the first object in
    // hierarchy order (depth-first, roots in order) whose own name and
    // ancestors' names end with the given segments. A leading '/' anchors
    // the path at a root. With activeOnly, inactive subtrees are skipped.
    // Objects pending destroy are never found.
    GameObject* Find(std::string_view path, bool activeOnly = true) const;

    // First component of type T in hierarchy order.
    template <typename T>
    T* FindComponent(bool includeInactive = false) const {
        for (const auto& r : roots_)
            if (!r->pendingDestroy())
                if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }

    // Deferred to the end of the frame: the object disappears with its
    // subtree after the render. Safe to call twice.
    void Destroy(GameObject& object);
    void Destroy(Component& component);

    // Keeps `object` (moved to the roots if needed) through Reload().
    void DontDestroyOnLoad(GameObject& object);

    // --- Reload --------------------------------------------------------------
    using Builder = std::function<void(Scene&)>;
    void SetBuilder(Builder builder) { builder_ = std::move(builder); }
    // Destroys every object not marked to survive and runs the builder again.
    // Inside a frame it happens at the end of that frame (after the deferred
    // destroys); outside a frame (start-up, tests) at once.
    void Reload();
    bool reloadPending() const { return reloadPending_; }

    // --- Machinery -------------------------------------------------------
    RoutineScheduler& routines() { return routines_; }
    Tweens& tweens() { return *tweens_; }

    // Frame phases, in the order FrameLoop::Tick runs them.
    void RunUpdates();
    void RunRoutines() { routines_.RunFrame(); }
    void RunAnimation();  // tweens, then animators
    void RunLateUpdates();
    void RunEndOfFrameRoutines() { routines_.RunEndOfFrame(); }
    void RunDeferredDestroys();  // also a pending reload
    bool inFrame() const { return inFrame_; }

    // The app went to the background (true) or came back (false): tells
    // every live component once. The host calls it on a change only.
    void SendApplicationPause(bool isPaused);
    void SetInFrame(bool inFrame) { inFrame_ = inFrame; }

private:
    friend class GameObject;
    friend class Component;
    friend class Animator;

    // Lifecycle plumbing used by GameObject / Component.
    void ComponentWentLive(Component& c);
    void ComponentWentDead(Component& c);
    void QueueStart(Component& c);
    void ForgetComponent(Component& c);
    void Teardown(GameObject& object);  // hooks of the whole subtree, then detach & free
    void TeardownComponent(Component& c);
    void RunLiveHooksBeforeDestroy(GameObject& object);
    void CallDestroyHooks(GameObject& object);
    void DrainDestroyQueues();  // components first, then objects, until nothing is left
    void DoReload();
    void RegisterAnimator(Animator& a);
    void UnregisterAnimator(Animator& a);
    std::vector<std::unique_ptr<GameObject>>& roots() { return roots_; }

    template <typename Fn>
    void CollectLive(std::vector<Component*>& out, Fn&& filter) const;
    // Update or LateUpdate on every started, live component; a throw is logged.
    void RunStartedHook(void (Component::*hook)(), const char* name);

    std::vector<std::unique_ptr<GameObject>> roots_;
    RoutineScheduler routines_;
    std::unique_ptr<Tweens> tweens_;
    std::vector<Animator*> animators_;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> phaseList_;  // reused each phase: no per-frame allocation
    std::vector<Handle<GameObject>> destroyQueue_;
    std::vector<Handle<Component>> componentDestroyQueue_;
    Builder builder_;
    bool reloadPending_ = false;
    bool reloading_ = false;
    bool inFrame_ = false;
    bool tearingDown_ = false;
};

}  // namespace engine
