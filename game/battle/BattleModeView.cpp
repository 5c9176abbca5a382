// The battle screen.
//
//   start, controls ..... Start, Attack, Burst, SwapTo, OnKeyDown
//   party ............... SetCharacters, SetActiveChar, SetExpLv
//   hits ................ changeBurst, hurtEnemy, SpawnDamageNumber
//   defeats ............. defeatEnemy, dropPrimo, AddEXP, randomizeEnemy
//   ending .............. StopBattle

#include "game/battle/BattleModeView.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/persistence/DBLocal.h"
#include "game/persistence/PrefKeys.h"
#include "game/host/BattleHost.h"
#include "game/wallet/Wallet.h"

namespace game {

namespace {

constexpr float kBarSeconds = 0.3f;
constexpr float kGaugeSeconds = 0.2f;
constexpr float kDimGaugeAlpha = 0.55f;
constexpr float kDimBurstIcoAlpha = 0.16f;
const engine::Color kImmuneGrey{0.77f, 0.77f, 0.77f, 1.0f};

std::string WholeNumber(double v) { return std::to_string(static_cast<long long>(v)); }

void SetAlpha(const engine::Handle<engine::Image>& image, float alpha) {
    if (auto* i = image.get()) i->color.a = alpha;
}

}  // namespace

// ---- start, controls ---------------------------------------------------------

void BattleModeView::Start() {
    // SetCharacters also calls Start, so it can run twice. A second pass would add every listener
    // again, and one click would then attack twice.
    if (started_) return;
    started_ = true;
    randomizeEnemy();
    if (auto* b = AttackButt.get()) b->onClick.AddListener([this] { Attack(); });
    if (auto* b = BurstButt.get()) b->onClick.AddListener([this] { Burst(); });
    for (std::size_t i = 0; i < SwapChar.size(); ++i)
        if (auto* b = SwapChar[i].get()) b->onClick.AddListener([this, i] { SwapTo(static_cast<std::int32_t>(i)); });
    if (auto* b = StopBattleButt.get()) b->onClick.AddListener([this] { StopBattle(); });
}

void BattleModeView::Attack() {
    if (auto* a = MCAnim.get()) a->Play("attack");
    hurtEnemy(normalAtkDmg);
}

void BattleModeView::Burst() {
    // Only an exactly full gauge passes. With the enemy at 0 the two calls below are both refused,
    // so the gauge stays full for the next enemy.
    if (!core.BurstReady()) return;
    if (auto* a = MCAnim.get()) a->Play("burst");
    // Emptied before the hit on purpose: a killing blow leaves the health at 0, and changeBurst
    // would then refuse and leave the gauge full. In this order a threshold crossed by the burst
    // also counts towards the next gauge.
    changeBurst(-1);
    hurtEnemy(burstAtkDmg());
}

void BattleModeView::SwapTo(std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= availableChars.size()) return;
    // Set before SetActiveChar, which reads the fighter from this index.
    activeCharNum = index;
    SetActiveChar();
    ShowSwapButtonsExcept(static_cast<std::size_t>(index));
}

void BattleModeView::ShowSwapButtonsExcept(std::size_t index) {
    // Buttons beyond the party are hidden too: with two members and index 0, only the second
    // button shows.
    for (std::size_t i = 0; i < SwapChar.size(); ++i)
        if (auto* b = SwapChar[i].get()) b->gameObject().SetActive(i < availableChars.size() && i != index);
}

bool BattleModeView::InBattle() const {
    auto* area = BattleAreaHolder.get();
    // Tests the whole hierarchy, so a hidden parent of the area also counts as no battle.
    return area && area->activeInHierarchy();
}

