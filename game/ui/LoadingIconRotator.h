#pragma once
// The loading spinner: turns in fixed ticks while it is shown. Each tick
// turns it clockwise by 360 * rotateSpeed / rotateAngleNumber degrees, so an
// icon of eight beads with rotateAngleNumber 8 steps one bead at a time.
//
// The engine draws widgets upright, so the turn is applied to the icon's
// children: each keeps its place relative to the icon's centre and is
// carried round it.

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace game {

class LoadingIconRotator : public engine::Component {
public:
    float rotateSpeed = 1.0f;
    float rotateAngleNumber = 1.0f;

    // Clockwise turn about the screen's depth axis, in degrees (0..360).
    float angle() const { return angle_; }
    int ticks() const { return ticks_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Rotating();
    void Turn(float degrees);
    void Apply();

    std::vector<engine::Vec2> home_;  // children's positions at angle 0
    float angle_ = 0.0f;
    int ticks_ = 0;
};

}  // namespace game
