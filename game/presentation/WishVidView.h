#pragma once
// The wish animation: a falling star whose colour tells the best rarity of
// the wish (with its own burst when a 5-star was rescued by capturing
// radiance). A tap shows the skip button; the end of the animation, or skip,
// goes on to the results.

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "game/catalogue/CharacterDataTree.h"

namespace engine {
class Animator;
class Button;
}  // namespace engine

namespace game {

class WishResultController;

class WishVidView : public engine::Component {
public:
    engine::Handle<engine::Button> SkipAnim;
    engine::Handle<engine::Animator> wishAnim;
    std::vector<engine::Handle<engine::GameObject>> MultiStarObjs;
    engine::Handle<WishResultController> WishResultView;
    std::vector<CharacterPtr> charList;

    // "Wish3Star", "Wish4Star", "Wish5Star" or "Wish5StarCR".
    static std::string AnimStateName(int rarity, bool capturingRadiance);

    void StartWishAnim(const std::vector<CharacterPtr>& chars, int rarity, bool capturingRadiance);
    void doSkipAnim();
    void GoDisplayResults();

    // The state the last wish asked for (tests and logs).
    const std::string& lastAnimState() const { return lastState_; }

protected:
    void Start() override;

private:
    engine::Routine finishWishWhenAnimDone(std::string name);
    std::string lastState_;
};

}  // namespace game
