#pragma once
// The breeder: the characters chosen in the party hub stand side by side as
// dolls; each breeding (10 primogems) mixes those with a doll body into a new
// doll with a name built from all of their names, and the result can be
// saved into one of the 80 slots as a bred character, stored in the
// persistent file, so it outlives a game reset and can be bred again.
//
// The slot tiles and the share card are the collection's pieces, and the
// collection already shows dolls (it includes this folder), so the breeder
// reaches them through the two seams below, which the layout builder fills.
//
// Sections of the implementation: opening · breeding · names · save panel ·
// saving.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/catalogue/CharacterDataTree.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class BreederHost;
class DollHolder2D;

class DollBreederView final : public engine::Component {
public:
    static constexpr const char* kCostAffordable = "#B0903C";
    static constexpr const char* kCostShort = "#FF4139";

    // --- Set in the scene -------------------------------------------------
    BreederHost* MainVC = nullptr;
    std::vector<engine::Handle<engine::GameObject>> view2D;
    std::vector<engine::Handle<DollHolder2D>> charHolders2D;
    engine::Handle<engine::Text> CursedTitleTxt;
    engine::Handle<DollHolder2D> charMixed;
    engine::Handle<engine::Text> BreedingCost;
    engine::Handle<engine::Button> doBreed, exitBreed, saveBreed;
    engine::Handle<engine::GameObject> CursedSaveHolder;
    engine::Handle<engine::GameObject> SaveSlotTemplate;
    engine::Handle<engine::GameObject> shareView;
    engine::Handle<engine::GameObject> DoConfirmSavePop;
    engine::Handle<engine::Button> DoConfirmOverwriteSaveButt;
    engine::Handle<engine::GameObject> overwriteOldPortrait, overwriteNewPortrait;
    engine::Handle<engine::Text> overwriteTxt;
    // Ours: why a save was refused, shown in the save panel.
    engine::Handle<engine::Text> saveMessageTxt;
    // Ours: the screens under the opaque breeder go transparent while it is
    // open, so its frames do not pay for drawing them; nothing is hidden,
    // so no panel's hooks run. Their alphas come back as they were.
    std::vector<engine::Handle<engine::CanvasGroup>> CoveredWhileOpen;

    // Seams to the collection (filled by the builder): paint a tile object
    // with a character (or none) in a display mode, and fill the share card.
    std::function<void(engine::GameObject& tile, const CharacterPtr& ch, const std::string& type)> SetPortrait;
    std::function<void(const std::vector<CharacterPtr>& familyTree, const CharacterPtr& saveChar)> ShareSetChars;

    // --- Built here ---------------------------------------------------------
    std::vector<engine::Handle<engine::GameObject>> spawnedSelectablePortraits;
    std::int32_t cost = 10;
    std::vector<CharacterPtr> cachedCharList;
    std::vector<CharacterPtr> breedableCharList;
    std::vector<std::string> charNamesToBreed;
    std::string breedDefaultTxt;

    void PassCharList(const std::vector<CharacterPtr>& chars);
    void confirmSave(std::int32_t chId);
    void turnOnSelf(bool on);
    void colorText();

    // Button handlers, public so scripts and tests reach them as a press does.
    void Breed();
    void OpenSavePanel();
    void CloseSavePanel();
    void CancelConfirm();

    // The name for `names`, in order, drawing one uniform value per name.
    // Rules that leave nothing (names of one or two letters) fall back to the
    // names' first letters, so a bred character always has a name.
    static std::string GenerateName(const std::vector<std::string>& names);

    // The result of the last breeding (null before the first).
    CharacterPtr result() const;
    bool IsSlotId(std::int32_t id) const;

protected:
    void Start() override;

private:
    void ShowMessage(const std::string& text);
    CharacterPtr StoredIn(std::int32_t chId) const;
    void Cover(bool covered);

    bool wired_ = false;
    bool covered_ = false;
    std::vector<float> coveredAlphas_;
};

}  // namespace game
