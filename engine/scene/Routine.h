#pragma once
// Step routines: C++20 coroutines resumed by the frame loop, on the main
// loop only. A routine is started by a component and belongs to it:
//
//     engine::Routine Blink(Image& eye) {
//         for (;;) {
//             co_await engine::WaitSeconds(2.5f);   // scaled game time
//             eye.SetActive(false);
//             co_await engine::NextFrame();
//             eye.SetActive(true);
//         }
//     }
//     StartRoutine(Blink(eye));        // inside a Component
//
// When it runs:
//   - StartRoutine runs the body at once, up to its first co_await.
//   - co_await NextFrame()       resumes in the routines phase of the next frame.
//   - co_await EndOfFrame()      resumes after this frame's render (same frame
//                                when awaited before the render, else the next).
//   - co_await WaitSeconds(s)    resumes in the first routines phase, from the
//                                next frame on, where Time::Elapsed() has
//                                advanced by s (so time scale 0.5 doubles it).
//   - WaitSecondsRealtime(s)     the same in unscaled time.
//   - WaitUntil(pred) / WaitWhile(pred): no wait at all when the condition
//                                already allows it; else checked once per
//                                frame (routines phase) from the next frame on.
//   - co_await OtherRoutine()    runs the nested routine inside this one and
//                                continues right when it finishes.
//
// Lifetime: routines stop (their coroutine frames are destroyed, running
// local destructors) on StopRoutine / StopAllRoutines, when the owning
// component is destroyed, and when its object is deactivated (disabling just
// the component does not stop them). A routine that stops itself, or whose
// object is deactivated by its own code, ends at its next co_await.
// An exception escaping a routine is logged and ends that routine only.
//
// Capturing `this` in a member routine is safe for the reason above: the
// routine never outlives its component — so start a member routine on its
// own component (other.StartRoutine(Foo()) would tie this's routine to
// `other`'s lifetime instead). Lambdas turned into coroutines must not
// capture by reference things that die before the routine ends.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Component;
class RoutineScheduler;

struct NextFrame {};
struct EndOfFrame {};
struct WaitSeconds {
    float seconds = 0.0f;
};
struct WaitSecondsRealtime {
    float seconds = 0.0f;
};
struct WaitUntil {
    std::function<bool()> condition;
};
struct WaitWhile {
    std::function<bool()> condition;
};

namespace detail {
struct RoutineTask;
}

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using CoHandle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : h_(std::exchange(other.h_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            h_ = std::exchange(other.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(h_); }
    bool done() const { return !h_ || h_.done(); }

    struct NestedAwaiter {
        CoHandle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(CoHandle parent) noexcept;
        void await_resume() const noexcept {}
    };
    NestedAwaiter operator co_await() && noexcept { return NestedAwaiter{h_}; }

private:
    friend class RoutineScheduler;
    explicit Routine(CoHandle h) : h_(h) {}
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    CoHandle h_{};
};

namespace detail {

enum class WaitKind { None, NextFrame, EndOfFrame, Seconds, Realtime, Until, While };

struct WaitSpec {
    WaitKind kind = WaitKind::None;
    double until = 0.0;  // Seconds / Realtime
    std::function<bool()> condition;  // Until / While
};

struct WaitAwaiter {
    Routine::promise_type* promise;
    WaitSpec request;
    bool await_ready() const;
    void await_suspend(Routine::CoHandle h);
    void await_resume() const noexcept {}
};

}  // namespace detail

struct Routine::promise_type {
    detail::RoutineTask* task = nullptr;
    std::coroutine_handle<> continuation;  // the awaiting parent, if nested

    Routine get_return_object() { return Routine(CoHandle::from_promise(*this)); }
    // Lazy: the scheduler (or the awaiting parent) starts the body.
    std::suspend_always initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(CoHandle h) noexcept;
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;

    detail::WaitAwaiter await_transform(NextFrame);
    detail::WaitAwaiter await_transform(EndOfFrame);
    detail::WaitAwaiter await_transform(WaitSeconds w);
    detail::WaitAwaiter await_transform(WaitSecondsRealtime w);
    detail::WaitAwaiter await_transform(WaitUntil w);
    detail::WaitAwaiter await_transform(WaitWhile w);
    Routine&& await_transform(Routine&& nested) noexcept { return std::move(nested); }
};

// Identifies a started routine; 0 = none (e.g. refused because the owner's
// object was inactive).
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

namespace detail {

struct RoutineTask {
    std::uint64_t id = 0;
    const Component* owner = nullptr;
    Routine root;
    std::coroutine_handle<> leaf;  // innermost suspended coroutine
    WaitSpec wait;
    std::int64_t waitFrame = 0;  // frame in which the current wait began
    bool executing = false;
    bool stopped = false;
    bool failed = false;
};

}  // namespace detail

// Owned by the Scene; components reach it through StartRoutine & co.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    RoutineHandle Start(const Component* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component* owner);
    void StopEverything();
    bool IsRunning(RoutineHandle handle) const;
    std::size_t RunningCount() const;

    // Frame phases, called by the frame loop.
    void RunFrame();
    void RunEndOfFrame();

private:
    void Resume(detail::RoutineTask& task);
    void Finish(detail::RoutineTask& task);
    bool Ready(detail::RoutineTask& task) const;
    void Compact();

    std::vector<std::unique_ptr<detail::RoutineTask>> tasks_;
    std::uint64_t nextId_ = 1;
    int busy_ = 0;  // loops over tasks_ in progress; compaction waits for 0
    bool dirty_ = false;
};

}  // namespace engine
