/*
 * Drives values over time: factories on Tweens build a tween and store it in active_, and Update
 * steps it by the frame's delta through Goto. Goto turns total time into a loop number and a
 * position in that loop, then hands both to the virtual Apply, which writes the value; for a
 * Sequence, Apply calls Goto on its children. Ended tweens are only flagged while busy_ is above
 * zero, and Compact erases them afterwards. The tween:: functions wrap this for scene objects and
 * tie each tween to its target.
 */
#include "engine/anim/Tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <type_traits>

#include "engine/anim/Animatable.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

float LerpValue(float a, float b, float t) { return a + (b - a) * t; }
Vec2 LerpValue(Vec2 a, Vec2 b, float t) { return Vec2::Lerp(a, b, t); }
Color LerpValue(Color a, Color b, float t) { return Color::Lerp(a, b, t); }
float AddValue(float a, float b) { return a + b; }
Vec2 AddValue(Vec2 a, Vec2 b) { return a + b; }
Color AddValue(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }

template <typename T>
class ValueTween final : public Tween {
public:
    ValueTween(std::function<T()> get, std::function<void(T)> set, T end, float duration, bool relative)
        : Tween(duration), get_(std::move(get)), set_(std::move(set)), end_(end), relative_(relative) {}

private:
    // from_ is kept for the tween's whole life, so later loops and a rewound sequence replay from
    // the same start. Without a getter the start is T{}.
    void Startup() override {
        from_ = get_ ? get_() : T{};
        to_ = relative_ ? AddValue(from_, end_) : end_;
    }
    void Apply(float local, int) override {
        const float p = duration() > 0 ? local / duration() : 1.0f;
        if (set_) set_(LerpValue(from_, to_, Evaluate(ease(), p)));
    }

    std::function<T()> get_;
    std::function<void(T)> set_;
    T end_;
    T from_{};
    T to_{};
    bool relative_;
};

// Each half wave of the sine is one swing, and 1 - p shrinks it; the ease is not used. With
// vibrato 2 and punch 10, p = 0.25 gives 10 * 1 * 0.75 = 7.5, and p = 0.75 swings back to 10 * -1
// * 0.25 = -2.5, or -1.25 with elasticity 0.5.
class PunchTween final : public Tween {
public:
    PunchTween(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 punch, float duration, int vibrato,
               float elasticity)
        : Tween(duration), get_(std::move(get)), set_(std::move(set)), punch_(punch),
          swings_(static_cast<float>(std::max(1, vibrato))), elasticity_(std::clamp(elasticity, 0.0f, 1.0f)) {}

private:
    void Startup() override { from_ = get_ ? get_() : Vec2{}; }
    void Apply(float local, int) override {
        const float p = duration() > 0 ? std::clamp(local / duration(), 0.0f, 1.0f) : 1.0f;
        // A decaying swing that starts and ends exactly at the start value.
        float s = std::sin(p * swings_ * std::numbers::pi_v<float>);
        if (s < 0) s *= elasticity_;
        const Vec2 value = p >= 1.0f ? from_ : from_ + punch_ * (s * (1.0f - p));
        if (set_) set_(value);
    }

    std::function<Vec2()> get_;
    std::function<void(Vec2)> set_;
    Vec2 punch_;
    float swings_;
    float elasticity_;
    Vec2 from_{};
};

// Writes nothing; Goto still counts its time and fires OnComplete, which is all a timer needs.
class DelayTween final : public Tween {
public:
    explicit DelayTween(float duration) : Tween(duration) {}

private:
    void Apply(float, int) override {}
};

}  // namespace

// --- Tween ---------------------------------------------------------------------

Tween& Tween::SetTarget(GameObject& target) {
    target_ = Handle<GameObject>(&target);
    return *this;
}

// Three loops of 1 s after a 0.5 s delay give 3.5. The -1 is a marker for "no end", not a length
// to calculate with.
float Tween::FullDuration() const {
    if (loops_ < 0 && !inSequence_) return -1.0f;
    return delay_ + duration_ * static_cast<float>(loops_ < 0 ? 1 : loops_);
}

