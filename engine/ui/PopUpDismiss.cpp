#include "engine/ui/PopUpDismiss.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void PopUpDismiss::Close() {
    if (close) close();
    else gameObject().SetActive(false);
}

bool PopUpDismiss::Outside(Vec2 position) const {
    // Only the backdrop itself: a press on a control of the pop-up (or on
    // the card, where the card takes presses) reaches those first anyway.
    if (UiSystem::Raycast(gameObject().scene(), position) != &gameObject()) return false;
    const GameObject* c = card.get();
    return c == nullptr || !c->activeInHierarchy() || !UiSystem::VisibleRect(*c).Contains(position);
}

void PopUpDismiss::OnPointerDown(const PointerEventData& e) { pressedOutside_ = Outside(e.position); }

void PopUpDismiss::OnPointerClick(const PointerEventData& e) {
    const bool wasOutside = pressedOutside_;
    pressedOutside_ = false;
    if (wasOutside && Outside(e.position)) Close();
}

bool PopUpDismiss::OnKeyDown(Key key) {
    if (key != Key::Escape || !isActiveAndEnabled()) return false;
    Close();
    return true;
}

}  // namespace engine
