// The party hub.
//
//   start, modes ........ Start, WireOnce, SelectMode, IsHolidaySeason
//   party ............... Reset, FirstVisitGift, SetupChars, setPortraits, setHolidayArea
//   scroller ............ SpawnOwnedScroller, presetSwapToChar
//   start button ........ OnStart
//   leaving ............. Close, OnKeyDown

#include "game/battle/BattleChooserView.h"

#include <algorithm>
#include <ctime>
#include <map>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleModeView.h"
#include "game/collection/CharacterPortraitItem.h"
#include "game/persistence/DBLocal.h"
#include "game/persistence/PrefKeys.h"
#include "game/host/BattleHost.h"
#include "platform/clock/Clock.h"
#include "platform/localization/Localization.h"

namespace game {

namespace {

// Party slots kept in the preferences, numbered 0 to 3.
constexpr std::size_t kSlots = 4;

// An empty string counts as blank too, since the search finds nothing in it.
bool Blank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

// A missing field reads as empty text, so OnStart treats it like one left blank.
std::string FieldText(const engine::Handle<engine::InputField>& field) {
    auto* f = field.get();
    return f ? f->text() : std::string();
}

}  // namespace

// ---- start, modes ---------------------------------------------------------------

bool BattleChooserView::IsHolidaySeason(std::chrono::system_clock::time_point now) {
    // The window runs from 15 January to 21 February, both included, and is judged in UTC, so the
    // player's time zone does not shift it. tm_mon counts from 0, hence the + 1: 14 January gives
    // month 1, day 14 and false; 21 February gives month 2, day 21 and true.
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&t, &utc);
    const int month = utc.tm_mon + 1;
    const int day = utc.tm_mday;
    return (month == 1 && day > 14) || (month == 2 && day < 22);
}

void BattleChooserView::Start() { WireOnce(); }

// Start and Reset both come here, and whichever runs first does the work. Without the flag a
// second pass would add the listeners again, and one click would run its handler twice.
void BattleChooserView::WireOnce() {
    if (wired_) return;
    wired_ = true;
    if (auto* drop = savedUid.get())
        drop->onValueChanged.AddListener([this](int option) {
            if (SavedUidChosen) SavedUidChosen(option);
        });
    if (auto* b = SelectHolidayButt.get()) b->gameObject().SetActive(IsHolidaySeason(platform::clock::Now()));
    for (Mode m : {Mode::Battle, Mode::Breeder, Mode::Showcase, Mode::Holiday})
        if (auto* b = ModeButton(m)) b->onClick.AddListener([this, m] { SelectMode(m); });
    if (auto* b = StartBattleButt.get()) b->onClick.AddListener([this] { OnStart(); });
    if (auto* b = CloseButt.get()) b->onClick.AddListener([this] { Close(); });
    // The template is only the pattern for SpawnOwnedScroller's clones and stays hidden itself.
    if (auto* t = CharPortraitTemplate.get()) t->SetActive(false);
    for (const auto& slot : CharPortraits) {
        auto* tile = slot.get();
        if (!tile) continue;
        // The tile's character is read at the click, not here, because setPortraits puts other
        // characters on the same tiles later.
        engine::Handle<CharacterPortraitItem> handle(tile);
        if (auto* b = tile->portraitButt.get())
            b->onClick.AddListener([this, handle] {
                if (auto* t = handle.get()) checkCharButt(t->cachedCh);
            });
    }
}

engine::Button* BattleChooserView::ModeButton(Mode mode) const {
    switch (mode) {
        case Mode::Battle: return SelectSlimeButt.get();
        case Mode::Breeder: return SelectGeneButt.get();
        case Mode::Showcase: return SelectCardMakerButt.get();
        case Mode::Holiday: return SelectHolidayButt.get();
        default: return nullptr;
    }
}

// The mode is not stored: it is read back from the description panel that SelectMode left active.
// The panel's index is the mode's numeric value, so the order of DescObjs and of the enum must
// match.
BattleChooserView::Mode BattleChooserView::CurrentMode() const {
    for (int i = 0; i < 4; ++i)
        if (auto* d = DescObjs[static_cast<std::size_t>(i)].get(); d && d->activeSelf()) return static_cast<Mode>(i);
    return Mode::None;
}

