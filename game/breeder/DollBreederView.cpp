/*
 * Runs the breeding screen from the handover of a party to the write of a bred character.
 * PassCharList resets the screen and fills the lists that Breed reads; Breed lets the charMixed
 * doll make the child, names it and takes the cost; OpenSavePanel builds a tile per slot, and a
 * press on a tile leads to confirmSave. The child stays in the cursedChar of charMixed, where
 * result() finds it, and its BodyType is the state these steps share: None means there is no child
 * to save. PassCharList has to run before Breed, which does nothing while the list of breedable
 * parents is empty.
 */
#include "game/breeder/DollBreederView.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/render/TextLayout.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/breeder/DollHolder2D.h"
#include "game/host/BreederHost.h"
#include "game/persistence/DBLocal.h"
#include "game/persistence/PrefKeys.h"
#include "game/wallet/Wallet.h"
#include "platform/clock/Clock.h"
#include "platform/localization/Localization.h"

namespace game {

namespace {

// Scene references may be unset, so this helper and the two below do nothing for an empty handle
// and callers need no check of their own.
template <typename T>
void ShowOf(const engine::Handle<T>& c, bool shown) {
    if (T* t = c.get()) t->gameObject().SetActive(shown);
}
void Show(const engine::Handle<engine::GameObject>& o, bool shown) {
    if (engine::GameObject* g = o.get()) g->SetActive(shown);
}
void SetText(const engine::Handle<engine::Text>& t, const std::string& text) {
    if (engine::Text* label = t.get()) label->text = text;
}
// The 7 is the length of "#RRGGBB", the form both cost colours have.
engine::Color Hex(const char* text) {
    engine::Color c = engine::Color::White();
    engine::Color::FromHex(text, 7, c);
    return c;
}

bool Blank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

// ---- names, by character rather than by byte ------------------------------------------

std::u32string Decode(const std::string& s) {
    std::u32string out;
    // The loop has no step of its own: it relies on DecodeUtf8 moving i past the bytes it has
    // read.
    for (std::size_t i = 0; i < s.size();) out.push_back(engine::DecodeUtf8(s, i));
    return out;
}

std::string Encode(const std::u32string& s) {
    std::string out;
    for (char32_t cp : s) engine::AppendUtf8(out, cp);
    return out;
}

// Upper and lower case of the Latin, Greek and Cyrillic letters the
// catalogue's names and the players' renames use; other scripts have none.
char32_t Upper(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 32;
    // The lower case letters here sit 32 above their capitals. F7 is the division sign, not a
    // letter, and is left alone; FF stays out of the range because its capital is not 32 below it.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    // 3C2 is the final sigma; 32 below it there is no letter, so it stays as it is.
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 32;
    if (c >= 0x430 && c <= 0x44F) return c - 32;
    // This Cyrillic block lies 80 above its capitals, not 32: 451 becomes 401.
    if (c >= 0x450 && c <= 0x45F) return c - 80;
    return c;
}
char32_t Lower(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 32;
    // The mirror of Upper: D7 is the multiplication sign, and the range ends at DE because DF, the
    // sharp s, is already lower case.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 32;
    if (c >= 0x410 && c <= 0x42F) return c + 32;
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    return c;
}

}  // namespace

// ---- opening ----------------------------------------------------------------------------

void DollBreederView::Start() {
    Show(SaveSlotTemplate, false);
    // Listeners add up, so wiring the buttons a second time would make one press breed, and
    // charge, twice.
    if (wired_) return;
    wired_ = true;
    engine::Handle<DollBreederView> self(this);
    if (auto* b = doBreed.get()) b->onClick.AddListener([self] { if (self) self->Breed(); });
    if (auto* b = saveBreed.get()) b->onClick.AddListener([self] { if (self) self->OpenSavePanel(); });
    if (auto* b = exitBreed.get()) b->onClick.AddListener([self] { if (self) self->turnOnSelf(false); });
}

void DollBreederView::turnOnSelf(bool on) {
    gameObject().SetActive(on);
    for (const auto& o : view2D) Show(o, !on);
    Cover(on);
}

void DollBreederView::Cover(bool covered) {
    // Only a change of state may pass. A second opening would otherwise record the alphas already
    // set to 0, and closing would then leave the screens transparent.
    if (covered == covered_) return;
    covered_ = covered;
    if (covered) coveredAlphas_.clear();
    for (std::size_t i = 0; i < CoveredWhileOpen.size(); ++i) {
        engine::CanvasGroup* group = CoveredWhileOpen[i].get();
        // An empty handle still records a value, so that index i means the same screen in both
        // lists when the alphas are put back.
        if (covered) coveredAlphas_.push_back(group ? group->alpha : 1.0f);
        if (!group) continue;
        group->alpha = covered ? 0.0f : (i < coveredAlphas_.size() ? coveredAlphas_[i] : 1.0f);
    }
}

void DollBreederView::colorText() {
    // Having exactly the cost is enough: with a cost of 10, a balance of 10 is affordable and 9 is
    // short. Breed refuses by the same comparison.
    const bool shortOfPrimos = Wallet().Balance(Currency::Primos) < cost;
    if (auto* t = BreedingCost.get()) t->color = Hex(shortOfPrimos ? kCostShort : kCostAffordable);
}

CharacterPtr DollBreederView::result() const {
    const DollHolder2D* mixed = charMixed.get();
    return mixed ? mixed->cursedChar : nullptr;
}

void DollBreederView::PassCharList(const std::vector<CharacterPtr>& chars) {
    colorText();
    const std::vector<CharacterPtr> given = chars;  // may be cachedCharList itself
    cachedCharList.clear();
    for (const auto& ch : given)
        if (ch) cachedCharList.push_back(ch);
    breedableCharList.clear();
    charNamesToBreed.clear();
    ShowOf(charMixed, false);
    // The last result belongs to other parents: without a new breeding, a
    // save now clears the slot instead of storing it again.
    if (const CharacterPtr old = result()) old->BodyType = eBodyType::None;

    std::string title;
    for (const auto& ch : cachedCharList) {
        // Characters without a doll body are not mixed, yet their names still count. Of three
        // characters with one bodiless, two are mixed and three go into the title and the child's
        // name.
        if (ch->BodyType != eBodyType::None) breedableCharList.push_back(ch);
        charNamesToBreed.push_back(ch->Nickname());
        title += ch->Nickname() + " x ";
    }
    // Drop the final "x" and the space after it; the space before it stays.
    breedDefaultTxt = title.size() >= 2 ? title.substr(0, title.size() - 2) : title;
    SetText(CursedTitleTxt, breedDefaultTxt + "= ???");

    for (std::size_t i = 0; i < charHolders2D.size(); ++i) {
        DollHolder2D* holder = charHolders2D[i].get();
        if (!holder) continue;
        if (i < cachedCharList.size()) holder->SetDoll(cachedCharList[i]);
        else holder->gameObject().SetActive(false);
    }
    Show(CursedSaveHolder, false);
    Show(DoConfirmSavePop, false);
    turnOnSelf(true);
}

// ---- breeding ---------------------------------------------------------------------------

void DollBreederView::Breed() {
    Wallet wallet;
    DollHolder2D* mixed = charMixed.get();
    // The checks come before anything is changed, so a refused breeding costs nothing and leaves
    // the last result in place.
    if (breedableCharList.empty() || wallet.Balance(Currency::Primos) < cost || !mixed) return;
    mixed->MixChars(breedableCharList);

    const std::string name = GenerateName(charNamesToBreed);
    SetText(CursedTitleTxt, breedDefaultTxt + "= " + name);
    // Read only after MixChars, so that the name goes to the child of this breeding.
    if (const CharacterPtr r = result()) {
        r->MemeName = name;
        engine::Log::Line("set cursed doll name::", name);
    }

    wallet.Pay(Currency::Primos, cost);
    if (MainVC) MainVC->RefreshMoney();
    // Paying can only turn the price from affordable to short, so the colour needs setting in that
    // case alone.
    if (wallet.Balance(Currency::Primos) < cost) colorText();

    // The parents glance at the child, the child back at them.
    for (const auto& h : charHolders2D) {
        DollHolder2D* holder = h.get();
        // PassCharList switches off the holders beyond the size of the party; those have no parent
        // to animate.
        if (!holder || !holder->isActiveAndEnabled()) continue;
        if (auto* a = holder->anim.get()) a->Play("2D_lookRight");
    }
    if (auto* a = mixed->anim.get()) a->Play("2D_lookLeft");
}

// ---- names ------------------------------------------------------------------------------

std::string DollBreederView::GenerateName(const std::vector<std::string>& names) {
    // Each name gives a slice of up to 2 or 4 characters, from its start, or from its end for the
    // last name. "Anna" with a draw of 2 gives "An", "Peter" as the last with a draw of 4 gives
    // "ete", and the case pass at the end makes "Anete" of them.
    std::u32string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::u32string name = Decode(names[i]);
        const bool last = i + 1 == names.size();
        const int n = static_cast<int>(name.size());
        const int c = engine::Random::Value() < 0.5f ? 2 : 4;
        if (n == 0) continue;  // nothing to take from, but the draw was made
        // A name shorter than the draw offers all but one of its characters: 3 letters with a draw
        // of 4 give 2, a single letter gives 0.
        const int len = c <= n ? c : n - 1;
        const int start = last ? std::max(0, n - len) : 0;
        if (start + len < n) {
            out += name.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(len));
        } else {
            // The slice reaches the end of the name, so its final character is left off. This
            // holds for the last name whatever the draw, and for an earlier name exactly as long
            // as its draw: "Anna" with 4 gives "Ann".
            const int k = n - start - 1;
            if (k >= 1) out += name.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(k));
        }
    }
    // Very short names can leave nothing: "A" followed by "Bo" with a draw of 4 yields no
    // characters, and the initials then give "Ab".
    if (Blank(Encode(out))) {
        out.clear();
        for (const auto& n : names) {
            const std::u32string name = Decode(n);
            auto first = std::find_if(name.begin(), name.end(), [](char32_t ch) { return ch != U' ' && ch != U'\t'; });
            if (first != name.end()) out.push_back(*first);
        }
    }
    if (out.empty()) return platform::Loc().Get("BredNameless", "Nameless");
    // The slices bring their own capitals along, so the joined name is cased as one word. Safe to
    // index, since an empty name has returned above.
    out[0] = Upper(out[0]);
    for (std::size_t i = 1; i < out.size(); ++i) out[i] = Lower(out[i]);
    return Encode(out);
}

