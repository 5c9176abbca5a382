/*
 * Plays the animation state chosen by the wish's rarity, then hands the wished items to the
 * results view. StartWishAnim keeps its own copy of the list and starts a routine that watches the
 * animator. That routine and the skip button both end in GoDisplayResults, which reads the kept
 * copy.
 */
#include "game/presentation/WishVidView.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/ui/Selectable.h"
#include "game/presentation/WishResultController.h"

namespace game {

// The flag counts only at rarity 5: rarity 4 with it set still gives "Wish4Star". The controller
// must have a state of exactly this name, or the routine goes straight to the results.
std::string WishVidView::AnimStateName(int rarity, bool capturingRadiance) {
    std::string name = "Wish" + std::to_string(rarity) + "Star";
    if (rarity == 5 && capturingRadiance) name += "CR";
    return name;
}

void WishVidView::Start() {
    engine::Handle<WishVidView> self(this);
    if (auto* own = gameObject().GetComponent<engine::Button>())
        own->onClick.AddListener([self] {
            if (self && self->SkipAnim) self->SkipAnim->gameObject().SetActive(true);
        });
    if (auto* skip = SkipAnim.get()) skip->onClick.AddListener([self] { if (self) self->doSkipAnim(); });
}

void WishVidView::StartWishAnim(const std::vector<CharacterPtr>& chars, int rarity, bool capturingRadiance) {
    if (auto* skip = SkipAnim.get()) skip->gameObject().SetActive(false);
    if (auto* a = wishAnim.get()) a->gameObject().SetActive(true);
    if (auto* r = WishResultView.get()) r->gameObject().SetActive(false);
    charList = chars;
    // Two or more items show these objects; a single one hides them.
    for (const auto& o : MultiStarObjs)
        if (engine::GameObject* g = o.get()) g->SetActive(charList.size() > 1);
    gameObject().SetActive(true);
    StopAllRoutines();  // a wish started while another still plays replaces it
    lastState_ = AnimStateName(rarity, capturingRadiance);
    StartRoutine(finishWishWhenAnimDone(lastState_));
}

void WishVidView::doSkipAnim() {
    // The routine has to stop first, or it would later call GoDisplayResults again and restart the
    // reveal.
    StopAllRoutines();
    GoDisplayResults();
}

void WishVidView::GoDisplayResults() {
    if (auto* a = wishAnim.get()) a->gameObject().SetActive(false);
    if (auto* r = WishResultView.get()) r->SetCharacters(charList);
}

// The name is taken by value so that it lives in the coroutine's frame and outlasts later changes
// to lastState_.
engine::Routine WishVidView::finishWishWhenAnimDone(std::string name) {
    engine::Animator* anim = wishAnim.get();
    if (!anim || !anim->controller() || !anim->controller()->Find(name)) {
        // Without the clip there is nothing to wait for: straight to the results.
        engine::Log::Warn("wish animation ", name, " missing, showing the results");
        GoDisplayResults();
        co_return;
    }
    // The request takes effect in the animation phase, so the first look
    // (this frame) still sees the state before it.
    anim->Play(name, 0.0f);
    while (wishAnim && wishAnim->CurrentStateName() == name) co_await engine::NextFrame{};
    while (wishAnim) {
        // Only the fraction counts: 0.995 and 1.995 both end the wait, 1.5 does not.
        const float t = wishAnim->NormalizedTime();
        if (t - std::floor(t) >= 0.99f) break;
        co_await engine::NextFrame{};
    }
    GoDisplayResults();
}

}  // namespace game
