#pragma once
// Base of the controls a player presses: interactable state and the looks of
// a target graphic (normal, pressed, disabled), as a colour multiplier and,
// optionally, swapped sprites.

#include "engine/core/Event.h"
#include "engine/input/PointerEvents.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Selectable : public Component, public PointerHandler {
public:
    bool interactable = true;
    Handle<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    SpriteRef pressedSprite;   // optional, for Image targets
    SpriteRef disabledSprite;  // optional, for Image targets

    // Its own flag and every enclosing CanvasGroup agree, and it is live.
    bool IsInteractable() const;
    bool pressed() const { return pressed_; }

    bool TakesPress() const override { return true; }
    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;

protected:
    void Awake() override;
    void OnEnable() override { RefreshLook(); }
    void OnDisable() override;
    void LateUpdate() override { RefreshLook(); }
    void RefreshLook();

private:
    bool pressed_ = false;
    SpriteRef normalSprite_;
    int shownState_ = -1;
};

class Button final : public Selectable {
public:
    Event<> onClick;

    void OnPointerClick(const PointerEventData&) override;
};

}  // namespace engine