// ---- save panel -------------------------------------------------------------------------

bool DollBreederView::IsSlotId(std::int32_t id) const {
    // Valid ids run from kFirstBred up to, but not including, kFirstBred plus the slot count, the
    // same ids OpenSavePanel gives its tiles.
    const std::int32_t slots = MainVC ? MainVC->MaxCharSaveSlots() : ids::kBredSlots;
    return id >= ids::kFirstBred && id < ids::kFirstBred + slots;
}

CharacterPtr DollBreederView::StoredIn(std::int32_t chId) const {
    if (!MainVC) return nullptr;
    const CharacterMap& cursed = MainVC->CursedChars();
    auto it = cursed.find(chId);
    // A record without a body counts as an empty slot. This is how a cleared slot reads, since
    // clearing writes such a record instead of removing it.
    if (it == cursed.end() || !it->second || it->second->BodyType == eBodyType::None) return nullptr;
    return it->second;
}

void DollBreederView::ShowMessage(const std::string& text) {
    SetText(saveMessageTxt, text);
    ShowOf(saveMessageTxt, !text.empty());
}

void DollBreederView::OpenSavePanel() {
    Show(CursedSaveHolder, true);
    ShowMessage("");
    const CharacterPtr r = result();
    if (r && r->BodyType != eBodyType::None && ShareSetChars) ShareSetChars(cachedCharList, r);
    else Show(shareView, false);

    // The tiles are rebuilt at each opening, so they show what the slots hold now; the old ones
    // must go first or they would pile up beside the new.
    for (const auto& h : spawnedSelectablePortraits)
        if (auto* o = h.get()) o->Destroy();
    spawnedSelectablePortraits.clear();

    engine::GameObject* tmpl = SaveSlotTemplate.get();
    if (!tmpl || !tmpl->parent() || !MainVC) return;
    const std::int32_t slots = MainVC->MaxCharSaveSlots();
    for (std::int32_t i = 0; i < slots; ++i) {
        const std::int32_t id = ids::kFirstBred + i;
        engine::GameObject& copy = engine::Instantiate(*tmpl, *tmpl->parent());
        copy.SetName("ch_" + std::to_string(id));
        if (SetPortrait) SetPortrait(copy, StoredIn(id), "cursed");
        engine::Handle<DollBreederView> self(this);
        if (auto* b = copy.GetComponent<engine::Button>())
            b->onClick.AddListener([self, id] { if (self) self->confirmSave(id); });
        spawnedSelectablePortraits.emplace_back(&copy);
        // The template is kept hidden, so each copy is switched on, and only once it is painted
        // and wired.
        copy.SetActive(true);
    }
}