// Buttons, titles and panels share one index, so a new mode has to take the same place in titles,
// DescObjs and the enum. The chosen mode's button stops being interactable, and BreederShown
// depends on exactly that.
void BattleChooserView::SelectMode(Mode mode) {
    auto& loc = platform::Loc();
    const std::string titles[4] = {
        loc.Get("SlimeValley_Title", "Slime Valley"),
        loc.Get("GeneSplicer_Title", "Gene Splicer"),
        showcaseName,
        loc.Get("HolidayCard_Title", "Holiday Card"),
    };
    for (int i = 0; i < 4; ++i) {
        const Mode m = static_cast<Mode>(i);
        auto* b = ModeButton(m);
        if (b) {
            b->interactable = m != mode;
            if (auto* title = b->gameObject().FindInChildren("DomainTitle"))
                if (auto* t = title->GetComponent<engine::Text>())
                    t->text = std::string(m == mode ? "<color=#4F5254>" : "<color=#FFFFFF>") +
                              titles[static_cast<std::size_t>(i)] + "</color>";
        }
        if (auto* d = DescObjs[static_cast<std::size_t>(i)].get()) d->SetActive(m == mode);
    }
    switch (mode) {
        case Mode::Battle:
        case Mode::Breeder:
            // Holiday mode cuts the party to its first member and hides the other tiles; this
            // brings both back from the stored slots. The flag is raised by the Holiday case
            // below.
            if (needToDoHolidaySetup) setHolidayArea(false);
            break;
        case Mode::Holiday:
            needToDoHolidaySetup = true;
            setHolidayArea(true);
            break;
        case Mode::Showcase:
            if (RebuildSavedUids) RebuildSavedUids();
            break;
        default: break;
    }
}

// ---- party -------------------------------------------------------------------------

void BattleChooserView::Reset() {
    // Reset may come before Start has run, so the wiring is made sure of first.
    WireOnce();
    if (auto* bm = BMView.get())
        if (auto* area = bm->BattleAreaHolder.get()) area->SetActive(false);
    gameObject().SetActive(true);
    selectedChars.clear();
    auto* mvc = MainVC.get();
    // The gift counts as taken only when the preference and the first catalogue character's copies
    // agree. A preference of 1 with 0 copies runs the gift again.
    const bool giftTaken = PrefKeys::AmberDidJoin.Get() >= 1 && mvc && !mvc->CharDataList().data.empty() &&
                           mvc->CharDataList().data[0] && mvc->CharDataList().data[0]->CopiesOwned != 0;
    if (giftTaken) {
        if (auto* o = AmberJoin.get()) o->SetActive(false);
        SetupChars(false);
    } else {
        FirstVisitGift();
    }
    // Shows the party and also writes it back, so ids that SetupChars could not resolve drop out
    // of the stored slots.
    setPortraits();
}

void BattleChooserView::FirstVisitGift() {
    auto* mvc = MainVC.get();
    if (!mvc || mvc->CharDataList().data.empty() || !mvc->CharDataList().data[0]) return;
    // Set only after the catalogue check above, so a visit without catalogue data leaves the gift
    // due at the next Reset.
    PrefKeys::AmberDidJoin.Set(1);
    auto& loc = platform::Loc();
    if (auto* t = AmberJoinTxt.get())
        t->text = loc.Format("JoinParty", {loc.Get("CharMemNames/MemeName_1", mvc->CharDataList().data[0]->Nickname())});
    if (auto* o = AmberJoin.get()) o->SetActive(true);

    const CharacterPtr gift = mvc->CharDataList().data[0];
    gift->CopiesOwned += 1;
    gift->JoinTimestamp = DBLocal::ConvertDateTimeToTimestamp(platform::clock::Now());
    // Copies and join time are both set before this save, so they are stored together.
    auto& db = DBLocal::Instance();
    db.SaveCharacterInfo(*gift);

    // With a starter chosen, it takes slot 0 and the gift slot 1; without one the gift comes
    // first. Reset stores this party through setPortraits, replacing what the slots held.
    if (auto starter = ChosenStarter()) selectedChars.push_back(starter);
    selectedChars.push_back(gift);

    mvc->MarkNewlyPulled(gift->CharID);
    mvc->SaveNewlyPulled();
    mvc->ShowNewCharAlert();
    // The mail reward needs the first member's arrival: its button may show now.
    mvc->RefreshMailButton();
}

