#pragma once
// Tweens: values driven over time by the frame clock (scaled game time unless
// SetUnscaled), eased, optionally delayed, looped and chained in sequences.
//
//     using namespace engine;
//     tween::Scale(label, 1.0f, 0.3f).SetEase(Ease::InOutCirc);
//     Sequence& s = tween::NewSequence(label);
//     s.Append(tween::MoveBy(label, {0, -70}, 0.77f));
//     s.Append(tween::Fade(label, 0.0f, 0.2f));
//     s.AppendCallback([&label] { label.Destroy(); });
//
// Timing: a tween created during a frame first advances in that frame's tween
// phase (tweens created by tween callbacks wait for the next frame). Start
// values are read when the tween starts (after its delay), not at creation.
// A tween whose target object was destroyed is killed without touching
// anything; KillTarget(object) kills a target's tweens explicitly.
//
// Returned references stay valid until the tween ends; keep a TweenHandle
// (tween.handle()) to refer to it later. Tweens put into a sequence belong to
// it and are driven, killed and completed only through it.
//
// Sections: Tween (base) · TweenHandle · Sequence · Tweens (manager) ·
// tween:: convenience functions.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/Easing.h"
#include "engine/core/Math.h"
#include "engine/scene/Handle.h"

namespace engine {

class GameObject;
class Scene;
class Tweens;
class Sequence;
class Fadable;
class Tintable;
class Fillable;

enum class LoopType { Restart, Yoyo };

struct TweenHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const TweenHandle&) const = default;
};

class Tween {
public:
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    Tween& SetEase(Ease ease) { ease_ = ease; return *this; }
    Tween& SetDelay(float seconds) { delay_ = seconds < 0 ? 0 : seconds; return *this; }
    // count < 0 loops forever (not inside a sequence, where it counts once).
    Tween& SetLoops(int count, LoopType type = LoopType::Restart) { loops_ = count == 0 ? 1 : count; loopType_ = type; return *this; }
    Tween& SetTarget(GameObject& target);
    Tween& SetUnscaled(bool unscaled = true) { unscaled_ = unscaled; return *this; }
    Tween& OnComplete(std::function<void()> callback) { onComplete_ = std::move(callback); return *this; }

    TweenHandle handle() const { return {id_}; }
    GameObject* target() const { return target_.get(); }
    bool hasTarget() const { return !target_.empty(); }
    Ease ease() const { return ease_; }
    float duration() const { return duration_; }  // one loop, without delay
    // Delay plus all loops; negative when looping forever.
    float FullDuration() const;
    bool complete() const { return complete_; }
    bool killed() const { return killed_; }

protected:
    explicit Tween(float duration) : duration_(duration < 0 ? 0 : duration) {}
    // Reads start values; called once, when the tween starts.
    virtual void Startup() {}
    // Puts the tween at `local` seconds into a loop (0..duration), going
    // forwards or, in a yoyo loop's way back, backwards.
    virtual void Apply(float local, int loop) = 0;

private:
    friend class Tweens;
    friend class Sequence;

    // Puts the whole tween at `time` seconds since it began (delay included).
    // Returns false once the tween is finished or killed.
    bool Goto(float time);
    bool TargetLost() const { return !target_.empty() && !target_; }
    void Complete();  // jump to the end, fire OnComplete
    void Rewind();    // for a restarting parent sequence

    std::uint64_t id_ = 0;
    float duration_;
    float delay_ = 0;
    float elapsed_ = 0;
    int loops_ = 1;
    int lastLoop_ = 0;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = Ease::OutQuad;  // the usual default of tween libraries
    Handle<GameObject> target_;
    std::function<void()> onComplete_;
    bool unscaled_ = false;
    bool started_ = false;
    bool complete_ = false;
    bool killed_ = false;
    bool inSequence_ = false;
};