void DollBreederView::CloseSavePanel() {
    Show(DoConfirmSavePop, false);
    Show(CursedSaveHolder, false);
}

void DollBreederView::CancelConfirm() { Show(DoConfirmSavePop, false); }

// ---- saving -----------------------------------------------------------------------------

void DollBreederView::confirmSave(std::int32_t chId) {
    if (!IsSlotId(chId)) {
        engine::Log::Warn("no save slot with id ", chId);
        return;
    }
    const CharacterPtr stored = StoredIn(chId);
    CharacterPtr r = result();
    const bool hasResult = r && r->BodyType != eBodyType::None;
    // Nothing nameless goes into a slot: the archive and the party show
    // bred characters by name alone.
    if (hasResult && Blank(r->Nickname())) {
        Show(DoConfirmSavePop, false);
        ShowMessage(platform::Loc().Get("BredNeedsName", "This character has no name. Breed again to name it."));
        engine::Log::Warn("refused to save a nameless bred character into ", chId);
        return;
    }
    engine::GameObject* pop = DoConfirmSavePop.get();
    // An occupied slot takes two calls. The first finds the question closed, opens it and returns;
    // the confirm button then calls again with the same id, and the open question counts as the
    // yes. An empty slot goes straight to the write.
    if (stored && !(pop && pop->activeSelf())) {
        if (!pop) return;  // no way to ask: an occupied slot is never overwritten unasked
        pop->SetActive(true);
        if (SetPortrait) {
            if (auto* o = overwriteOldPortrait.get()) SetPortrait(*o, stored, "none");
            if (auto* o = overwriteNewPortrait.get()) SetPortrait(*o, hasResult ? r : nullptr, "none");
        }
        // The clear question has no new character to show.
        Show(overwriteNewPortrait, hasResult);
        SetText(overwriteTxt, hasResult ? "Do you want to overwrite " + stored->Nickname() + " with new Cursed Character " +
                                              r->Nickname() + "?"
                                        : "Do you want to clear the data for " + stored->Nickname() + "?");
        if (auto* b = DoConfirmOverwriteSaveButt.get()) {
            // Without this the button would keep the ids of earlier questions and one press would
            // save into those slots too.
            b->onClick.RemoveAllListeners();
            engine::Handle<DollBreederView> self(this);
            b->onClick.AddListener([self, chId] { if (self) self->confirmSave(chId); });
        }
        return;
    }
    // Clearing works by writing a record over the old one, so when nothing has been bred yet a new
    // one is made for it. With an empty slot and no result, nothing is written and the panel just
    // closes.
    if (stored && !r) {
        if (DollHolder2D* mixed = charMixed.get()) {
            mixed->cursedChar = std::make_shared<CharacterDataTree>();
            r = mixed->cursedChar;
        }
    }
    if (r) {
        // The result object itself takes the slot's id, so saving the same child into a second
        // slot changes its id again.
        r->CharID = chId;
        r->JoinTimestamp = DBLocal::ConvertDateTimeToTimestamp(platform::clock::Now());
        DBLocal::Instance().SaveCharacterInfo(*r);
        if (MainVC) {
            auto& bred = MainVC->NewBredCharsList();
            // A slot saved into repeatedly is listed once.
            if (std::find(bred.begin(), bred.end(), chId) == bred.end()) bred.push_back(chId);
        }
    }
    // Follows the write, so that the host can pick up the new record, and StoredIn looks at the
    // host's map.
    if (MainVC) MainVC->ReadCursedCharInfo();
    Show(CursedSaveHolder, false);
    Show(DoConfirmSavePop, false);
}

}  // namespace game