// The stored choice counts from 1: 1 gives data[0] and 2 gives data[1]. Zero, a negative value or
// one past the list gives null.
CharacterPtr BattleChooserView::ChosenStarter() const {
    auto* mvc = MainVC.get();
    const std::int32_t chosen = PrefKeys::ChoseStarter.Get();
    if (!mvc || chosen < 1 || static_cast<std::size_t>(chosen) > mvc->MainCharactersList().data.size()) return nullptr;
    return mvc->MainCharactersList().data[static_cast<std::size_t>(chosen - 1)];
}

// The normal table wins over the cursed one when both hold the id. A null entry counts as not
// found, so the search goes on to the second table.
CharacterPtr BattleChooserView::Lookup(std::int32_t id) const {
    auto* mvc = MainVC.get();
    if (!mvc) return nullptr;
    const CharacterMap& charRef = mvc->CharRefTable();
    const CharacterMap& cursed = mvc->CursedCharTable();
    if (auto it = charRef.find(id); it != charRef.end() && it->second) return it->second;
    if (auto it = cursed.find(id); it != cursed.end() && it->second) return it->second;
    return nullptr;
}

// Rebuilds the party from the stored slots without writing them, so Holiday mode's cut to one
// member leaves the stored slots as they were. Empty or unknown slots are skipped and the rest
// move up: ids 5, -1, 7, -1, with 5 and 7 both found, give a party of two at positions 0 and 1.
void BattleChooserView::SetupChars(bool onlyLeaveFirst) {
    selectedChars.clear();
    const std::size_t slots = onlyLeaveFirst ? 1 : kSlots;
    for (std::size_t i = 0; i < slots; ++i) {
        // A negative id marks an empty slot, which setPortraits writes as -1. For the main
        // characters, a choice of 1 gives kFirstMainCharacter and a choice of 2 the id after it.
        std::int32_t id = PrefKeys::BattleSelected(static_cast<int>(i)).Get();
        if (id < 0) continue;
        // Either main character stands for the one the player has now.
        if (id == ids::kFirstMainCharacter || id == ids::kFirstMainCharacter + 1)
            id = ids::kFirstMainCharacter - 1 + PrefKeys::ChoseStarter.Get();
        if (CharacterPtr ch = Lookup(id)) selectedChars.push_back(ch);
    }
}

// The party has no gaps, so tile i shows member i and tiles past its end get a null character. The
// same pass stores the slots: with two members, slots 0 and 1 get their ids and 2 and 3 get -1. A
// swap that skipped this would be lost at the next SetupChars.
void BattleChooserView::setPortraits() {
    for (std::size_t i = 0; i < CharPortraits.size(); ++i) {
        const CharacterPtr ch = i < selectedChars.size() ? selectedChars[i] : nullptr;
        if (auto* tile = CharPortraits[i].get()) tile->SetPortrait(ch, "none");
        if (i < kSlots) PrefKeys::BattleSelected(static_cast<int>(i)).Set(ch ? ch->CharID : -1);
    }
}

void BattleChooserView::setHolidayArea(bool isHoliday) {
    if (auto* o = HolidayToFromHolder.get()) o->SetActive(isHoliday);
    // OnStart uses only the first member for the holiday card, so just tile 0 stays visible there.
    for (std::size_t i = 0; i < CharPortraits.size(); ++i)
        if (auto* tile = CharPortraits[i].get()) tile->gameObject().SetActive(i == 0 || !isHoliday);
    SetupChars(isHoliday);
}

// ---- scroller ------------------------------------------------------------------------

bool BattleChooserView::BreederShown() const {
    // SelectMode disables the button of the mode it shows, so a disabled button means the breeder
    // is open. A missing button reads as not shown.
    auto* b = SelectGeneButt.get();
    return b && !b->interactable;
}

// Remembers whom the clicked tile holds, null for an empty one; presetSwapToChar later chooses
// from it between adding, swapping and removing.
void BattleChooserView::checkCharButt(const CharacterPtr& ch) {
    cachedSwappingChar = ch;
    SpawnOwnedScroller();
}

bool BattleChooserView::isAlreadySelected(const CharacterPtr& ch) const {
    if (!ch) return false;
    // Compared by id, not by pointer, so two records of one character count as the same member.
    return std::any_of(selectedChars.begin(), selectedChars.end(),
                       [&](const CharacterPtr& m) { return m && m->CharID == ch->CharID; });
}

