#pragma once
// The results of a wish: each item revealed on a large splash card, one per
// tap, then for a ten-pull all ten on a grid that can be shared as a
// picture. Nothing here changes stored data.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "game/catalogue/CharacterDataTree.h"
#include "game/host/PanelHost.h"

namespace engine {
class Animator;
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class WishResultController : public engine::Component {
public:
    static constexpr const char* kShareFileName = "glimmerfold.png";
    // Share pictures kept in the cache folder; older ones are removed.
    static constexpr std::size_t kKeptSharePictures = 5;

    engine::Handle<PanelHost> MainVC;
    std::vector<engine::Handle<engine::GameObject>> WishDisplayCardObjs;
    engine::Handle<engine::Button> CloseBtn, SkipBtn;
    engine::Handle<engine::Text> SplashName;
    std::vector<engine::Handle<engine::GameObject>> Stars;
    engine::Handle<engine::Image> Element, SplashImg;
    engine::Handle<engine::Animator> SplashAnim, CardAnim;
    std::vector<engine::Handle<engine::GameObject>> Sparkle3, Sparkle4, Sparkle5;
    engine::Handle<engine::GameObject> Logo;
    std::vector<engine::Handle<engine::GameObject>> hideStuff;
    engine::Handle<engine::Button> doShare, doneShare;
    // Tells the player how to leave the share view; shown once the picture
    // has been taken, so it is never part of it.
    engine::Handle<engine::GameObject> shareDoneHint;
    // Weapon-class marks for the splash card, by eWeaponType - 1.
    std::vector<engine::SpriteRef> WeaponTypeSprites;
    std::vector<CharacterPtr> charList;
    std::int32_t currChar = 0;
    bool didPlayResultAnim = false;
    // How long a share waits for the logo's picture before it captures
    // anyway (a picture that cannot be read never arrives), and for the
    // picture to be written before it gives up, the file perhaps appearing
    // later, unshared. Wall time: both are work on worker threads, which a
    // busy machine slows down however fast or slowly the frames go.
    std::chrono::milliseconds logoWait{3000};
    std::chrono::milliseconds shareWriteWait{30000};

    void SetCharacters(const std::vector<CharacterPtr>& chars);
    void showNextChar();
    void finishResultView();
    void ExitView();
    void setupWishDisplayCard();
    void DoShare();
    void DoneShare();

    // Where the last shared picture went, and whether it reached the share
    // sheet (tests and the closing log read them).
    const std::string& lastSharePath() const { return lastSharePath_; }
    bool shareInFlight() const { return sharing_; }

protected:
    void Start() override;

private:
    engine::Routine showCloseIfSingle();
    engine::Routine shareRoutine();
    bool inShareView() const;
    void shareFinished(bool handedOver);

    std::string lastSharePath_;
    bool sharing_ = false;
};

}  // namespace game
