#pragma once
// The hub of the four side activities: the tap battle, the doll breeder, the
// showcase lookup and the holiday card. It keeps a party of up to four,
// stored in the "battleSelected" slot keys, lets the player fill or change a
// slot from a scroller of owned characters, gives a first visitor a free
// party member, and hands the party (or a typed user id) to the chosen
// activity.
//
// The battle is wired here directly. The breeder, the showcase and the
// holiday card are screens of their own; the hub reaches them through the
// hooks below, which their builders fill. A hook left empty makes its start
// button do nothing (and say so in the log).
//
//   start, modes ........ Start, mode buttons, IsHolidaySeason
//   party ............... Reset, SetupChars, setPortraits, setHolidayArea
//   scroller ............ SpawnOwnedScroller, presetSwapToChar
//   start button ........ OnStart

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/EventSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/catalogue/CharacterDataTree.h"

namespace engine {
class Button;
class Dropdown;
class GameObject;
class Image;
class InputField;
class Text;
}  // namespace engine

namespace game {

class BattleHost;
class BattleModeView;
class CharacterPortraitItem;

class BattleChooserView final : public engine::Component, public engine::KeyHandler {
public:
    enum class Mode { Battle = 0, Breeder = 1, Showcase = 2, Holiday = 3, None = -1 };

    // --- Set in the scene -------------------------------------------------
    engine::Handle<engine::Button> SelectSlimeButt, SelectGeneButt, SelectCardMakerButt;
    std::array<engine::Handle<engine::GameObject>, 4> DescObjs;  // battle, breeder, showcase, holiday
    engine::Handle<engine::InputField> inputUid;
    engine::Handle<engine::Dropdown> savedUid;
    engine::Handle<engine::Text> ServiceErr;
    engine::Handle<engine::Button> SelectHolidayButt;
    engine::Handle<engine::InputField> HolidayToField, HolidayFromField;
    engine::Handle<engine::GameObject> HolidayToFromHolder;
    engine::Handle<engine::Image> HolidayCharIcon, HolidayCharSplash;
    engine::Handle<BattleHost> MainVC;
    engine::Handle<BattleModeView> BMView;
    engine::Handle<engine::GameObject> CharScrollHolder;
    engine::Handle<engine::Text> AmberJoinTxt;
    engine::Handle<engine::GameObject> AmberJoin;
    engine::Handle<engine::GameObject> CharPortraitTemplate;
    std::vector<engine::Handle<CharacterPortraitItem>> CharPortraits;
    engine::Handle<engine::Button> StartBattleButt;
    engine::Handle<engine::Button> CloseButt;
    // The showcase mode button's title: the service's display name.
    std::string showcaseName;

    // --- Hooks the other activities' screens fill ---------------------------
    // Breeder: the party (two or more) goes to the breeder screen.
    std::function<void(const std::vector<CharacterPtr>& party)> PassCharList;
    // Holiday card: the card's three texts; the character's pictures are
    // already in HolidayCharIcon and HolidayCharSplash.
    std::function<void(const std::string& to, const std::string& from, const std::string& desc)> HoliCardSetInfo;
    // Showcase: look up the user id typed in inputUid.
    std::function<void()> GetPlayerInfo;
    // Showcase: the list of looked-up ids is rebuilt (entering the mode) and
    // one was picked from it.
    std::function<void()> RebuildSavedUids;
    std::function<void(int option)> SavedUidChosen;

    // --- State ------------------------------------------------------------
    std::vector<engine::Handle<engine::GameObject>> spawnedSelectablePortraits;
    std::vector<CharacterPtr> selectedChars;
    bool needToDoHolidaySetup = false;
    CharacterPtr cachedSwappingChar;

    // --- Operations -------------------------------------------------------
    void Reset();
    void SetupChars(bool onlyLeaveFirst);
    void setPortraits();
    void setHolidayArea(bool isHoliday);
    void SpawnOwnedScroller();
    void checkCharButt(const CharacterPtr& ch);
    bool isAlreadySelected(const CharacterPtr& ch) const;
    void presetSwapToChar(const CharacterPtr& ch);
    // The start button of every mode.
    void OnStart();
    // A mode button, as if clicked.
    void SelectMode(Mode mode);
    Mode CurrentMode() const;
    void Close();

    // 15 January to 21 February, UTC.
    static bool IsHolidaySeason(std::chrono::system_clock::time_point now);

    // Escape closes the scroller, then the hub.
    bool OnKeyDown(engine::Key key) override;

protected:
    void Start() override;

private:
    void WireOnce();
    engine::Button* ModeButton(Mode mode) const;
    void FirstVisitGift();
    CharacterPtr ChosenStarter() const;
    CharacterPtr Lookup(std::int32_t id) const;
    bool BreederShown() const;

    bool wired_ = false;
};

}  // namespace game
