/*
 * Runs coroutines as scheduler tasks, each a root frame plus a leaf handle to the innermost
 * suspended frame. Start resumes a task at once; every co_await of a wait stores its request,
 * frame number and leaf in the task, and RunFrame or RunEndOfFrame later resumes that leaf. Stops
 * and failures funnel into Finish, which destroys the frames, while Compact drops the dead entries
 * once no loop is walking the list.
 */
#include "engine/scene/Routine.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Float deltas summed in double drift by far less than this; without it
// WaitSeconds(0.3) at dt 0.1 could wait one frame too many.
constexpr double kTimeSlack = 1e-5;

}  // namespace

// --- Coroutine plumbing ---------------------------------------------------------

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(CoHandle parent) noexcept {
    // The child inherits the task here, so it must be set before the child's body runs: its waits
    // record themselves through that pointer. Returning the child's handle starts it immediately,
    // within the same Resume call.
    promise_type& p = child.promise();
    p.task = parent.promise().task;
    p.continuation = parent;
    if (p.task) p.task->leaf = child;
    return child;
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(CoHandle h) noexcept {
    promise_type& p = h.promise();
    // A failed child doesn't continue its parent. The no-op handle returns control to Resume,
    // which sees the failed flag and finishes the whole task, outer routines included.
    if (p.continuation && p.task && !p.task->failed) {
        p.task->leaf = p.continuation;
        return p.continuation;
    }
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() noexcept {
    // Set before logging, because the final awaiter runs right after this and reads the flag. The
    // rethrow below only recovers the exception's type for the message.
    if (task) task->failed = true;
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("routine failed: ", e.what());
    } catch (...) {
        Log::Error("routine failed");
    }
}

detail::WaitAwaiter Routine::promise_type::await_transform(NextFrame) {
    return {this, {detail::WaitKind::NextFrame, 0.0, {}}};
}
detail::WaitAwaiter Routine::promise_type::await_transform(EndOfFrame) {
    return {this, {detail::WaitKind::EndOfFrame, 0.0, {}}};
}
detail::WaitAwaiter Routine::promise_type::await_transform(WaitSeconds w) {
    // The deadline is fixed when co_await is evaluated: WaitSeconds(0.5) at elapsed 2.0 stores
    // 2.5.
    return {this, {detail::WaitKind::Seconds, Time::Elapsed() + static_cast<double>(w.seconds), {}}};
}
detail::WaitAwaiter Routine::promise_type::await_transform(WaitSecondsRealtime w) {
    return {this, {detail::WaitKind::Realtime, Time::UnscaledElapsed() + static_cast<double>(w.seconds), {}}};
}
detail::WaitAwaiter Routine::promise_type::await_transform(WaitUntil w) {
    return {this, {detail::WaitKind::Until, 0.0, std::move(w.condition)}};
}
detail::WaitAwaiter Routine::promise_type::await_transform(WaitWhile w) {
    return {this, {detail::WaitKind::While, 0.0, std::move(w.condition)}};
}

bool detail::WaitAwaiter::await_ready() const {
    switch (request.kind) {
        // An empty condition counts as ready, so it never reaches Ready(), which calls the
        // condition without checking it.
        case WaitKind::Until: return !request.condition || request.condition();
        case WaitKind::While: return !request.condition || !request.condition();
        default: return false;
    }
}

void detail::WaitAwaiter::await_suspend(Routine::CoHandle h) {
    RoutineTask* task = promise->task;
    if (!task) return;  // never started by a scheduler: it simply stays suspended
    task->wait = std::move(request);
    task->waitFrame = Time::FrameCount();
    task->leaf = h;
}

// --- Scheduler -------------------------------------------------------------

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

RoutineHandle RoutineScheduler::Start(const Component* owner, Routine routine) {
    if (routine.done()) return {};
    auto task = std::make_unique<detail::RoutineTask>();
    task->id = nextId_++;
    task->owner = owner;
    task->leaf = routine.h_;
    routine.h_.promise().task = task.get();
    task->root = std::move(routine);
    detail::RoutineTask& t = *task;
    tasks_.push_back(std::move(task));
    // Copied before Resume: if the body ends at once, destructors of its locals may call back and
    // compact the list, freeing t.
    const RoutineHandle handle{t.id};
    Resume(t);
    Compact();
    return handle;
}

void RoutineScheduler::Resume(detail::RoutineTask& t) {
    t.wait = {};
    t.executing = true;
    t.leaf.resume();
    // Must be cleared before Finish, which otherwise only marks the task stopped and leaves its
    // frames alive.
    t.executing = false;
    if (t.stopped || t.failed || t.root.done()) Finish(t);
}

void RoutineScheduler::Finish(detail::RoutineTask& t) {
    t.stopped = true;
    if (t.executing) return;  // ends when it next suspends
    // Move the frames out first: their local destructors may call back in.
    Routine frames = std::move(t.root);
    // The frames die when the local goes out of scope, after the task is already cleared and
    // marked dirty, so callbacks from destructors find it in its final state.
    t.leaf = {};
    t.wait = {};
    dirty_ = true;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle) return;
    // Holds off Compact while destructors run by Finish call back in, keeping indices and
    // references valid. Tasks they start are appended and visited too, since size() is read again
    // on each pass.
    ++busy_;
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
        detail::RoutineTask& t = *tasks_[i];
        if (t.id == handle.id && !t.stopped) Finish(t);
    }
    --busy_;
    Compact();
}