// The lost-target test comes before Startup and Apply, because their accessors may hold raw
// pointers to the target. A time inside the delay is only recorded. Completed tweens are not
// refused here; Update and Sequence::Apply skip them.
bool Tween::Goto(float time) {
    if (killed_) return false;
    if (TargetLost()) {
        killed_ = true;
        return false;
    }
    elapsed_ = time;
    if (time < delay_) return true;
    if (!started_) {
        started_ = true;
        Startup();
        if (killed_) return false;
    }
    const float t = time - delay_;
    int loop = 0;
    float local = duration_;
    bool done = false;
    // Finishes on its first step past the delay, even when set to loop forever, since t /
    // duration_ has no meaning here.
    if (duration_ <= 0) {
        done = true;
        loop = std::max(loops_, 1) - 1;
    } else if (loops_ < 0 && !inSequence_) {
        loop = static_cast<int>(std::floor(t / duration_));
        local = t - static_cast<float>(loop) * duration_;
    } else {
        const int count = loops_ < 0 ? 1 : loops_;
        if (t >= duration_ * static_cast<float>(count)) {
            done = true;
            loop = count - 1;
        } else {
            // The division can round up to count even though t is below the total, so the index is
            // capped.
            loop = std::min(count - 1, static_cast<int>(std::floor(t / duration_)));
            local = std::clamp(t - static_cast<float>(loop) * duration_, 0.0f, duration_);
        }
    }
    lastLoop_ = loop;
    // Odd Yoyo loops run backwards: with duration 2 and t = 2.5, loop is 1, local is 0.5 and shown
    // is 1.5.
    const float shown = (loopType_ == LoopType::Yoyo && loop % 2 == 1) ? duration_ - local : local;
    Apply(shown, loop);
    if (done && !complete_) {
        // Set before the callback, so a callback that tries to complete this tween again returns
        // early from Complete and does not fire twice.
        complete_ = true;
        if (onComplete_) onComplete_();
    }
    return !done && !killed_;
}

void Tween::Complete() {
    if (complete_ || killed_) return;
    // An endless tween has no last loop, so it stops at the end of the loop it is in; a Yoyo loop
    // on its way back ends at 0.
    if (loops_ < 0 && !inSequence_) {
        if (TargetLost()) return;
        if (!started_) {
            started_ = true;
            Startup();
        }
        Apply(loopType_ == LoopType::Yoyo && lastLoop_ % 2 == 1 ? 0.0f : duration_, lastLoop_);
        complete_ = true;
        if (onComplete_) onComplete_();
        return;
    }
    Goto(FullDuration());
}

void Tween::Rewind() {
    complete_ = false;
    elapsed_ = 0;
    lastLoop_ = 0;
}

// --- Sequence ------------------------------------------------------------------

void Sequence::Place(float start, Tween& tween) {
    std::unique_ptr<Tween> owned = owner_.Adopt(tween);
    if (!owned) return;
    // Must precede FullDuration, or an endless tween would report -1. Placed at 2 with a duration
    // of 3, it ends at 5. The length is added to duration_ only here, so a delay or loop count set
    // on the child later does not extend the sequence.
    owned->inSequence_ = true;
    const float end = start + owned->FullDuration();
    Item item;
    item.start = start;
    item.tween = std::move(owned);
    items_.push_back(std::move(item));
    lastStart_ = start;
    duration_ = std::max(duration_, end);
}

Sequence& Sequence::Append(Tween& tween) {
    Place(duration_, tween);
    return *this;
}

// Callbacks and AppendInterval leave lastStart_ alone, so a Join after them still lines up with
// the last placed tween.
Sequence& Sequence::Join(Tween& tween) {
    Place(lastStart_, tween);
    return *this;
}

Sequence& Sequence::Insert(float time, Tween& tween) {
    Place(std::max(0.0f, time), tween);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    duration_ += std::max(0.0f, seconds);
    return *this;
}

// Shifts everything placed so far: for s = 0.5, items at 0 and 1 move to 0.5 and 1.5. lastStart_
// moves too, so that Join keeps its alignment.
Sequence& Sequence::PrependInterval(float seconds) {
    const float s = std::max(0.0f, seconds);
    for (auto& item : items_) item.start += s;
    lastStart_ += s;
    duration_ += s;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) { return InsertCallback(duration_, std::move(callback)); }