bool BattleModeView::OnKeyDown(engine::Key key) {
    // Outside a battle every key is reported as not handled, even Escape and the digits.
    if (!InBattle()) return false;
    using engine::Key;
    switch (key) {
        case Key::Space: Attack(); return true;
        case Key::E: Burst(); return true;
        case Key::Escape: StopBattle(); return true;
        case Key::Digit1:
        case Key::Digit2:
        case Key::Digit3:
        case Key::Digit4: {
            // Relies on Digit1 to Digit4 having consecutive values: Digit3 gives slot 2.
            const int slot = static_cast<int>(key) - static_cast<int>(Key::Digit1);
            // The fighter already out stays out; a slot past the party is nothing.
            if (slot != activeCharNum) SwapTo(slot);
            return true;
        }
        default: return false;
    }
}

// ---- party -----------------------------------------------------------------------

void BattleModeView::SetCharacters(const std::vector<CharacterPtr>& chList) {
    Start();  // the hub may start a battle before this view's first frame
    // Back to the first fighter before the list changes, because an index left from a larger party
    // could lie past the end of the new one.
    activeCharNum = 0;
    availableChars.clear();
    for (const auto& ch : chList)
        if (ch) availableChars.push_back(ch);
    // An empty party falls back on the chosen starter. The stored choice counts from 1, so 1 means
    // the first entry of the catalogue, and anything outside the list adds nobody.
    if (availableChars.empty()) {
        auto* mvc = MainVC.get();
        const std::int32_t chosen = PrefKeys::ChoseStarter.Get();
        if (mvc && chosen >= 1 && static_cast<std::size_t>(chosen) <= mvc->MainCharactersList().data.size())
            availableChars.push_back(mvc->MainCharactersList().data[static_cast<std::size_t>(chosen - 1)]);
    }
    for (std::size_t i = 0; i < SwapChar.size(); ++i) {
        auto* b = SwapChar[i].get();
        if (!b) continue;
        const bool member = i < availableChars.size();
        if (member)
            if (auto* ico = b->gameObject().FindInChildren("charIco"))
                if (auto* img = ico->GetComponent<engine::Image>()) img->sprite = availableChars[i]->Portrait;
        // Shows one button per member. SetActiveChar below then hides the button of the fighter
        // who is out, so it has to run after this loop.
        b->gameObject().SetActive(member);
    }
    if (availableChars.empty()) return;  // no catalogue to fall back on
    SetActiveChar();

    // A defeat that is still under way keeps its mark: clearing it would let
    // a second defeat of the same enemy start and pay out twice.
    const battle::GaugeChange gauge = core.StartBattle();
    if (defeatRunning_) core.startDefeatEnemy = true;
    if (auto* t = DefeatCounter.get()) t->text = "Defeated: " + WholeNumber(core.defeatCount);
    if (auto* t = HighscoreCounter.get()) t->text = "Highscore: " + std::to_string(PrefKeys::SlimeHighscore.Get());
    // The gauge starts below full, so it is shown dim whatever the last
    // battle left.
    if (auto* fill = BurstFill.get()) fill->color.a = kDimGaugeAlpha;
    SetAlpha(BurstIco, kDimBurstIcoAlpha);
    ShowGauge(gauge);

    auto& audio = AudioManager::Instance(scene());
    if (auto* data = audio.data.get()) audio.PlayMusic(data->BGM_Blue, 0.25f);
}

engine::Color BattleModeView::ElementColour(const CharacterDataTree& ch) const {
    const auto* mvc = MainVC.get();
    const auto e = static_cast<std::int32_t>(ch.Element);
    // Element values count from 1 and the colour list from 0, so element 1 takes entry 0. An
    // element without an entry, or a missing host, gives white.
    if (!mvc || e < 1 || static_cast<std::size_t>(e) > mvc->ElementColorsList().size()) return engine::Color::White();
    return mvc->ElementColorsList()[static_cast<std::size_t>(e - 1)];
}