void RoutineScheduler::StopAll(const Component* owner) {
    ++busy_;
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
        detail::RoutineTask& t = *tasks_[i];
        if (t.owner == owner && !t.stopped) Finish(t);
    }
    --busy_;
    Compact();
}

void RoutineScheduler::StopEverything() {
    ++busy_;
    for (std::size_t i = 0; i < tasks_.size(); ++i)
        if (!tasks_[i]->stopped) Finish(*tasks_[i]);
    --busy_;
    Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    // A task that stopped itself reports false at once, though its body still runs to its next
    // co_await.
    for (const auto& t : tasks_)
        if (t->id == handle.id) return !t->stopped;
    return false;
}

std::size_t RoutineScheduler::RunningCount() const {
    return static_cast<std::size_t>(std::count_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return !t->stopped; }));
}

bool RoutineScheduler::Ready(detail::RoutineTask& t) const {
    using detail::WaitKind;
    // Makes even WaitSeconds(0) last until a later frame. RunEndOfFrame doesn't call Ready, so an
    // end-of-frame wait can finish in the frame it began.
    const bool laterFrame = t.waitFrame < Time::FrameCount();
    switch (t.wait.kind) {
        case WaitKind::NextFrame: return laterFrame;
        case WaitKind::Seconds: return laterFrame && Time::Elapsed() + kTimeSlack >= t.wait.until;
        case WaitKind::Realtime: return laterFrame && Time::UnscaledElapsed() + kTimeSlack >= t.wait.until;
        case WaitKind::Until: return laterFrame && t.wait.condition();
        case WaitKind::While: return laterFrame && !t.wait.condition();
        case WaitKind::EndOfFrame:
        case WaitKind::None: return false;
    }
    return false;
}

void RoutineScheduler::RunFrame() {
    ++busy_;
    // Routines started during this phase already ran up to their first wait.
    const std::size_t count = tasks_.size();
    for (std::size_t i = 0; i < count; ++i) {
        detail::RoutineTask& t = *tasks_[i];
        if (t.stopped || t.executing) continue;
        if (Ready(t) && !t.stopped) Resume(t);
    }
    --busy_;
    Compact();
}

void RoutineScheduler::RunEndOfFrame() {
    ++busy_;
    const std::size_t count = tasks_.size();
    for (std::size_t i = 0; i < count; ++i) {
        detail::RoutineTask& t = *tasks_[i];
        if (!t.stopped && !t.executing && t.wait.kind == detail::WaitKind::EndOfFrame) Resume(t);
    }
    --busy_;
    Compact();
}

void RoutineScheduler::Compact() {
    if (busy_ > 0 || !dirty_) return;
    // A stopped task still executing is kept because Resume is using it further up the stack; its
    // later Finish sets dirty_ again.
    std::erase_if(tasks_, [](const std::unique_ptr<detail::RoutineTask>& t) { return t->stopped && !t->executing; });
    dirty_ = false;
}

}  // namespace engine