Sequence& Sequence::InsertCallback(float time, std::function<void()> callback) {
    Item item;
    item.start = std::max(0.0f, time);
    item.callback = std::move(callback);
    items_.push_back(std::move(item));
    duration_ = std::max(duration_, item.start);
    return *this;
}

void Sequence::Apply(float local, int loop) {
    auto run = [this](float at) {
        // Items run in the order they were added, not by start time. With A at 0..1 and then B at
        // 1..2, a step to 1.5 first takes A to its end and then starts B, so B reads the value A
        // left. killed() is tested on each pass because a callback may kill the sequence.
        for (std::size_t i = 0; i < items_.size() && !killed(); ++i) {
            Item& item = items_[i];
            if (item.tween) {
                if (item.tween->complete() || at < item.start) continue;
                // Capped so that a long frame lands on the child's end, not past it. The child
                // follows the sequence's time, so its own unscaled_ has no effect.
                item.tween->Goto(std::min(at - item.start, item.tween->FullDuration()));
            } else if (!item.fired && at >= item.start) {
                item.fired = true;
                if (item.callback) item.callback();
            }
        }
    };
    if (loop != appliedLoop_) {
        // Restarting: finish the loop we were in, then play again from the top
        // with the start values read the first time.
        if (loop > appliedLoop_) run(duration());
        for (auto& item : items_) {
            item.fired = false;
            if (item.tween) item.tween->Rewind();
        }
        appliedLoop_ = loop;
    }
    run(local);
}

// --- Tweens --------------------------------------------------------------------

Tween& Tweens::Add(std::unique_ptr<Tween> tween) {
    // Ids start at 1, leaving 0 for an empty handle. Tweens are held by pointer, so the returned
    // reference survives growth of active_.
    tween->id_ = nextId_++;
    active_.push_back(std::move(tween));
    return *active_.back();
}

Tween& Tweens::To(std::function<float()> get, std::function<void(float)> set, float to, float duration) {
    return Add(std::make_unique<ValueTween<float>>(std::move(get), std::move(set), to, duration, false));
}

Tween& Tweens::To(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to, float duration) {
    return Add(std::make_unique<ValueTween<Vec2>>(std::move(get), std::move(set), to, duration, false));
}

Tween& Tweens::To(std::function<Color()> get, std::function<void(Color)> set, Color to, float duration) {
    return Add(std::make_unique<ValueTween<Color>>(std::move(get), std::move(set), to, duration, false));
}

Tween& Tweens::By(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 delta, float duration) {
    return Add(std::make_unique<ValueTween<Vec2>>(std::move(get), std::move(set), delta, duration, true));
}

Tween& Tweens::Punch(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 punch, float duration, int vibrato,
                     float elasticity) {
    return Add(std::make_unique<PunchTween>(std::move(get), std::move(set), punch, duration, vibrato, elasticity));
}

Tween& Tweens::Delay(float duration) { return Add(std::make_unique<DelayTween>(duration)); }

Sequence& Tweens::NewSequence() {
    return static_cast<Sequence&>(Add(std::unique_ptr<Tween>(new Sequence(*this))));
}

// Searches only this manager's free tweens: one already in a sequence, or held by another Tweens,
// is not found, and the calling sequence stays as it was. The null slot is why loops over active_
// test for null.
std::unique_ptr<Tween> Tweens::Adopt(Tween& tween) {
    for (auto& slot : active_) {
        if (slot.get() == &tween) {
            dirty_ = true;
            return std::move(slot);  // leaves a null slot, swept by Compact
        }
    }
    Log::Warn("a tween can be put in one sequence only, once");
    return nullptr;
}

Tween* Tweens::FindTop(TweenHandle handle) const {
    if (!handle) return nullptr;
    for (const auto& t : active_)
        if (t && t->id_ == handle.id) return t.get();
    return nullptr;
}

bool Tweens::IsActive(TweenHandle handle) const {
    const Tween* t = FindTop(handle);
    return t && !t->killed_ && !t->complete_;
}