// Rebuilds the list from scratch at each opening: party members first with their mark on, then the
// other owned characters, both by ascending level. In breeder mode cursed characters join: those
// in the party are sorted in with it, the others follow at the very end in table order.
void BattleChooserView::SpawnOwnedScroller() {
    if (auto* holder = CharScrollHolder.get()) holder->SetActive(true);
    for (const auto& tile : spawnedSelectablePortraits)
        if (auto* o = tile.get()) o->Destroy();
    spawnedSelectablePortraits.clear();
    auto* mvc = MainVC.get();
    auto* tmpl = CharPortraitTemplate.get();
    if (!mvc || !tmpl || !tmpl->parent()) return;

    std::vector<std::int32_t> partyIds;
    for (const auto& m : selectedChars)
        if (m) partyIds.push_back(m->CharID);
    auto inParty = [&](const CharacterDataTree& ch) {
        return std::find(partyIds.begin(), partyIds.end(), ch.CharID) != partyIds.end();
    };

    // Level -> characters, each level in the order met; std::map keeps the
    // levels ascending.
    std::map<std::int32_t, std::vector<CharacterPtr>> partyMap, othersMap;
    auto place = [&](const CharacterPtr& ch) {
        (inParty(*ch) ? partyMap : othersMap)[ch->Level()].push_back(ch);
    };
    const CharacterDatabase& charData = mvc->CharDataList();
    // Walked backwards, so within a level the later catalogue entry comes first: owned A at level
    // 5, B at 1 and C at 5 give B, C, A when none is in the party.
    for (auto it = charData.data.rbegin(); it != charData.data.rend(); ++it) {
        const CharacterPtr& ch = *it;
        if (ch && ch->CopiesOwned >= 1 && ch->Element != eElementType::None) place(ch);
    }
    // The starter is always there, whatever its copies and element. (A stored
    // choice of 0 would point before the list; it is left out then.)
    const std::int32_t chosen = std::min(std::max(PrefKeys::ChoseStarter.Get(), 0), 2);
    const CharacterDatabase& mains = mvc->MainCharactersList();
    if (chosen >= 1 && static_cast<std::size_t>(chosen) <= mains.data.size())
        if (const auto& starter = mains.data[static_cast<std::size_t>(chosen - 1)]) place(starter);

    const bool breeder = BreederShown();
    const std::string type = breeder ? "gene" : "level";
    if (breeder)
        for (const auto& [id, ch] : mvc->CursedCharTable())
            if (ch && inParty(*ch)) partyMap[ch->Level()].push_back(ch);

    auto spawn = [&](const CharacterPtr& ch, bool selected) {
        engine::GameObject& clone = engine::Instantiate(*tmpl, *tmpl->parent());
        clone.SetName(ch->Name);
        auto* tile = clone.GetComponent<CharacterPortraitItem>();
        if (tile) {
            tile->SetPortrait(ch, type);
            if (auto* b = tile->portraitButt.get()) {
                if (auto* mark = b->gameObject().FindInChildren("selected")) mark->SetActive(selected);
                // The handler takes its own copy of ch, because the reference may point into the
                // local maps, which end with this function.
                b->onClick.AddListener([this, ch] { presetSwapToChar(ch); });
            }
        }
        // Kept so that the next opening can destroy this clone.
        spawnedSelectablePortraits.emplace_back(&clone);
        // The clone comes from a hidden template, so it is switched on explicitly, once it is
        // filled.
        clone.SetActive(true);
    };
    for (const auto& [level, chars] : partyMap)
        for (const auto& ch : chars) spawn(ch, true);
    for (const auto& [level, chars] : othersMap)
        for (const auto& ch : chars) spawn(ch, false);
    if (breeder)
        for (const auto& [id, ch] : mvc->CursedCharTable())
            if (ch && !inParty(*ch)) spawn(ch, false);
}

