#pragma once
// Non-owning references that know when their object is gone. Anything that
// keeps a pointer to a scene object or component across frames (tweens,
// animator bindings, game controllers) holds a Handle instead of a raw pointer.

#include <memory>

namespace engine {

// Base of GameObject and Component: hands out a liveness token on request
// (allocated lazily, so objects nobody refers to pay nothing).
class Tracked {
public:
    Tracked() = default;
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;

    std::weak_ptr<const void> LifeToken() const {
        if (!life_) life_ = std::make_shared<char>(0);
        return life_;
    }

protected:
    ~Tracked() = default;

private:
    mutable std::shared_ptr<char> life_;
};

template <typename T>
class Handle {
public:
    Handle() = default;
    Handle(T* object) : object_(object) {  // NOLINT: implicit on purpose, like a pointer
        if (object_) life_ = object_->LifeToken();
    }
    Handle(T& object) : Handle(&object) {}

    // Null once the object was destroyed.
    T* get() const { return life_.expired() ? nullptr : object_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& other) const { return get() == other.get(); }
    // Refers to nothing (never set, or reset) as opposed to destroyed.
    bool empty() const { return object_ == nullptr; }
    void reset() { *this = Handle(); }

private:
    T* object_ = nullptr;
    std::weak_ptr<const void> life_;
};

}  // namespace engine
