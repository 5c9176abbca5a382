#include "engine/scene/Scene.h"

#include <algorithm>
#include <exception>

#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Does `o`, with its ancestors, end with the segments of `path`?
bool MatchesPath(const GameObject& o, std::string_view path, bool anchored) {
    const GameObject* at = &o;
    for (;;) {
        const std::size_t slash = path.rfind('/');
        const std::string_view segment = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (!at || at->name() != segment) return false;
        if (slash == std::string_view::npos) break;
        path = path.substr(0, slash);
        at = at->parent();
    }
    return !anchored || at->parent() == nullptr;
}

const GameObject* FindBelow(const GameObject& o, std::string_view path, bool anchored, bool activeOnly) {
    if (o.pendingDestroy() || (activeOnly && !o.activeInHierarchy())) return nullptr;
    if (MatchesPath(o, path, anchored)) return &o;
    for (std::size_t i = 0; i < o.childCount(); ++i)
        if (const GameObject* found = FindBelow(o.child(i), path, anchored, activeOnly)) return found;
    return nullptr;
}

void LogHookFailure(const char* hook, const Component& c) {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(hook, " of a component on ", c.gameObject().Path(), " failed: ", e.what());
    } catch (...) {
        Log::Error(hook, " of a component on ", c.gameObject().Path(), " failed");
    }
}

}  // namespace

Scene::Scene() : tweens_(std::make_unique<Tweens>()) {}

Scene::~Scene() {
    tearingDown_ = true;
    // Every destroy hook sees the whole scene still standing; only then free.
    for (std::size_t i = 0; i < roots_.size(); ++i) RunLiveHooksBeforeDestroy(*roots_[i]);
    for (std::size_t i = 0; i < roots_.size(); ++i) CallDestroyHooks(*roots_[i]);
    routines_.StopEverything();
    tweens_->KillAll();
    pendingStart_.clear();
    animators_.clear();
    while (!roots_.empty()) roots_.pop_back();
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
    if (parent) return parent->AddChild(std::move(name));
    roots_.push_back(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name), nullptr)));
    return *roots_.back();
}

GameObject* Scene::Find(std::string_view path, bool activeOnly) const {
    bool anchored = false;
    if (!path.empty() && path.front() == '/') {
        anchored = true;
        path.remove_prefix(1);
    }
    if (path.empty()) return nullptr;
    for (const auto& r : roots_)
        if (const GameObject* found = FindBelow(*r, path, anchored, activeOnly)) return const_cast<GameObject*>(found);
    return nullptr;
}

void Scene::Destroy(GameObject& object) {
    if (tearingDown_ || object.pendingDestroy_ || object.dying_) return;
    object.pendingDestroy_ = true;
    destroyQueue_.emplace_back(&object);
}

void Scene::Destroy(Component& component) {
    if (tearingDown_ || component.pendingDestroy_ || component.dying_) return;
    component.pendingDestroy_ = true;
    componentDestroyQueue_.emplace_back(&component);
}

void Scene::DontDestroyOnLoad(GameObject& object) {
    if (object.parent()) object.SetParent(nullptr);
    object.surviveReload_ = true;
}

void Scene::Reload() {
    // Asked for by the builder or a destroy hook of a reload: once more, later.
    if (inFrame_ || reloading_) {
        reloadPending_ = true;
        return;
    }
    DoReload();
}

// --- Lifecycle plumbing ------------------------------------------------------

void Scene::ComponentWentLive(Component& c) {
    if (!c.started_) QueueStart(c);
}

void Scene::ComponentWentDead(Component&) {}

void Scene::QueueStart(Component& c) {
    if (c.pendingStart_) return;
    c.pendingStart_ = true;
    pendingStart_.push_back(&c);
}

void Scene::ForgetComponent(Component& c) {
    if (c.pendingStart_) {
        std::replace(pendingStart_.begin(), pendingStart_.end(), &c, static_cast<Component*>(nullptr));
        c.pendingStart_ = false;
    }
    routines_.StopAll(&c);
}

void Scene::RunLiveHooksBeforeDestroy(GameObject& object) {
    object.dying_ = true;
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        c.dying_ = true;
        routines_.StopAll(&c);
        c.RefreshLive();  // dying: only OnDisable can come out of this
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) RunLiveHooksBeforeDestroy(*object.children_[i]);
}

void Scene::CallDestroyHooks(GameObject& object) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        ForgetComponent(c);
        if (c.awoken_) {
            c.awoken_ = false;
            c.OnDestroy();
        }
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) CallDestroyHooks(*object.children_[i]);
}

void Scene::Teardown(GameObject& object) {
    RunLiveHooksBeforeDestroy(object);
    CallDestroyHooks(object);
    // Hooks may have moved it; free it from wherever it is now.
    auto& siblings = object.Siblings();
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == &object; });
    if (it == siblings.end()) return;
    std::unique_ptr<GameObject> doomed = std::move(*it);
    siblings.erase(it);
    doomed.reset();
}

