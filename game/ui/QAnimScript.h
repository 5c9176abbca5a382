#pragma once
// The pet figure: idles, now and then cleans itself, and purrs while petted.
// Petting holds the cleaning cycle until the figure is let go.

#include "engine/input/PointerEvents.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class Animator;
}

namespace game {

class QAnimScript : public engine::Component, public engine::PointerHandler {
public:
    engine::Handle<engine::Animator> anim;
    bool cleaned = false;

    void StartPet();
    void EndPet();

    // Press and release on the figure.
    bool TakesPress() const override { return true; }
    void OnPointerDown(const engine::PointerEventData&) override { StartPet(); }
    void OnPointerUp(const engine::PointerEventData&) override { EndPet(); }

protected:
    void Update() override;

private:
    engine::Routine cleanSelf(float wait);
    void PlayState(const char* state);
};

}  // namespace game
