#pragma once
// The collection screen: a grid of tiles for every catalogue character, the
// mail character, the chosen main character and every bred character; a
// second grid with the owned weapons; a detail pane for the selected tile
// (splash or doll, name, constellations, join date, voice, rename, the paid
// main-character swap) and, on top, the luck rater.
//
// The panel builds its grids once, on its first start, and afterwards only
// adds (new weapons, new bred characters) or removes (cleared bred
// characters) tiles when it is shown. The very first showing runs before the
// first start, against empty registers.
//
// Sections of the implementation: first start · tiles · detail pane ·
// controls · shown and hidden · luck rater.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/catalogue/CharacterDataTree.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class InputField;
class ScrollRect;
class Text;
}  // namespace engine

namespace game {

class ArchiveHost;
class CharacterPortraitItem;
class DollView;

class CharacterArchiveView final : public engine::Component {
public:
    static constexpr std::int32_t kSwapCost = 100;

    // --- Set in the scene -------------------------------------------------
    ArchiveHost* MainVC = nullptr;
    engine::Handle<engine::GameObject> CharPortraitTemplate;
    engine::Handle<engine::Button> RegenderButt;
    engine::Handle<engine::Text> RegenderCost;
    engine::Handle<DollView> doll2D;  // the image doll rig
    engine::Handle<engine::Text> TotalPullTxt;
    engine::Handle<engine::Image> charSplash;
    engine::Handle<engine::Text> charNameTxt, charJoinTxt, conTxt;
    engine::Handle<engine::Button> IcoSFX, IcoGene;
    std::vector<engine::Handle<engine::GameObject>> conUnlocks, conLocks;
    std::vector<engine::Handle<engine::Button>> conButts;
    std::array<engine::Handle<engine::Button>, 2> CharWepButt;
    std::array<engine::Handle<engine::GameObject>, 2> CharWepArea;
    engine::Handle<engine::GameObject> WeaponTileArea;
    engine::Handle<engine::Button> whaleRenameButt;
    engine::Handle<engine::InputField> whaleRenameField;
    // Ours: the way back, and the frame that marks the selected tile.
    engine::Handle<engine::Button> CloseButt;
    engine::Handle<engine::GameObject> SelectedFrame;
    // The character grid's scroller: a showing with new pulls scrolls the
    // first new character's tile into view.
    engine::Handle<engine::ScrollRect> CharScroll;
    // What the opaque archive covers: not drawn while it is shown (their
    // groups go transparent; nothing is hidden, so no panel's hooks run).
    std::vector<engine::Handle<engine::CanvasGroup>> CoveredWhileShown;
    // The tint of constellation markers of a character without an element
    // (the element table has no entry for it).
    engine::Color NeutralConColor = engine::Color::White();

    // --- Built here ---------------------------------------------------------
    std::map<std::int32_t, engine::Handle<CharacterPortraitItem>> savedPortraitLookup;
    std::vector<engine::Handle<CharacterPortraitItem>> savedPortraits;
    std::vector<engine::Handle<CharacterPortraitItem>> savedCursedPortraits;
    engine::Handle<CharacterPortraitItem> mcPortrait;
    CharacterPtr lastSetChar;
    bool showSplashInstead = true;

    void createPortrait(const CharacterPtr& ch, bool isSelected);
    void displayChar(const CharacterPtr& ch);
    void colorText();

    // Button handlers, public so scripts and tests reach them as a press does.
    void OnTileClicked(CharacterPortraitItem& tile);
    void ShowCharacterGrid(bool characters);
    void PlayVoice();
    void ToggleSplashAndDoll();
    void OnRename();
    void SwapMainCharacter();
    void ShowConstellation(std::size_t index);
    void Close();

    // The luck rater: the line for the stored statistics, and its parts.
    static std::string LuckRaterLine();
    // 0 when there is no limited 5-star yet.
    static std::int32_t PullsPerFiveStar(std::int32_t limitedPullsWon, std::int32_t limitedFiveStars);
    static float WinRate(std::int32_t won, std::int32_t lost);
    static float Adjustment(std::int32_t r);
    // The verdict for r >= 1 ("Godly" ... "Vashtock Tier").
    static const char* Verdict(std::int32_t r, float w);

    bool firstStartDone() const { return started_; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    engine::Color ElementTint(const CharacterDataTree& ch) const;
    void SetMusicVolume(float volume);
    void RefreshTilesOf(std::int32_t id);
    void ShowBredChanges();

    void RevealFirstNewTile();
    void Cover(bool covered);

    bool started_ = false;
    bool revealPending_ = false;
    std::vector<engine::Color> conButtColors_;  // the buttons' scene colours
};

}  // namespace game