// Works out one action from the clicked tile's character (cached) and the chosen one (ch). Cached
// A and chosen A removes A; nothing cached and a B outside the party adds B; cached A and such a B
// swaps them. Choosing a different character who is already in the party does nothing and leaves
// the list open, so nobody is added twice.
void BattleChooserView::presetSwapToChar(const CharacterPtr& ch) {
    const CharacterPtr cached = cachedSwappingChar;
    enum class Action { None, Remove, Add, Swap } action = Action::None;
    if (!cached && !ch) action = Action::None;
    else if (cached && ch && cached->CharID == ch->CharID) action = Action::Remove;
    else if (isAlreadySelected(ch)) action = Action::None;
    else if (!ch) action = Action::None;  // only "nothing" can be chosen from a filled slot's list
    else action = cached ? Action::Swap : Action::Add;
    if (action == Action::None) return;

    auto removeId = [this](std::int32_t id) {
        auto it = std::find_if(selectedChars.begin(), selectedChars.end(),
                               [id](const CharacterPtr& m) { return m && m->CharID == id; });
        if (it != selectedChars.end()) selectedChars.erase(it);
    };
    // The old member leaves and the new one goes to the end, not into the old place: swapping A
    // for B in the party A, C gives C, B.
    if (cached) removeId(cached->CharID);
    if (action == Action::Remove) removeId(ch->CharID);
    if (action == Action::Add || action == Action::Swap) selectedChars.push_back(ch);
    setPortraits();
    if (auto* holder = CharScrollHolder.get()) holder->SetActive(false);
}

// ---- start button ----------------------------------------------------------------------

void BattleChooserView::OnStart() {
    const Mode mode = CurrentMode();
    // The showcase needs no party, only text in the uid field, so it is handled before the check
    // for an empty party.
    if (mode == Mode::Showcase) {
        if (!Blank(FieldText(inputUid))) {
            if (GetPlayerInfo) GetPlayerInfo();
            else engine::Log::Warn("no showcase lookup in this scene");
        }
        return;
    }
    if (selectedChars.empty()) return;
    const CharacterPtr& first = selectedChars.front();
    if (mode == Mode::Holiday) {
        if (auto* img = HolidayCharIcon.get()) img->sprite = first->Portrait;
        if (auto* img = HolidayCharSplash.get()) img->sprite = first->Splash;
        auto& loc = platform::Loc();
        const std::string toName = FieldText(HolidayToField);
        const std::string fromName = FieldText(HolidayFromField);
        // A blank name falls back to You for the recipient and Me for the sender.
        const std::string to = loc.Format("HolidayTo", {Blank(toName) ? std::string("You") : toName});
        const std::string from = "\u2665 " + (Blank(fromName) ? std::string("Me") : fromName);
        const std::string desc = loc.Format("HolidayDescCNY", {first->Nickname()});
        if (HoliCardSetInfo) HoliCardSetInfo(to, from, desc);
        else engine::Log::Warn("no holiday card in this scene");
        return;
    }
    if (mode == Mode::Breeder) {
        // The breeder needs at least two members and is handed the whole party, not just the first
        // two.
        if (selectedChars.size() >= 2) {
            if (PassCharList) PassCharList(selectedChars);
            else engine::Log::Warn("no breeder in this scene");
        } else {
            engine::Log::Line("not enough chars....");
        }
        return;
    }
    std::vector<CharacterPtr> fighters;
    // Members with ids above the second main character's stay out of the battle, though the party
    // and its stored slots keep them.
    for (const auto& m : selectedChars)
        if (m && m->CharID <= ids::kFirstMainCharacter + 1) fighters.push_back(m);
    auto* bm = BMView.get();
    if (!bm) return;
    // Reset hides this area, so it is shown again here, before the fighters are handed over.
    if (auto* area = bm->BattleAreaHolder.get()) area->SetActive(true);
    bm->SetCharacters(fighters);
}

// ---- leaving ----------------------------------------------------------------------------

void BattleChooserView::Close() {
    // The list is closed as well, or it would still be open when the hub is shown again.
    if (auto* holder = CharScrollHolder.get()) holder->SetActive(false);
    gameObject().SetActive(false);
}

bool BattleChooserView::OnKeyDown(engine::Key key) {
    // Escape goes back one step at a time: with the character list open, the first press closes
    // only the list and the next one the hub. False means the key was not used here.
    if (key != engine::Key::Escape || !gameObject().activeInHierarchy()) return false;
    if (auto* holder = CharScrollHolder.get(); holder && holder->activeSelf()) {
        holder->SetActive(false);
        return true;
    }
    Close();
    return true;
}

}  // namespace game