void BattleModeView::SetActiveChar() {
    // Guards the index for every later access here; an empty party ends here as well.
    if (activeCharNum < 0 || static_cast<std::size_t>(activeCharNum) >= availableChars.size()) return;
    const CharacterDataTree& ch = *availableChars[static_cast<std::size_t>(activeCharNum)];
    if (auto* img = mainCharImg.get()) img->sprite = ch.Splash;
    if (static_cast<std::size_t>(activeCharNum) < SwapChar.size())
        if (auto* b = SwapChar[static_cast<std::size_t>(activeCharNum)].get()) b->gameObject().SetActive(false);
    engine::Log::Line("got active char of ", ch.Nickname());
    // Kept until the next call, so a change of level or copies reaches the taps only when
    // SetActiveChar runs again. AddEXP does that after a level-up.
    normalAtkDmg = battle::AttackFor(ch.Level(), ch.CopiesOwned);
    if (auto* fill = BurstFill.get()) {
        engine::Color c = ElementColour(ch);
        // A full gauge keeps its full colour when the fighter changes.
        c.a = core.BurstReady() ? 1.0f : kDimGaugeAlpha;
        fill->color = c;
    }
    SetExpLv();
}

void BattleModeView::SetExpLv() {
    if (activeCharNum < 0 || static_cast<std::size_t>(activeCharNum) >= availableChars.size()) return;
    const CharacterDataTree& ch = *availableChars[static_cast<std::size_t>(activeCharNum)];
    const std::int32_t level = ch.Level();
    // Progress is counted from the start of the current level. If this level began at 100, the
    // next needs 250 and Exp is 160, the text reads 60 / 150 and the bar fills to 0.4.
    const double have = static_cast<double>(ch.Exp - LevelInfo::ExpRequired(level));
    const double need = static_cast<double>(LevelInfo::ExpRequired(level + 1) - LevelInfo::ExpRequired(level));
    if (auto* t = ExpTxt.get()) t->text = WholeNumber(have) + " / " + WholeNumber(need);
    if (auto* fill = ExpFill.get())
        engine::tween::Fill(fill->gameObject(), need > 0 ? static_cast<float>(have / need) : 1.0f, 0.2f)
            .SetEase(engine::Ease::InOutCirc);
    if (auto* t = LvTxt.get()) t->text = "Lv." + std::to_string(level);
}

// ---- hits --------------------------------------------------------------------------

void BattleModeView::changeBurst(float amount) { ShowGauge(core.ChangeBurst(amount)); }

// Only draws what the core has already decided. A hit that crosses no threshold passes None, and a
// plain Changed moves the fill but leaves the brightness alone.
void BattleModeView::ShowGauge(battle::GaugeChange change) {
    if (change == battle::GaugeChange::None) return;
    if (change == battle::GaugeChange::Refused) {
        engine::Log::Line(core.enemyCurrHealth, " can NOT burst on dead unrefreshed enemy");
        return;
    }
    auto* fill = BurstFill.get();
    if (fill)
        engine::tween::Fill(fill->gameObject(), core.currBurstFill, kGaugeSeconds).SetEase(engine::Ease::InOutCirc);
    if (change == battle::GaugeChange::Full) {
        if (fill) engine::tween::Alpha(fill->gameObject(), 1.0f, kGaugeSeconds);
        SetAlpha(BurstIco, 1.0f);
    } else if (change == battle::GaugeChange::Empty) {
        // The gauge is emptied by Burst, so the burst effect on the enemy is started here and not
        // there.
        if (auto* a = EnemyAnim.get()) a->Play("fx_burst");
        if (fill) engine::tween::Alpha(fill->gameObject(), kDimGaugeAlpha, kGaugeSeconds);
        SetAlpha(BurstIco, kDimBurstIcoAlpha);
    }
}

