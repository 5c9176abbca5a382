#pragma once
// Typed multi-listener events for clicks and value changes.
//
// Invoke is re-entrancy safe: a listener may add or remove listeners (added
// ones are first called on the next Invoke, removed ones are not called again,
// even later in the same Invoke), invoke the same event again, or destroy
// objects (scene destruction is deferred to the end of the frame anyway).

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

using ListenerId = std::uint64_t;

template <typename... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    ListenerId AddListener(Listener listener) {
        auto slot = std::make_shared<Slot>();
        slot->id = nextId_++;
        slot->call = std::move(listener);
        slots_.push_back(std::move(slot));
        return slots_.back()->id;
    }

    void RemoveListener(ListenerId id) {
        for (auto& slot : slots_) {
            if (slot->id == id && !slot->removed) {
                slot->removed = true;
                dirty_ = true;
            }
        }
        Compact();
    }

    void RemoveAllListeners() {
        for (auto& slot : slots_) slot->removed = true;
        dirty_ = !slots_.empty();
        Compact();
    }

    void Invoke(Args... args) {
        ++depth_;
        // Only the listeners present when the call began; the vector may grow
        // (never shrink) while we iterate, and slots never move.
        const std::size_t count = slots_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Slot* slot = slots_[i].get();
            if (!slot->removed && slot->call) slot->call(args...);
        }
        --depth_;
        Compact();
    }

    std::size_t ListenerCount() const {
        std::size_t n = 0;
        for (const auto& slot : slots_) n += slot->removed ? 0 : 1;
        return n;
    }

private:
    struct Slot {
        ListenerId id = 0;
        Listener call;
        bool removed = false;
    };

    void Compact() {
        if (depth_ > 0 || !dirty_) return;
        std::erase_if(slots_, [](const std::shared_ptr<Slot>& s) { return s->removed; });
        dirty_ = false;
    }

    // shared_ptr so a slot stays put while its listener runs, whatever the
    // listener does to the list.
    std::vector<std::shared_ptr<Slot>> slots_;
    ListenerId nextId_ = 1;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace engine