void Scene::TeardownComponent(Component& c) {
    c.dying_ = true;
    routines_.StopAll(&c);
    c.RefreshLive();
    ForgetComponent(c);
    if (c.awoken_) {
        c.awoken_ = false;
        c.OnDestroy();
    }
    auto& list = c.owner_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it == list.end()) return;
    std::unique_ptr<Component> doomed = std::move(*it);
    list.erase(it);
    doomed.reset();
}

void Scene::RegisterAnimator(Animator& a) { animators_.push_back(&a); }

void Scene::UnregisterAnimator(Animator& a) {
    // Nulled, not erased: the animation phase may be walking the list.
    std::replace(animators_.begin(), animators_.end(), &a, static_cast<Animator*>(nullptr));
}

// --- Frame phases ----------------------------------------------------------

template <typename Fn>
void Scene::CollectLive(std::vector<Component*>& out, Fn&& filter) const {
    // An explicit stack would allocate; the tree is shallow, recursion is fine.
    struct Walk {
        static void Visit(const GameObject& o, std::vector<Component*>& list, Fn& f) {
            if (!o.activeInHierarchy_ || o.pendingDestroy_) return;
            for (const auto& c : o.components_)
                if (c->live_ && !c->pendingDestroy_ && f(*c)) list.push_back(c.get());
            for (const auto& ch : o.children_) Visit(*ch, list, f);
        }
    };
    out.clear();
    for (const auto& r : roots_) Walk::Visit(*r, out, filter);
}

void Scene::RunUpdates() {
    // Pending starts first, so every Start of the frame precedes every Update.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (!c) continue;
        pendingStart_[i] = nullptr;
        c->pendingStart_ = false;
        if (c->live_ && !c->started_) {
            c->started_ = true;
            try {
                c->Start();
            } catch (...) {
                LogHookFailure("Start", *c);
            }
        }
    }
    pendingStart_.clear();

    RunStartedHook(&Component::Update, "Update");
}

void Scene::RunAnimation() {
    tweens_->Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
    const std::size_t count = animators_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Animator* a = animators_[i];
        if (a) a->Advance(a->unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
    }
    std::erase(animators_, nullptr);
}

void Scene::RunLateUpdates() { RunStartedHook(&Component::LateUpdate, "LateUpdate"); }

void Scene::RunStartedHook(void (Component::*hook)(), const char* name) {
    // A snapshot: objects created during the phase wait for the next frame,
    // and reordering siblings cannot make anyone run twice. Nothing is freed
    // before the end of the frame, so the pointers stay good.
    CollectLive(phaseList_, [](const Component& c) { return c.started_; });
    for (std::size_t i = 0; i < phaseList_.size(); ++i) {
        Component* c = phaseList_[i];
        if (!c->live_ || c->pendingDestroy_) continue;
        try {
            (c->*hook)();
        } catch (...) {
            LogHookFailure(name, *c);
        }
    }
}

void Scene::SendApplicationPause(bool isPaused) {
    // A list of its own: this may arrive while a frame phase walks phaseList_.
    std::vector<Component*> live;
    CollectLive(live, [](const Component&) { return true; });
    for (Component* c : live) {
        if (!c->live_ || c->pendingDestroy_) continue;
        try {
            c->OnApplicationPause(isPaused);
        } catch (...) {
            LogHookFailure("OnApplicationPause", *c);
        }
    }
}

void Scene::RunDeferredDestroys() {
    DrainDestroyQueues();
    if (reloadPending_) DoReload();
}

void Scene::DrainDestroyQueues() {
    // Destroy hooks may destroy more; keep going until both queues are dry.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        for (std::size_t i = 0; i < componentDestroyQueue_.size(); ++i)
            if (Component* c = componentDestroyQueue_[i].get()) TeardownComponent(*c);
        componentDestroyQueue_.clear();
        for (std::size_t i = 0; i < destroyQueue_.size(); ++i)
            if (GameObject* o = destroyQueue_[i].get()) Teardown(*o);
        destroyQueue_.clear();
    }
}

void Scene::DoReload() {
    reloadPending_ = false;
    reloading_ = true;
    std::vector<GameObject*> doomed;
    for (const auto& r : roots_)
        if (!r->surviveReload_) doomed.push_back(r.get());
    for (GameObject* o : doomed) RunLiveHooksBeforeDestroy(*o);
    for (GameObject* o : doomed) CallDestroyHooks(*o);
    std::erase_if(roots_, [](const std::unique_ptr<GameObject>& r) { return r->dying_; });
    // Tweens of the old scene may hold accessors into what just went away;
    // only those aimed at a survivor keep running.
    tweens_->KillAllButLiveTargets();
    // Anything the destroy hooks queued.
    DrainDestroyQueues();
    if (builder_) builder_(*this);
    reloading_ = false;
}

}  // namespace engine