void BattleModeView::hurtEnemy(float amount) {
    if (availableChars.empty()) return;
    // The index needs no check of its own: SetCharacters and SwapTo keep it inside a party that is
    // not empty.
    const CharacterDataTree& ch = *availableChars[static_cast<std::size_t>(activeCharNum)];
    const battle::HitOutcome out = core.Hit(amount, ch.Element, engine::Random::Value());
    if (out.kind == battle::HitOutcome::Kind::Refused) {
        engine::Log::Line(core.enemyCurrHealth, " can NOT hurt dead unrefreshed enemy");
        return;
    }
    // An immune hit changes neither health nor gauge, so it leaves before the bars, the slash and
    // any defeat.
    if (out.kind == battle::HitOutcome::Kind::Immune) {
        SpawnDamageNumber("Immune", 60, &kImmuneGrey);
        engine::Log::Line("immune");
        return;
    }
    auto* anim = EnemyAnim.get();
    if (anim) anim->Play("hurt");
    ShowGauge(out.gauge);
    if (anim) anim->Play("fx_slash" + std::to_string(currSlash));
    // Alternates between the clips fx_slash1 and fx_slash2, so two hits in a row look different.
    currSlash = currSlash == 1 ? 2 : 1;

    auto& tweens = scene().tweens();
    // Stops the bars of the previous hit first. Otherwise two sequences would pull the same fills
    // towards different health values during fast tapping.
    tweens.Kill(seqEnemyHP);
    engine::Sequence& seq = engine::tween::NewSequence(gameObject());
    if (auto* red = EnemyHPRed.get())
        seq.Append(engine::tween::Fill(red->gameObject(), out.health, kBarSeconds).SetEase(engine::Ease::InOutCirc));
    // The yellow bar follows after a pause, so for a moment it still shows the health that was
    // just lost.
    seq.AppendInterval(kBarSeconds);
    if (auto* yellow = EnemyHPYellow.get())
        seq.Append(engine::tween::Fill(yellow->gameObject(), out.health, kBarSeconds).SetEase(engine::Ease::InOutCirc));
    seqEnemyHP = seq.handle();
    engine::Log::Line("enemyCurrHealth:", out.health, ", currdmg", out.amount);
    // A defeat can start with a little health left, such as 0.005. Further hits still land then,
    // and the core's mark keeps them from starting a second routine.
    if (out.startsDefeat) StartRoutine(defeatEnemy());

    const bool boosted = out.boosted;
    engine::Color colour = ElementColour(ch);
    // Size tells of the boost, colour of the strength. A boosted Pyro tap on the boss does 0.675
    // of the normal damage, so its number is large but keeps the template's colour.
    SpawnDamageNumber(std::to_string(battle::ShownDamage(out.amount)), boosted ? 90 : 60,
                      out.amount > normalAtkDmg ? &colour : nullptr);
}

void BattleModeView::SpawnDamageNumber(const std::string& text, int fontSize, const engine::Color* colour) {
    auto* tmpl = DmgNumTemplate.get();
    // Copies are placed under the template's parent, so a template without one cannot be used.
    if (!tmpl || !tmpl->parent()) return;
    engine::GameObject& num = engine::Instantiate(*tmpl, *tmpl->parent());
    const float dx = engine::Random::Range(-170.0f, 170.0f);
    const float dy = engine::Random::Range(-100.0f, 70.0f);
    num.rect().anchoredPosition = tmpl->rect().anchoredPosition + engine::Vec2{dx, dy};
    if (auto* t = num.GetComponent<engine::Text>()) {
        t->text = text;
        t->fontSize = fontSize;
        if (colour) t->color = *colour;
    }
    // Activated only after text, size and position are set, so the copy does not appear with the
    // template's values.
    num.SetActive(true);
    // Runs beside the sequence below, not in it. The number drops 70 units in 0.77 seconds, fades
    // in 0.2 and is then destroyed.
    engine::tween::Scale(num, 1.0f, 0.3f).SetEase(engine::Ease::InOutCirc);
    engine::Sequence& s = engine::tween::NewSequence(num);
    s.Append(engine::tween::MoveBy(num, {0, -70}, 0.77f));
    s.Append(engine::tween::Fade(num, 0.0f, 0.2f));
    // The callback holds a handle, not a pointer, so a number destroyed earlier by other means is
    // simply skipped.
    engine::Handle<engine::GameObject> handle(&num);
    s.AppendCallback([handle] {
        if (auto* o = handle.get()) o->Destroy();
    });
}

// ---- defeats -------------------------------------------------------------------------

engine::Routine BattleModeView::defeatEnemy() { return DefeatSteps(); }

