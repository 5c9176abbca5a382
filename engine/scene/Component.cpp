/*
 * Turns a component's flags and its object's active state into lifecycle hooks. SetEnabled here
 * and the owner's attach and activation code all go through RefreshLive, which compares the wanted
 * state with live_ and delivers the difference. Routines and destruction are passed on to the
 * scene, so those calls need an owner.
 */
#include "engine/scene/Component.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

Component::~Component() = default;

Scene& Component::scene() const { return owner_->scene(); }

bool Component::isActiveAndEnabled() const { return live_; }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    RefreshLive();
}

void Component::RefreshLive() {
    if (!owner_) return;
    // awoken_ is set before the call, so a hook that leads back here cannot run Awake twice.
    if (!awoken_ && owner_->activeInHierarchy() && !dying_) {
        awoken_ = true;
        Awake();
    }
    // Awake may have changed anything; read the state afresh.
    const bool shouldBeLive = enabled_ && owner_->activeInHierarchy() && awoken_ && !dying_;
    if (shouldBeLive && !live_) {
        // live_ changes before the hook: if OnEnable disables the component, the nested call sees
        // it as live and delivers OnDisable.
        live_ = true;
        scene().ComponentWentLive(*this);
        OnEnable();
    } else if (!shouldBeLive && live_) {
        live_ = false;
        scene().ComponentWentDead(*this);
        OnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!owner_ || !owner_->activeInHierarchy()) {
        Log::Warn("routine not started: ", owner_ ? owner_->Path() : std::string("(detached)"), " is inactive");
        return {};
    }
    // From the hooks of its own destruction it would outlive its component.
    if (dying_ || owner_->dying_) {
        Log::Warn("routine not started: ", owner_->Path(), " is being destroyed");
        return {};
    }
    return scene().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { scene().routines().Stop(handle); }

void Component::StopAllRoutines() { scene().routines().StopAll(this); }

void Component::Destroy() { scene().Destroy(*this); }

}  // namespace engine
