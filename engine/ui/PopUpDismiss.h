#pragma once
// The dimmed backdrop of a pop-up. A tap on the backdrop around the card
// (pressed and released there, not on the card) or the Escape key closes the
// pop-up the way its own close control does. Being a key handler, the
// top-most open pop-up takes Escape before anything under it.
//
// Pop-ups that ask for a choice the player has to make get no backdrop of
// this kind.

#include <functional>

#include "engine/input/EventSystem.h"
#include "engine/input/PointerEvents.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {

class PopUpDismiss final : public Component, public PointerHandler, public KeyHandler {
public:
    // The card the backdrop holds: taps inside it never close.
    Handle<GameObject> card;
    // What closing does (the close control's action); unset, the backdrop's
    // object is hidden.
    std::function<void()> close;

    void Close();

    bool TakesPress() const override { return true; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;
    bool OnKeyDown(Key key) override;

private:
    bool Outside(Vec2 position) const;
    bool pressedOutside_ = false;
};

}  // namespace engine
