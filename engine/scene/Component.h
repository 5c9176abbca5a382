#pragma once
// A behaviour attached to a GameObject. Override the hooks you need:
//
//   Awake      once, when the object is first active in the hierarchy (at
//              AddComponent if it already is). Runs even if the component is
//              disabled.
//   OnEnable   each time it becomes enabled and its object active.
//   Start      once, in the updates phase of the first frame in which it is
//              enabled and active, before its first Update.
//   Update     every frame (updates phase) while enabled and active.
//   LateUpdate every frame (late-update phase) while enabled and active.
//   OnDisable  each time it stops being enabled-and-active, and before destroy.
//   OnDestroy  once, when destroyed (only if Awake ran).
//   OnApplicationPause(paused)
//              when the app goes to the background or its window is
//              minimised (true), and when it comes back (false); to every
//              live component, started or not.
//
// Hooks run on the main loop. Objects may be created, shown, hidden and
// destroyed from any hook; destruction always waits for the end of the frame.

#include <cstdint>

#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"

namespace engine {

class DrawStamp;
class GameObject;
class Scene;

class Component : public Tracked {
public:
    Component() = default;
    virtual ~Component();

    GameObject& gameObject() const { return *owner_; }
    Scene& scene() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy: the hooks are live.
    bool isActiveAndEnabled() const;

    // Runs `routine` until its first co_await, then from the frame loop.
    // Refused (logged, returns an empty handle) when the object is inactive.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Deferred to the end of the frame.
    void Destroy();

    // Adds every field that changes how this component's object is drawn or
    // laid out; a frame whose scene stamps the same as the last drawn one
    // draws nothing (see DrawStamp.h). Components that only run code add
    // nothing: what they change is stamped by the widgets they change.
    virtual void StampDrawState(DrawStamp& /*stamp*/) const {}
    // The same for what decides the layout (a group's spacing, a label's
    // text and size): while none of it changes, no layout pass runs.
    virtual void StampLayoutState(DrawStamp& /*stamp*/) const {}

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*isPaused*/) {}

private:
    friend class GameObject;
    friend class Scene;
    void RefreshLive();  // delivers Awake / OnEnable / OnDisable as the state requires

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable delivered, OnDisable not yet
    bool pendingStart_ = false;
    bool pendingDestroy_ = false;
    bool dying_ = false;  // hooks of its destruction are running
};

}  // namespace engine