void Tweens::Kill(TweenHandle handle, bool complete) {
    // Complete can run a callback that calls Kill or KillTarget; holding busy_ stops those from
    // erasing t while it is still in use here.
    ++busy_;
    if (Tween* t = FindTop(handle); t && !t->killed_) {
        if (complete) t->Complete();
        t->killed_ = true;
        dirty_ = true;
    }
    --busy_;
    Compact();
}

int Tweens::KillTarget(const GameObject& target, bool complete) {
    int count = 0;
    ++busy_;
    // Index and size are read again on each pass: callbacks may add tweens, which can reallocate
    // active_, and new ones on this target are killed as well.
    for (std::size_t i = 0; i < active_.size(); ++i) {
        Tween* t = active_[i].get();
        if (!t || t->killed_ || t->target_.get() != &target) continue;
        if (complete) t->Complete();
        t->killed_ = true;
        dirty_ = true;
        ++count;
    }
    --busy_;
    Compact();
    return count;
}

void Tweens::KillAll() {
    for (auto& t : active_)
        if (t) t->killed_ = true;
    dirty_ = true;
    Compact();
}

void Tweens::KillAllButLiveTargets() {
    for (auto& t : active_)
        if (t && (t->target_.empty() || !t->target_)) t->killed_ = true;
    dirty_ = true;
    Compact();
}

std::size_t Tweens::ActiveCount() const {
    return static_cast<std::size_t>(
        std::count_if(active_.begin(), active_.end(), [](const auto& t) { return t && !t->killed_ && !t->complete_; }));
}

void Tweens::Update(float delta, float unscaledDelta) {
    ++busy_;
    // Tweens created by callbacks below begin next frame.
    const std::size_t count = active_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Tween* t = active_[i].get();
        if (!t || t->killed_ || t->complete_) continue;
        if (!t->Goto(t->elapsed_ + (t->unscaled_ ? unscaledDelta : delta))) dirty_ = true;
    }
    --busy_;
    Compact();
}

// busy_ is a counter because calls nest: a Kill inside an Update callback takes it from 1 to 2 and
// back to 1, so removal waits for Update to finish.
void Tweens::Compact() {
    if (busy_ > 0 || !dirty_) return;
    std::erase_if(active_, [](const std::unique_ptr<Tween>& t) { return !t || t->killed_ || t->complete_; });
    dirty_ = false;
}

// --- Convenience -----------------------------------------------------------------