engine::Routine BattleModeView::DefeatSteps() {
    // Stays set over all the waits below. SetCharacters reads it when a new battle begins during a
    // defeat, since StartBattle clears the core's own mark.
    defeatRunning_ = true;
    auto redFill = [this] {
        auto* red = EnemyHPRed.get();
        return red ? red->fillAmount : 0.0f;
    };
    engine::Log::Line("EnemyHPRed:", redFill());
    // Waits for the picture, not the health: the red bar has to run empty before the refresh
    // begins. Without a red bar the fill reads 0 and the wait ends at once.
    co_await engine::WaitUntil{[redFill] { return redFill() <= 0; }};

    engine::Log::Line("go play refresh");
    if (auto* a = EnemyAnim.get()) a->Play("refresh");
    const std::int32_t highscore = PrefKeys::SlimeHighscore.Get();
    // Counted before randomizeEnemy, which decides from this count whether the boss is due.
    const bool beaten = core.CountDefeat(highscore);
    if (auto* t = DefeatCounter.get()) t->text = "Defeated: " + WholeNumber(core.defeatCount);
    if (beaten) {
        PrefKeys::SlimeHighscore.Set(static_cast<std::int32_t>(core.defeatCount));
        if (auto* t = HighscoreCounter.get()) t->text = "Highscore: " + WholeNumber(core.defeatCount);
    }

    // An enemy without its refresh clip must not hold the battle up for ever.
    auto canRefresh = [this] {
        auto* a = EnemyAnim.get();
        return a && a->controller() && a->controller()->Find("refresh");
    };
    // Without the clip this is true at once and the later wait is false at once, so both pass.
    // canRefresh also covers a missing animator, which keeps the access through EnemyAnim valid.
    auto inRefresh = [this, canRefresh] { return !canRefresh() || EnemyAnim->IsInState("refresh"); };
    // Waits until the clip has really begun; otherwise the wait for its end below could pass
    // before it started.
    co_await engine::WaitUntil{inRefresh};
    // Has to come before randomizeEnemy: the core looks at the current enemy to pay 12 for a boss
    // in place of the usual 5.
    dropPrimo(battle::kDefeatDrop);
    co_await engine::WaitSeconds{0.5f};
    randomizeEnemy();
    co_await engine::WaitWhile{[this, canRefresh] { return canRefresh() && EnemyAnim->IsInState("refresh"); }};

    for (auto* bar : {EnemyHPRed.get(), EnemyHPYellow.get()})
        if (bar) engine::tween::Fill(bar->gameObject(), 1.0f, 0.13f).SetEase(engine::Ease::InOutCirc);
    // From here to the end nothing waits, so health, experience and the cleared mark change in one
    // go and no tap falls between them.
    core.enemyCurrHealth = 1.0f;
    engine::Log::Line("finish playing refresh");
    AddEXP(battle::kDefeatExp);
    // Clears the mark that blocks a new defeat; until then the next enemy could not be defeated.
    core.Refreshed();
    defeatRunning_ = false;
}

void BattleModeView::GrantPrimos(std::int32_t amount) {
    // Through the wallet, like every other change of a balance; stored by
    // this frame's commit, so a drop is never lost once it has been shown.
    Wallet wallet;
    wallet.Earn(Currency::Primos, amount);
    // After Earn, so that the display picks up the new balance.
    if (auto* mvc = MainVC.get()) mvc->RefreshMoney();
    engine::Log::Line("updated freemos to ", wallet.Balance(Currency::Primos));
}

