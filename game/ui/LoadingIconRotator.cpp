#include "game/ui/LoadingIconRotator.h"

#include <cmath>

#include "engine/scene/GameObject.h"

namespace game {

void LoadingIconRotator::Awake() {
    home_.clear();
    for (std::size_t i = 0; i < gameObject().childCount(); ++i)
        home_.push_back(gameObject().child(i).rect().anchoredPosition);
}

void LoadingIconRotator::OnEnable() {
    StopAllRoutines();
    StartRoutine(Rotating());
}

void LoadingIconRotator::OnDisable() { StopAllRoutines(); }

engine::Routine LoadingIconRotator::Rotating() {
    for (;;) {
        Turn(-360.0f * rotateSpeed / rotateAngleNumber);
        co_await engine::WaitSeconds{0.2f};
    }
}

void LoadingIconRotator::Turn(float degrees) {
    // Negative is clockwise, as seen on the screen.
    angle_ = std::fmod(angle_ - degrees, 360.0f);
    if (angle_ < 0) angle_ += 360.0f;
    ++ticks_;
    Apply();
}

void LoadingIconRotator::Apply() {
    // Canvas y points down, so a clockwise turn on screen is a positive
    // angle in these coordinates.
    const float rad = angle_ * 3.14159265358979f / 180.0f;
    const float c = std::cos(rad);
    const float s = std::sin(rad);
    for (std::size_t i = 0; i < gameObject().childCount() && i < home_.size(); ++i) {
        const engine::Vec2 p = home_[i];
        gameObject().child(i).rect().anchoredPosition = {p.x * c - p.y * s, p.x * s + p.y * c};
    }
}

}  // namespace game