// A timeline of tweens, pauses and callbacks.
class Sequence final : public Tween {
public:
    // After everything so far.
    Sequence& Append(Tween& tween);
    // At the same start as the last Append/Join/Insert.
    Sequence& Join(Tween& tween);
    // At `time` seconds from the sequence's start.
    Sequence& Insert(float time, Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float time, std::function<void()> callback);

private:
    friend class Tweens;
    explicit Sequence(Tweens& owner) : Tween(0.0f), owner_(owner) { SetEase(Ease::Linear); }
    void Apply(float local, int loop) override;
    void Place(float start, Tween& tween);

    struct Item {
        float start = 0;
        std::unique_ptr<Tween> tween;  // or a callback
        std::function<void()> callback;
        bool fired = false;
    };
    Tweens& owner_;
    std::vector<Item> items_;
    float lastStart_ = 0;
    int appliedLoop_ = 0;
};

// Runs every tween of a scene; Scene::RunAnimation drives it.
class Tweens {
public:
    Tweens() = default;
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    // Drives any value through accessors.
    Tween& To(std::function<float()> get, std::function<void(float)> set, float to, float duration);
    Tween& To(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to, float duration);
    Tween& To(std::function<Color()> get, std::function<void(Color)> set, Color to, float duration);
    // Adds `delta` to the value read at start.
    Tween& By(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 delta, float duration);
    // Shakes a value around its start and returns to it; vibrato = number of
    // swings, elasticity 0..1 = how far each swing goes back past the start.
    Tween& Punch(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 punch, float duration,
                 int vibrato = 10, float elasticity = 1.0f);
    // Waits, then completes: a timer with callbacks.
    Tween& Delay(float duration);
    Sequence& NewSequence();

    bool IsActive(TweenHandle handle) const;
    // With complete, the tween jumps to its end first (values, OnComplete).
    void Kill(TweenHandle handle, bool complete = false);
    // Kills the tweens whose target is `target`; returns how many.
    int KillTarget(const GameObject& target, bool complete = false);
    void KillAll();
    // Kills every tween without a target or whose target is gone (scene reload).
    void KillAllButLiveTargets();
    std::size_t ActiveCount() const;

    void Update(float delta, float unscaledDelta);

private:
    friend class Sequence;
    Tween& Add(std::unique_ptr<Tween> tween);
    std::unique_ptr<Tween> Adopt(Tween& tween);  // hands a free tween to a sequence
    Tween* FindTop(TweenHandle handle) const;
    void Compact();

    std::vector<std::unique_ptr<Tween>> active_;
    std::uint64_t nextId_ = 1;
    int busy_ = 0;
    bool dirty_ = false;
};

// Convenience functions on scene objects: the tween targets the object (so it
// dies with it) and runs on the object's scene.
namespace tween {

Tween& Move(GameObject& object, Vec2 to, float duration);  // anchoredPosition
Tween& MoveX(GameObject& object, float to, float duration);
Tween& MoveY(GameObject& object, float to, float duration);
Tween& MoveBy(GameObject& object, Vec2 delta, float duration);  // from where it is at start
Tween& Scale(GameObject& object, Vec2 to, float duration);
Tween& Scale(GameObject& object, float to, float duration);
Tween& PunchScale(GameObject& object, Vec2 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
// Alpha of the object's group (a subtree-fading Fadable), else of its first
// Fadable (a graphic's alpha).
Tween& Fade(GameObject& object, float to, float duration);
// Colour of the object's first Tintable; Alpha drives only its alpha.
Tween& Color(GameObject& object, engine::Color to, float duration);
Tween& Alpha(GameObject& object, float to, float duration);
// Fill amount of the object's first Fillable.
Tween& Fill(GameObject& object, float to, float duration);
Tween& Float(GameObject& target, std::function<float()> get, std::function<void(float)> set, float to, float duration);
// A sequence targeting `target` on its scene.
Sequence& NewSequence(GameObject& target);
int Kill(GameObject& target, bool complete = false);

}  // namespace tween

}  // namespace engine
