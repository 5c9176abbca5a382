/*
 * Keeps a control's look in step with its state. The state is worked out afresh on every
 * RefreshLook, which LateUpdate also calls, so a change to the interactable flag or an enclosing
 * CanvasGroup shows without anyone reporting it.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

namespace engine {

bool GroupsAllowInteraction(const GameObject& object) {
    for (const GameObject* o = &object; o != nullptr; o = o->parent()) {
        if (const auto* g = o->GetComponent<CanvasGroup>(); g != nullptr && g->enabled() && !g->interactable) return false;
    }
    return true;
}

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && GroupsAllowInteraction(gameObject());
}

void Selectable::Awake() {
    if (targetGraphic.empty()) targetGraphic = gameObject().GetComponent<Graphic>();
}

void Selectable::OnDisable() {
    // Cleared here so that the control does not come back looking pressed.
    pressed_ = false;
    RefreshLook();
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    RefreshLook();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
    RefreshLook();
}

void Selectable::RefreshLook() {
    Graphic* g = targetGraphic.get();
    if (g == nullptr) return;
    const int state = !IsInteractable() ? 2 : (pressed_ ? 1 : 0);
    // A colour edited while the state stays the same shows only at the next state change. The
    // initial -1 matches no state, so the first call applies the look.
    if (state == shownState_) return;
    g->SetStateTint(state == 2 ? disabledColor : (state == 1 ? pressedColor : normalColor));
    // From pressed straight to disabled nothing is saved, as the image may hold the pressed sprite
    // then.
    if (auto* image = dynamic_cast<Image*>(g)) {
        // Remember the game's own sprite before swapping in a state sprite.
        if (shownState_ <= 0) normalSprite_ = image->sprite;
        SpriteRef wanted = state == 2 && disabledSprite ? disabledSprite : (state == 1 && pressedSprite ? pressedSprite : nullptr);
        if (wanted) image->sprite = wanted;
        else if (shownState_ > 0 && (pressedSprite || disabledSprite)) image->sprite = normalSprite_;
    }
    shownState_ = state;
}

void Button::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace engine
