#pragma once
// The character card in the breeder's save panel: the new bred character's
// doll, its name and its parents, turned into a picture for the share sheet.
// Sharing hides the controls, shows the logo and widens the card over the
// slot grid (its left edge moves from 1200 to 410), so the picture is the
// card alone; done puts everything back.

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"
#include "game/catalogue/CharacterDataTree.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class CharacterPortraitItem;
class DollView;

class CharShareView final : public engine::Component {
public:
    static constexpr float kLeftEdgeSharing = 410.0f;
    static constexpr float kLeftEdgeResting = 1200.0f;
    // How long a share waits for the card's pictures before it captures
    // anyway (a picture that cannot be read never arrives).
    int pictureWaitFrames = 120;

    // --- Set in the scene -------------------------------------------------
    std::vector<engine::Handle<CharacterPortraitItem>> famPortraits;
    engine::Handle<DollView> charToShare;  // the image doll rig
    engine::Handle<engine::GameObject> Logo;
    engine::Handle<engine::Text> charNameTxt;
    std::vector<engine::Handle<engine::GameObject>> hideStuff;
    engine::Handle<engine::Button> doShare, doneShare;

    // --- Set here ---------------------------------------------------------
    std::string fileName;

    void SetChars(const std::vector<CharacterPtr>& familyTree, const CharacterPtr& saveChar);
    void DoShare();
    void DoneShare();
    engine::Routine takePicAndShare();

    // "glimmerfold" + fileName + ".png", safe as a file name.
    std::string ShareFileName() const;
    const std::string& lastSharePath() const { return lastSharePath_; }
    bool shareInFlight() const { return sharing_; }
    // The card's left edge, relative to its anchors.
    float LeftEdge() const;

protected:
    void Start() override;

private:
    void SetLeftEdge(float offset);

    bool wired_ = false;
    bool sharing_ = false;
    std::string lastSharePath_;
};

}  // namespace game
