/*
 * Builds the collection's tiles, fills the detail pane for the selected one and keeps both in step
 * with the host's records. Start wires the buttons and creates the tiles. A tile click runs
 * through OnTileClicked to displayChar, which stores the character in lastSetChar, and the voice,
 * rename, constellation and doll controls then act on that record. OnEnable works through the
 * host's lists of newly pulled and newly bred ids, adding, repainting or removing tiles, and
 * leaves the scroll to LateUpdate. Balance, chosen main character and pull statistics are read
 * from PrefKeys when needed, not cached here.
 */
#include "game/collection/CharacterArchiveView.h"

// Sections: first start · tiles · detail pane · controls · shown and hidden ·
// luck rater.

#include <algorithm>
#include <chrono>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/collection/CharacterPortraitItem.h"
#include "game/host/ArchiveHost.h"
#include "game/host/DollView.h"
#include "game/persistence/DBLocal.h"
#include "game/persistence/PrefKeys.h"
#include "platform/localization/Localization.h"
#include "platform/localization/ShortDate.h"

namespace game {

namespace {

void Show(const engine::Handle<engine::GameObject>& o, bool on) {
    if (auto* g = o.get()) g->SetActive(on);
}

template <typename T>
void ShowWidget(const engine::Handle<T>& w, bool on) {
    if (auto* c = w.get()) c->gameObject().SetActive(on);
}
// For a doll handle this overload wins over the template, because a plain function is preferred on
// an equal match. It switches the rig's ViewObject, not the object that carries the component.
void ShowWidget(const engine::Handle<DollView>& w, bool on) {
    if (auto* d = w.get()) d->ViewObject().SetActive(on);
}

// The two main characters hold consecutive ids. They share the single mcPortrait tile and are kept
// out of savedPortraits and its lookup.
bool IsMainCharacterId(std::int32_t id) { return id == ids::kFirstMainCharacter || id == ids::kFirstMainCharacter + 1; }

// An empty string counts as blank too, since the search then finds nothing and returns npos.
bool Blank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

// The picture of a constellation level: entry i of ConSprs, when it is there.
bool HasConPicture(const CharacterDataTree& ch, std::size_t i) { return i < ch.ConSprs.size() && ch.ConSprs[i]; }

// The length 7 covers the "#" and six digits, so the text passed in must have exactly that form.
engine::Color Hex(const char* text) {
    engine::Color c;
    engine::Color::FromHex(text, 7, c);
    return c;
}

}  // namespace

// ---- first start -------------------------------------------------------------------

void CharacterArchiveView::Start() {
    Show(CharPortraitTemplate, false);

    for (std::size_t i = 0; i < CharWepButt.size(); ++i)
        if (auto* b = CharWepButt[i].get()) b->onClick.AddListener([this, i] { ShowCharacterGrid(i == 0); });
    if (auto* b = IcoSFX.get()) b->onClick.AddListener([this] { PlayVoice(); });
    for (std::size_t i = 0; i < conButts.size(); ++i) {
        // One colour is pushed per button, white for a missing button or image, so that
        // conButtColors_ keeps the same indexes as conButts.
        auto* img = conButts[i] ? conButts[i]->gameObject().GetComponent<engine::Image>() : nullptr;
        conButtColors_.push_back(img ? img->color : engine::Color::White());
        if (auto* b = conButts[i].get()) {
            // Stays off until displayChar finds a level that the shown character has unlocked and
            // has a picture for.
            b->interactable = false;
            b->onClick.AddListener([this, i] { ShowConstellation(i); });
        }
    }
    if (auto* b = IcoGene.get()) b->onClick.AddListener([this] { ToggleSplashAndDoll(); });
    if (auto* b = whaleRenameButt.get()) b->onClick.AddListener([this] { OnRename(); });
    if (auto* b = RegenderButt.get()) b->onClick.AddListener([this] { SwapMainCharacter(); });
    if (auto* b = CloseButt.get()) b->onClick.AddListener([this] { Close(); });
    if (auto* f = whaleRenameField.get()) f->onSubmit.AddListener([this](const std::string&) { OnRename(); });

    // Without a host there is nothing to list, but the start still counts as done and the buttons
    // stay wired.
    if (!MainVC) {
        started_ = true;
        return;
    }
    const auto& chars = MainVC->CharDataList().data;
    // Walks the catalogue backwards, so the last entry gets the first tile and is the one
    // selected. With 40 entries, entry 39 is created first with isSelected true.
    for (std::size_t i = chars.size(); i-- > 0;) createPortrait(chars[i], i + 1 == chars.size());
    if (!chars.empty()) createPortrait(MainVC->MailCharacter(), false);

    // Owned weapons go in with rarity 5 first and then the rest, both newest index first. Weapons
    // with no copy get no tile here; OnEnable adds one when a pull brings them in.
    std::vector<CharacterPtr> fiveStars, others;
    const auto& weps = MainVC->WepDataList().data;
    for (std::size_t i = weps.size(); i-- > 0;) {
        const CharacterPtr& w = weps[i];
        if (!w || w->CopiesOwned < 1) continue;
        (w->Rarity == 5 ? fiveStars : others).push_back(w);
    }
    for (const auto& w : fiveStars) createPortrait(w, false);
    for (const auto& w : others) createPortrait(w, false);

    // "choseStarter" 1 or 2; larger values count as 2, and an impossible
    // smaller one as 1.
    const auto& mcs = MainVC->MCDataList().data;
    const std::int32_t chosen = std::clamp(PrefKeys::ChoseStarter.Get(), 1, 2);
    // The stored choice counts from 1, so 2 reads mcs[1]. The size check covers a list shorter
    // than the choice.
    if (static_cast<std::size_t>(chosen) <= mcs.size()) createPortrait(mcs[static_cast<std::size_t>(chosen - 1)], false);

    for (const auto& [id, ch] : MainVC->CursedCharRefMap()) createPortrait(ch, false);
    started_ = true;
}

// ---- tiles --------------------------------------------------------------------------

void CharacterArchiveView::createPortrait(const CharacterPtr& ch, bool isSelected) {
    if (!ch) return;
    const std::int32_t id = ch->CharID;
    // Catches doubles just for ids that are filed in savedPortraitLookup. Main and bred characters
    // never enter it, so their callers must avoid adding them twice. An entry whose handle is
    // empty does not block a new tile.
    if (savedPortraitLookup.contains(id) && savedPortraitLookup[id].get()) {
        engine::Log::Line("trying to add already existing ", id, ", named ", ch->Name);
        return;
    }
    engine::GameObject* tmpl = CharPortraitTemplate.get();
    if (!tmpl || !tmpl->parent()) return;
    // Weapons go to their own area when the scene sets one; other tiles, and weapons without that
    // area, become siblings of the template.
    engine::GameObject* parent = IsWeaponId(id) && WeaponTileArea ? WeaponTileArea.get() : tmpl->parent();
    engine::GameObject& copy = engine::Instantiate(*tmpl, *parent);
    copy.SetName(ch->Name);
    auto* tile = copy.GetComponent<CharacterPortraitItem>();
    if (!tile) {
        copy.Destroy();
        return;
    }
    // The type decides the label: "gene" gives a bred character its full nickname, while the empty
    // type gives the shortened one.
    tile->SetPortrait(ch, IsAuthoredId(id) ? "" : "gene");
    // The click handler holds a handle instead of a pointer, so a press that arrives after the
    // tile is destroyed finds null and does nothing.
    engine::Handle<CharacterPortraitItem> handle(tile);
    if (auto* b = tile->portraitButt.get())
        b->onClick.AddListener([this, handle] {
            if (auto* t = handle.get()) OnTileClicked(*t);
        });

    // Each tile is filed in exactly one register, and RefreshTilesOf picks the register by the
    // same tests. Change both together.
    if (IsMainCharacterId(id)) {
        mcPortrait = handle;
    } else if (IsAuthoredId(id)) {
        savedPortraits.push_back(handle);
        savedPortraitLookup[id] = handle;
    } else {
        savedCursedPortraits.push_back(handle);
    }
    // The template is switched off in Start, so the copy's state is set explicitly. Aloy stays
    // hidden until a copy is owned; OnEnable repeats this check at later showings.
    copy.SetActive(!(id == ids::kAloy && ch->CopiesOwned <= 0));
    if (isSelected) OnTileClicked(*tile);
}

// Selects a tile and marks its character as seen. One frame object serves the whole grid and is
// moved under the clicked tile.
void CharacterArchiveView::OnTileClicked(CharacterPortraitItem& tile) {
    if (auto* frame = SelectedFrame.get()) {
        frame->SetParent(&tile.gameObject());
        frame->SetActive(true);
    }
    const CharacterPtr ch = tile.cachedCh;
    if (!ch) return;
    if (MainVC) {
        auto& fresh = MainVC->NewPulledCharsToClear();
        const auto before = fresh.size();
        // Takes out every occurrence of the id: clicking 10 turns 10, 12, 10 into 12. OnEnable
        // loops over this same list, so no tile may be selected inside that loop.
        fresh.erase(std::remove(fresh.begin(), fresh.end(), ch->CharID), fresh.end());
        // The store is written only when the list really shrank, so clicking a tile that is not
        // new costs no save. The saved record holds the ids still unseen, and the alert goes out
        // with the last of them.
        if (fresh.size() != before) {
            BannerHistory general;
            general.BannerType = "general";
            general.NewItems = fresh;
            DBLocal::Instance().SavePullHistory(general);
            if (fresh.empty())
                if (auto* alert = MainVC->NewCharAlertObject()) alert->SetActive(false);
            tile.SetCharIsNew();
        }
    }
    displayChar(ch);
}

// Marks the tile for repainting; the picture and label change in the tile's own LateUpdate.
void CharacterArchiveView::RefreshTilesOf(std::int32_t id) {
    auto refresh = [id](const engine::Handle<CharacterPortraitItem>& h) {
        if (auto* t = h.get(); t && t->cachedCh && t->cachedCh->CharID == id) t->RefreshPortrait();
    };
    if (IsMainCharacterId(id)) refresh(mcPortrait);
    else if (IsAuthoredId(id)) std::for_each(savedPortraits.begin(), savedPortraits.end(), refresh);
    else std::for_each(savedCursedPortraits.begin(), savedCursedPortraits.end(), refresh);
}

// ---- detail pane -------------------------------------------------------------------

engine::Color CharacterArchiveView::ElementTint(const CharacterDataTree& ch) const {
    // A character without an element has no entry in the table; its markers
    // take the neutral colour instead of reading before the table's start.
    const int index = static_cast<int>(ch.Element) - 1;
    // Element value 1 reads entry 0. A missing host or a value past the table's end gives the
    // neutral colour as well.
    if (!MainVC || index < 0) return NeutralConColor;
    const auto& colours = MainVC->ElementColorsList();
    if (static_cast<std::size_t>(index) >= colours.size()) return NeutralConColor;
    return colours[static_cast<std::size_t>(index)];
}

// Fills the whole pane from one record and makes it the target of the other controls. It also
// closes the rename field, so a name typed but not submitted is dropped. A null record leaves the
// pane as it was.
void CharacterArchiveView::displayChar(const CharacterPtr& ch) {
    if (!ch) return;
    lastSetChar = ch;
    ShowWidget(whaleRenameButt, true);
    ShowWidget(whaleRenameField, false);

    // Bred characters are shown as dolls whatever the toggle says. Authored ones follow
    // showSplashInstead, and fall back to the splash when they have no body.
    const bool useDoll = !IsAuthoredId(ch->CharID) || (!showSplashInstead && ch->BodyType != eBodyType::None);
    ShowWidget(doll2D, useDoll);
    ShowWidget(charSplash, !useDoll);
    if (useDoll) {
        if (auto* d = doll2D.get()) d->SetDoll(ch);
    } else if (auto* s = charSplash.get()) {
        s->sprite = ch->Splash;
    }

    if (auto* t = charNameTxt.get()) t->text = ch->Nickname();
    // The first copy is level 0, so 3 copies read "C2" and no copy gives an empty text.
    if (auto* t = conTxt.get()) t->text = ch->CopiesOwned > 0 ? "C" + std::to_string(ch->CopiesOwned - 1) : "";
    if (auto* t = charJoinTxt.get()) {
        if (ch->JoinTimestamp > 0) {
            // The time of day is dropped before formatting, so the date shown is the day the
            // timestamp falls in.
            const auto when = DBLocal::ConvertLongToTimestamp(ch->JoinTimestamp);
            t->text = platform::Localization::FillPlaceholders(
                platform::Loc().Get("ArchiveJoined", "Joined {0}"),
                {platform::ShortDate(std::chrono::floor<std::chrono::days>(when))});
        } else {
            t->text = ch->CopiesOwned > 0 ? platform::Loc().Get("ArchiveJoinedUnknown", "Joined ???")
                                          : platform::Loc().Get("ArchiveNotObtained", "Not yet obtained");
        }
    }

    // Overwrites the two texts set above: a weapon with 3 copies reads "R3" and has no join line.
    // The constellation markers are left as they were.
    if (IsWeaponId(ch->CharID)) {
        if (auto* t = conTxt.get()) t->text = "R" + std::to_string(ch->CopiesOwned);
        if (auto* t = charJoinTxt.get()) t->text.clear();
    } else {
        const engine::Color tint = ElementTint(*ch);
        for (std::size_t i = 0; i < conUnlocks.size(); ++i) {
            // Marker i needs i + 2 copies: with 3 copies, markers 0 and 1 are unlocked. Both sides
            // are signed, so 0 copies compare against -1 instead of wrapping to a huge number.
            const bool unlocked = static_cast<std::int64_t>(i) < static_cast<std::int64_t>(ch->CopiesOwned) - 1;
            Show(conUnlocks[i], unlocked);
            if (i < conLocks.size()) Show(conLocks[i], !unlocked);
            if (unlocked)
                if (auto* g = conUnlocks[i].get())
                    if (auto* img = g->GetComponent<engine::Image>()) img->color = tint;
        }
        for (std::size_t i = 0; i < conButts.size(); ++i) {
            auto* b = conButts[i].get();
            if (!b) continue;
            // Same bound as the markers above, and the level must also have a picture to show.
            b->interactable = static_cast<std::int64_t>(i) <= static_cast<std::int64_t>(ch->CopiesOwned) - 2 && HasConPicture(*ch, i);
            // A locked level goes back to its plain colour, so the previous
            // character's tint does not linger on it.
            if (auto* img = b->gameObject().GetComponent<engine::Image>())
                img->color = b->interactable ? tint : (i < conButtColors_.size() ? conButtColors_[i] : img->color);
        }
    }

    ShowWidget(IcoGene, ch->BodyType != eBodyType::None);
    ShowWidget(IcoSFX, static_cast<bool>(ch->VoiceENG));
    ShowWidget(RegenderButt, IsMainCharacterId(ch->CharID));
    if (IsMainCharacterId(ch->CharID)) colorText();
    // Returns the music to the archive's level after PlayVoice has lowered it to 0.2.
    SetMusicVolume(0.5f);
}

// Uses the same bound as the refusal in SwapMainCharacter: a balance of 99 gets the first colour,
// 100 the second.
void CharacterArchiveView::colorText() {
    if (auto* t = RegenderCost.get()) t->color = Hex(PrefKeys::PlayerPrimos.Get() < kSwapCost ? "#FF4139" : "#B0903C");
}

// ---- controls -------------------------------------------------------------------------

void CharacterArchiveView::ShowConstellation(std::size_t i) {
    if (!lastSetChar) return;
    if (static_cast<std::int64_t>(i) > static_cast<std::int64_t>(lastSetChar->CopiesOwned) - 2) return;
    if (!HasConPicture(*lastSetChar, i)) return;
    if (auto* s = charSplash.get()) s->sprite = lastSetChar->ConSprs[i];
}

// Index 0 of both arrays is the character grid and index 1 the weapon grid. The button of the grid
// on show is disabled, and the row of constellation markers, found as the first marker's parent,
// appears with the characters.
void CharacterArchiveView::ShowCharacterGrid(bool characters) {
    if (auto* b = CharWepButt[0].get()) b->interactable = !characters;
    if (auto* b = CharWepButt[1].get()) b->interactable = characters;
    Show(CharWepArea[0], characters);
    Show(CharWepArea[1], !characters);
    if (!conUnlocks.empty())
        if (auto* marker = conUnlocks[0].get())
            if (auto* row = marker->parent()) row->SetActive(characters);
}

void CharacterArchiveView::SetMusicVolume(float volume) {
    if (auto* bgm = AudioManager::Instance(scene()).AudioSourceBGM()) bgm->SetVolume(volume);
}

// Stops the previous clip first so two voices do not overlap. VoiceCN plays for language settings
// 1 and 2 when the record has it; otherwise VoiceENG plays, and a record without VoiceENG plays
// nothing.
void CharacterArchiveView::PlayVoice() {
    if (!lastSetChar || !lastSetChar->VoiceENG) return;
    AudioManager& audio = AudioManager::Instance(scene());
    if (auto* sfx = audio.AudioSourceSfx()) sfx->Stop();
    SetMusicVolume(0.2f);
    const std::int32_t lang = PrefKeys::PlayerLang.Get();
    const bool chinese = lastSetChar->VoiceCN && (lang == 1 || lang == 2);
    if (auto* sfx = audio.AudioSourceSfx()) sfx->PlayOneShot(chinese ? lastSetChar->VoiceCN : lastSetChar->VoiceENG, 1.0f);
}

void CharacterArchiveView::ToggleSplashAndDoll() {
    if (!lastSetChar || lastSetChar->CharID > ids::kFirstMainCharacter + 1 || lastSetChar->BodyType == eBodyType::None) return;
    // Goes by what is on screen, not by the flag, since displayChar may show a doll while
    // showSplashInstead is still true. The flag written below then steers later calls of
    // displayChar for authored characters.
    const bool splashShowing = charSplash && charSplash->gameObject().activeSelf();
    if (splashShowing) {
        ShowWidget(charSplash, false);
        ShowWidget(doll2D, true);
        showSplashInstead = false;
        if (auto* d = doll2D.get()) d->SetDoll(lastSetChar);
    } else {
        ShowWidget(doll2D, false);
        ShowWidget(charSplash, true);
        if (auto* s = charSplash.get()) s->sprite = lastSetChar->Splash;
        showSplashInstead = true;
    }
}

// Works in two steps: the first call opens an empty field with the current name as placeholder,
// the second takes the text and closes it. The rename button and the field's submit both come
// here.
void CharacterArchiveView::OnRename() {
    auto* field = whaleRenameField.get();
    if (!lastSetChar || !field) return;
    if (!field->gameObject().activeSelf()) {
        field->SetTextWithoutNotify("");
        if (auto* p = field->placeholder.get())
            if (auto* t = p->GetComponent<engine::Text>()) t->text = lastSetChar->Nickname();
        field->gameObject().SetActive(true);
        return;
    }
    const std::string typed = field->text();
    // Blank input closes the field and keeps the old name. Other text is stored as typed, with any
    // spaces around it.
    if (!Blank(typed)) {
        lastSetChar->MemeName = typed;
        if (auto* t = charNameTxt.get()) t->text = typed;
        RefreshTilesOf(lastSetChar->CharID);
        DBLocal::Instance().SaveCharacterInfo(*lastSetChar);
    }
    field->gameObject().SetActive(false);
}

// All checks come before the first write, so a refused swap changes neither the choice nor the
// balance.
void CharacterArchiveView::SwapMainCharacter() {
    auto* tile = mcPortrait.get();
    if (!tile || !MainVC) return;
    const std::int32_t balance = PrefKeys::PlayerPrimos.Get();
    if (balance < kSwapCost) return;
    const auto& mcs = MainVC->MCDataList().data;
    const std::int32_t was = PrefKeys::ChoseStarter.Get();
    // This is an index, while the stored choice counts from 1: a stored 1 leads to index 1 and is
    // saved as 2, any other value leads to index 0 and is saved as 1.
    const std::size_t next = was == 1 ? 1 : 0;
    if (next >= mcs.size() || !mcs[next]) return;
    PrefKeys::ChoseStarter.Set(was == 1 ? 2 : 1);
    // The tile object stays the same and just gets the other record, so mcPortrait and its click
    // handler remain valid.
    tile->SetPortrait(mcs[next], "none");
    displayChar(mcs[next]);
    PrefKeys::PlayerPrimos.Set(balance - kSwapCost);
    MainVC->RefreshMoney();
    // displayChar coloured the price before the payment was stored. With 150 it saw enough for a
    // swap, but 50 remain, so the colour must be set again.
    if (balance - kSwapCost < kSwapCost) colorText();
}

void CharacterArchiveView::Close() { gameObject().SetActive(false); }

// ---- shown and hidden -------------------------------------------------------------------

void CharacterArchiveView::Cover(bool covered) {
    for (auto& g : CoveredWhileShown)
        if (auto* group = g.get()) group->alpha = covered ? 0.0f : 1.0f;
}

void CharacterArchiveView::OnEnable() {
    Cover(true);
    if (auto it = savedPortraitLookup.find(ids::kAloy); it != savedPortraitLookup.end())
        if (auto* t = it->second.get(); t && t->cachedCh) t->gameObject().SetActive(t->cachedCh->CopiesOwned > 0);
    SetMusicVolume(0.5f);
    if (!MainVC) return;

    for (const std::int32_t id : MainVC->NewPulledCharsToClear()) {
        auto it = savedPortraitLookup.find(id);
        CharacterPortraitItem* tile = it != savedPortraitLookup.end() ? it->second.get() : nullptr;
        // A weapon first obtained after Start has no tile yet. It is created here and moved to the
        // front, so the last such weapon in the list ends up first.
        if (IsWeaponId(id) && !tile) {
            if (CharacterPtr w = MainVC->CharRefAt(id)) {
                createPortrait(w, false);
                if (auto* made = savedPortraitLookup[id].get()) made->gameObject().SetAsFirstSibling();
            }
        } else if (tile && tile->cachedCh) {
            engine::Log::Line("already created saved portrait for new pull", id);
            tile->RefreshPortrait();
        } else {
            engine::Log::Line("newid not found anywhere??", id);
        }
    }

    ShowBredChanges();
    revealPending_ = !MainVC->NewPulledCharsToClear().empty();
    // Shows the last selected record again, so copies, name and markers that changed while the
    // panel was hidden are up to date.
    if (lastSetChar) displayChar(lastSetChar);
    if (auto* t = TotalPullTxt.get()) t->text = LuckRaterLine();
}

// Needs MainVC, which OnEnable has checked. Existing tiles are matched against the list first, and
// the ids left over get new tiles. With ids 7, 8, 9, tiles for 7 and 8, and 8 no longer stored, 7
// is repainted, 8 removed and 9 added.
void CharacterArchiveView::ShowBredChanges() {
    auto& bred = MainVC->NewBredCharsToShow();
    if (bred.empty()) return;
    // The very first showing comes before the first start, which builds a
    // tile for every bred character as stored now: tiles made here too
    // would be doubles.
    if (!started_) {
        bred.clear();
        return;
    }
    engine::Log::Line("newbredchars count ", bred.size());
    const CharacterMap& cursed = MainVC->CursedCharRefMap();
    // Runs parallel to savedCursedPortraits, so removals are only marked in the first loop and the
    // indexes stay matched until the second.
    std::vector<bool> gone(savedCursedPortraits.size(), false);
    for (std::size_t i = 0; i < savedCursedPortraits.size(); ++i) {
        auto* tile = savedCursedPortraits[i].get();
        if (!tile || !tile->cachedCh) continue;
        const std::int32_t id = tile->cachedCh->CharID;
        auto listed = std::find(bred.begin(), bred.end(), id);
        if (listed == bred.end()) {
            engine::Log::Line("newbredchars didn'tcontains ", id);
            continue;
        }
        // The tile takes the record from the map, because its cached pointer may be to an older
        // one.
        if (auto now = cursed.find(id); now != cursed.end() && now->second) {
            tile->SetPortrait(now->second, "none");
        } else {
            tile->gameObject().SetActive(false);
            gone[i] = true;
        }
        bred.erase(listed);
    }
    std::vector<engine::Handle<CharacterPortraitItem>> kept;
    for (std::size_t i = 0; i < savedCursedPortraits.size(); ++i) {
        if (!gone[i]) {
            if (savedCursedPortraits[i].get()) kept.push_back(savedCursedPortraits[i]);
            continue;
        }
        engine::Log::Line("removed cursedcharportrait ", i);
        if (auto* t = savedCursedPortraits[i].get()) t->gameObject().Destroy();
    }
    // Must come before the new tiles are created: createPortrait appends to this vector, and a
    // later assignment would lose those handles.
    savedCursedPortraits = std::move(kept);
    for (const std::int32_t id : bred)
        if (auto now = cursed.find(id); now != cursed.end()) createPortrait(now->second, false);
    bred.clear();
}

void CharacterArchiveView::OnDisable() {
    Cover(false);
    SetMusicVolume(0.75f);
}

// After the showing's first updates, when the grid is built and active.
void CharacterArchiveView::LateUpdate() {
    if (!revealPending_) return;
    // Cleared before the attempt, so a showing scrolls at most once, even if no tile qualifies.
    revealPending_ = false;
    RevealFirstNewTile();
}

void CharacterArchiveView::RevealFirstNewTile() {
    auto* scroll = CharScroll.get();
    engine::GameObject* content = scroll ? scroll->content.get() : nullptr;
    if (!content || !MainVC) return;
    for (const std::int32_t id : MainVC->NewPulledCharsToClear()) {
        // Weapons sit in the other grid, outside this scroller. Tiles that are not active are
        // passed over as well, and the first one left is revealed.
        if (IsWeaponId(id)) continue;
        auto it = savedPortraitLookup.find(id);
        CharacterPortraitItem* tile = it != savedPortraitLookup.end() ? it->second.get() : nullptr;
        if (!tile || !tile->gameObject().activeInHierarchy()) continue;
        // The positions read below must include tiles added in this showing, so the layout is
        // brought up to date first.
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
        const engine::Rect view = scroll->gameObject().WorldRect();
        const engine::Rect at = tile->gameObject().WorldRect();
        // Moves the tile to 24 units from the viewport's y. With view.y 100 and at.y 400 the
        // scroll is 100 + 24 - 400 = -276.
        scroll->ScrollBy({0, view.y + 24.0f - at.y});
        return;
    }
}

// ---- luck rater -----------------------------------------------------------------------

std::int32_t CharacterArchiveView::PullsPerFiveStar(std::int32_t limitedPullsWon, std::int32_t limitedFiveStars) {
    return limitedFiveStars >= 1 ? limitedPullsWon / limitedFiveStars : 0;
}

// The sum is made in 64 bits so two large counts cannot overflow. 3 won and 1 lost give 0.75; no
// result at all gives 0.
float CharacterArchiveView::WinRate(std::int32_t won, std::int32_t lost) {
    const std::int64_t all = static_cast<std::int64_t>(won) + lost;
    return all >= 1 ? static_cast<float>(won) / static_cast<float>(all) : 0.0f;
}

// The bounds are tested from high to low and the first match wins, so each test needs just its
// lower end: 77 fails 78, passes 76 and gives -0.1.
float CharacterArchiveView::Adjustment(std::int32_t r) {
    if (r >= 85) return -0.8f;
    if (r >= 80) return -0.4f;
    if (r >= 78) return -0.2f;
    if (r >= 76) return -0.1f;
    if (r >= 71) return 0.0f;
    if (r == 70) return 0.1f;
    if (r >= 68) return 0.2f;
    if (r >= 63) return 0.3f;
    if (r >= 60) return 0.5f;
    if (r >= 50) return 0.7f;
    if (r >= 41) return 0.0f;
    return 0.8f;
}

// Centres the win rate on 0 and shifts it by the adjustment. A rate of 0.75 with r 77 gives 0.25 -
// 0.1 = 0.15, "Above Average"; a rate of 0.1 with r 90 gives -1.2, the last verdict.
const char* CharacterArchiveView::Verdict(std::int32_t r, float w) {
    const float t = w - 0.5f + Adjustment(r);
    if (t >= 0.7f) return "Godly";
    if (t >= 0.25f) return "Pretty Good";
    if (t >= 0.1f) return "Above Average";
    if (t >= -0.1f) return "Average";
    if (t >= -0.25f) return "Meh";
    if (t >= -0.7f) return "Pretty Bad";
    return "Vashtock Tier";
}

std::string CharacterArchiveView::LuckRaterLine() {
    const std::int32_t a = PrefKeys::PlayerTotalPull.Get();
    if (a < 1) return platform::Loc().Get("LuckRaterNoData", "Make a few wishes to get your luck rating.");
    const std::int32_t won = PrefKeys::Won5050s.Get();
    const std::int32_t lost = PrefKeys::Lost5050s.Get();
    const std::int32_t r = PullsPerFiveStar(PrefKeys::LimitedPlayerTotalPullWon.Get(), PrefKeys::LimitedTotal5Stars.Get());
    const float w = WinRate(won, lost);
    // r is 0 when no limited five-star is recorded. It must not reach Verdict, where Adjustment
    // would give it the +0.8 of its last band.
    const std::string verdict = r == 0 ? platform::Loc().Get("NeedData", "Need more data") : Verdict(r, w);
    return platform::Loc().Format("LuckRaterTemplate", {std::to_string(won), std::to_string(static_cast<std::int64_t>(won) + lost),
                                                        std::to_string(r), std::to_string(a), verdict});
}

}  // namespace game