void BattleModeView::dropPrimo(std::int32_t dropRate) {
    const std::int32_t amount = core.TakeDrop(dropRate);
    // Zero means this defeat has already paid, so neither the badge nor the payment is repeated.
    if (amount == 0) return;
    const std::string label = "Freemo x " + std::to_string(amount);
    if (auto* t = freemoTxt.get()) t->text = label;
    if (auto* tmpl = PrimoDropObj.get(); tmpl && tmpl->parent()) {
        engine::GameObject& badge = engine::Instantiate(*tmpl, *tmpl->parent());
        // The copy is built afresh, so its label is set on the copy itself.
        if (auto* lbl = badge.FindInChildren("freemoTxt"))
            if (auto* t = lbl->GetComponent<engine::Text>()) t->text = label;
        badge.SetActive(true);
        engine::Sequence& s = engine::tween::NewSequence(badge);
        // The badge fades in, holds and fades out over 1.4 seconds in all.
        s.Append(engine::tween::Fade(badge, 1.0f, 0.3f));
        s.AppendInterval(0.3f);
        s.Append(engine::tween::Fade(badge, 0.0f, 0.8f));
        engine::Handle<engine::GameObject> handle(&badge);
        s.AppendCallback([handle] {
            if (auto* o = handle.get()) o->Destroy();
        });
    }
    engine::Log::Line("playing refresh");
    // Outside the badge's branch, so the player is paid even when the template is missing.
    GrantPrimos(amount);
}

void BattleModeView::AddEXP(std::int64_t addExp) {
    if (availableChars.empty()) return;
    auto& db = DBLocal::Instance();
    for (std::size_t i = 0; i < availableChars.size(); ++i) {
        CharacterDataTree& ch = *availableChars[i];
        // The fighter who is out gets the full share and the others half, rounded down: 3 points
        // give 3 and 1. Whoever is active when the refresh ends counts as the fighter, not whoever
        // struck the last blow.
        ch.Exp += battle::ExpShare(addExp, static_cast<std::int32_t>(i) == activeCharNum);
        db.SaveCharacterInfo(ch);
    }
    SetExpLv();
    const CharacterDataTree& active = *availableChars[static_cast<std::size_t>(activeCharNum)];
    // The active member got the whole of addExp, so subtracting it gives back the value before
    // this defeat. A resting member's new level is saved but not announced.
    if (battle::LevelledUp(active.Exp - addExp, active.Exp)) {
        engine::Log::Line("LEVELD UP!");
        if (auto* t = ExpTxt.get()) {
            engine::GameObject& o = t->gameObject();
            // A punch still running is stopped and the scale put back to 1, or the new one would
            // start from a size in mid-swing.
            engine::tween::Kill(o);
            o.rect().localScale = {1, 1};
            engine::Sequence& s = engine::tween::NewSequence(o);
            s.Append(engine::tween::PunchScale(o, {1.3f, 1.3f}, 1.0f, 5, 1.0f));
            s.Append(engine::tween::Scale(o, 1.0f, 2.0f));
        }
        // Recomputes the tap damage for the new level: going from level 4 to 5 with a single copy
        // raises it from 0.04 to 0.05.
        SetActiveChar();
    }
}

void BattleModeView::randomizeEnemy() {
    engine::Log::Line("randomize enemey::", kEnemyTypeCount);
    // The draw is taken only when no boss is due, as the rule reads.
    const bool bossDue = core.defeatCount > 0 && std::fmod(core.defeatCount, 10.0f) == 0.0f;
    const int index = bossDue ? 0 : engine::Random::Range(0, 3);
    // NextEnemy repeats the test for the boss and ignores the index when one is due. The 10 above
    // has to match kBossEvery, or the fixed 0 could be taken for a draw.
    core.currEnemyType = battle::BattleCore::NextEnemy(core.defeatCount, index);
    const auto k = static_cast<std::size_t>(core.currEnemyType);
    // Both sprite lists are indexed by the enemy's number, so they have to follow the order of
    // EnemyType.
    if (auto* img = EnemyImgs[0].get()) img->sprite = EnemyNormalSprs[k];
    if (auto* img = EnemyImgs[1].get()) img->sprite = EnemyHurtSprs[k];
}

// ---- ending ----------------------------------------------------------------------------

void BattleModeView::StopBattle() {
    // Hiding the area is what ends the battle for the keys, as InBattle then answers false. The
    // core is left as it is: StartBattle resets count and gauge next time, while the enemy keeps
    // its health.
    auto& audio = AudioManager::Instance(scene());
    if (auto* data = audio.data.get()) audio.PlayMusic(data->BGM_Ambient, 0.75f);
    if (auto* area = BattleAreaHolder.get()) area->SetActive(false);
}

}  // namespace game