namespace tween {
namespace {

// The widget behind an interface, watched so a removed widget is not touched.
template <typename I>
struct Bound {
    I* iface = nullptr;
    Handle<Component> owner;
    I* get() const { return owner ? iface : nullptr; }
};

template <typename I>
I* Lookup(GameObject& object) {
    if constexpr (std::is_same_v<I, Fadable>) return FindFadable(object);
    else return object.GetComponent<I>();
}

template <typename I>
Bound<I> Find(GameObject& object, const char* what, const char* interfaceName) {
    Bound<I> b;
    b.iface = Lookup<I>(object);
    if (b.iface) b.owner = Handle<Component>(dynamic_cast<Component*>(b.iface));
    else Log::Warn(what, ": ", object.Path(), " has no ", interfaceName);
    return b;
}

Tweens& Of(GameObject& o) { return o.scene().tweens(); }

}  // namespace

// The lambdas hold a raw pointer, so they depend on SetTarget: it makes Goto stop before calling
// them once the object is gone. Giving the tween another target would drop that check. The other
// position and scale functions below rely on this too.
Tween& Move(GameObject& object, Vec2 to, float duration) {
    GameObject* o = &object;
    return Of(object)
        .To([o] { return o->rect().anchoredPosition; }, [o](Vec2 v) { o->rect().anchoredPosition = v; }, to, duration)
        .SetTarget(object);
}

Tween& MoveX(GameObject& object, float to, float duration) {
    GameObject* o = &object;
    return Of(object)
        .To([o] { return o->rect().anchoredPosition.x; }, [o](float v) { o->rect().anchoredPosition.x = v; }, to, duration)
        .SetTarget(object);
}

Tween& MoveY(GameObject& object, float to, float duration) {
    GameObject* o = &object;
    return Of(object)
        .To([o] { return o->rect().anchoredPosition.y; }, [o](float v) { o->rect().anchoredPosition.y = v; }, to, duration)
        .SetTarget(object);
}

Tween& MoveBy(GameObject& object, Vec2 delta, float duration) {
    GameObject* o = &object;
    return Of(object)
        .By([o] { return o->rect().anchoredPosition; }, [o](Vec2 v) { o->rect().anchoredPosition = v; }, delta, duration)
        .SetTarget(object);
}

Tween& Scale(GameObject& object, Vec2 to, float duration) {
    GameObject* o = &object;
    return Of(object)
        .To([o] { return o->rect().localScale; }, [o](Vec2 v) { o->rect().localScale = v; }, to, duration)
        .SetTarget(object);
}

Tween& Scale(GameObject& object, float to, float duration) { return Scale(object, Vec2{to, to}, duration); }

Tween& PunchScale(GameObject& object, Vec2 punch, float duration, int vibrato, float elasticity) {
    GameObject* o = &object;
    return Of(object)
        .Punch([o] { return o->rect().localScale; }, [o](Vec2 v) { o->rect().localScale = v; }, punch, duration, vibrato,
               elasticity)
        .SetTarget(object);
}

Tween& Fade(GameObject& object, float to, float duration) {
    auto b = Find<Fadable>(object, "fade", "alpha to fade");
    // A delay of the same length stands in, so a sequence keeps its timing and OnComplete still
    // fires. Color, Alpha and Fill do the same.
    if (!b.iface) return Of(object).Delay(duration).SetTarget(object);
    return Of(object)
        .To([b] { auto* f = b.get(); return f ? f->Alpha() : 0.0f; },
            [b](float a) { if (auto* f = b.get()) f->SetAlpha(a); }, to, duration)
        .SetTarget(object);
}

Tween& Color(GameObject& object, engine::Color to, float duration) {
    auto b = Find<Tintable>(object, "colour tween", "colour");
    if (!b.iface) return Of(object).Delay(duration).SetTarget(object);
    return Of(object)
        .To([b] { auto* t = b.get(); return t ? t->Tint() : engine::Color{}; },
            [b](engine::Color c) { if (auto* t = b.get()) t->SetTint(c); }, to, duration)
        .SetTarget(object);
}

Tween& Alpha(GameObject& object, float to, float duration) {
    auto b = Find<Tintable>(object, "alpha tween", "colour");
    if (!b.iface) return Of(object).Delay(duration).SetTarget(object);
    // The setter reads the current tint on every step, so colour changes made meanwhile are kept.
    // Color writes the whole tint, so with both running the alpha goes to whichever writes last.
    return Of(object)
        .To([b] { auto* t = b.get(); return t ? t->Tint().a : 0.0f; },
            [b](float a) { if (auto* t = b.get()) t->SetTint(t->Tint().WithAlpha(a)); }, to, duration)
        .SetTarget(object);
}

Tween& Fill(GameObject& object, float to, float duration) {
    auto b = Find<Fillable>(object, "fill tween", "fill amount");
    if (!b.iface) return Of(object).Delay(duration).SetTarget(object);
    return Of(object)
        .To([b] { auto* f = b.get(); return f ? f->FillAmount() : 0.0f; },
            [b](float a) { if (auto* f = b.get()) f->SetFillAmount(a); }, to, duration)
        .SetTarget(object);
}

Tween& Float(GameObject& target, std::function<float()> get, std::function<void(float)> set, float to, float duration) {
    return Of(target).To(std::move(get), std::move(set), to, duration).SetTarget(target);
}

// Tweens added to this sequence must come from the same scene, because Place asks that scene's
// Tweens to hand them over.
Sequence& NewSequence(GameObject& target) {
    Sequence& s = Of(target).NewSequence();
    s.SetTarget(target);
    return s;
}

// Reaches only tweens held directly by the scene's Tweens: one on this target inside a sequence
// with another target keeps running.
int Kill(GameObject& target, bool complete) { return Of(target).KillTarget(target, complete); }

}  // namespace tween

}  // namespace engine
