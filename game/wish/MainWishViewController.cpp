// The main screen's start routine and its small controls.
//
//   languages ........ table, system mapping, setLanguage
//   start ............ Start (the fixed order), starter choice
//   refused saves .... back to what is stored, the notice, the check before a wish
//   ownership ........ resetCharCopies, BuildCharRef, CopySavedCharInfo, ReadCursedCharInfo
//   controls ......... SetupButtons, mail rule, review, sibling app
//   rewards, reset ... playRewardAd, ResetGameWithAd, DeleteAllPlayerData

#include "game/wish/MainWishViewController.h"

#include <chrono>
#include <ctime>
#include <exception>
#include <optional>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/persistence/DBLocal.h"
#include "game/persistence/PrefKeys.h"
#include "game/services/AdsMgr.h"
#include "game/services/AnalyticsListenerObj.h"
#include "game/wish/BannerSchedule.h"
#include "game/wish/BannerView.h"
#include "game/wish/PullEngine.h"
#include "platform/storage/PrefStore.h"
#include "platform/clock/Clock.h"
#include "platform/localization/Localization.h"
#include "platform/url/UrlOpener.h"

namespace game {

namespace {
// The banner getters return references, so their empty answer needs a string that outlives the
// call.
const std::string kEmpty;

// An unset button is skipped, so a scene without one of the controls still starts.
void Wire(const engine::Handle<engine::Button>& button, std::function<void()> action) {
    if (auto* b = button.get()) b->onClick.AddListener(std::move(action));
}
void Show(const engine::Handle<engine::GameObject>& object, bool show) {
    if (auto* o = object.get()) o->SetActive(show);
}
}  // namespace

// ---- languages ----------------------------------------------------------

const std::array<const char*, 16> MainWishViewController::kLanguages = {
    "English", "Chinese (Traditional)", "Chinese (Simplified)", "Japanese", "French", "Italian",
    "German",  "Spanish",               "Korean",               "Thai",     "indonesian", "Portuguese",
    "Russian", "Vietnamese",            "Polish",               "Turkish",
};

const char* MainWishViewController::LanguageName(std::int32_t lang) {
    // A stored number outside the table falls back to English, which keeps the index below in
    // range.
    if (lang < 0 || lang >= static_cast<std::int32_t>(kLanguages.size())) return kLanguages[0];
    return kLanguages[static_cast<std::size_t>(lang)];
}

// The numbers are positions in kLanguages and are also what gets stored, so reordering that table
// would change the meaning of saved choices.
std::int32_t MainWishViewController::LanguageIndexForSystem(const std::string& systemLanguage) {
    static const std::pair<const char*, std::int32_t> kMap[] = {
        {"French", 4},      {"German", 6},      {"Indonesian", 10},
        {"Italian", 5},     {"Japanese", 3},    {"Korean", 8},
        {"Polish", 14},     {"Portuguese", 11}, {"Russian", 12},
        {"Spanish", 7},     {"Thai", 9},        {"Turkish", 15},
        {"Vietnamese", 13}, {"Chinese (Simplified)", 2}, {"Chinese (Traditional)", 1},
    };
    for (const auto& [name, index] : kMap)
        if (systemLanguage == name) return index;
    return 0;  // English, also for a plain Chinese with no script
}

void MainWishViewController::setLanguage(std::int32_t lang) {
    // -1 stands for "follow the system". The resolved index is what gets stored below, so the
    // system is asked no more once a language was applied.
    if (lang == -1) lang = LanguageIndexForSystem(platform::SystemLanguageName());
    // Set without notifying, or the change would come back through OnLanguagePicked.
    if (auto* drop = langSelector.get()) drop->SetValueWithoutNotify(lang);
    const char* name = LanguageName(lang);
    auto& loc = platform::Loc();
    // A language without a table is neither applied nor stored, so the current one stays in use.
    if (loc.HasLanguage(name)) {
        loc.SetLanguage(name);
        PrefKeys::PlayerLang.Set(lang);
    }
}

// Texts are looked up when the screens are built, so a new language only
// shows once they are built again: the scene reloads, and the start routine
// restores everything else from storage as it does on every launch.
void MainWishViewController::OnLanguagePicked(std::int32_t lang) {
    // Copied before the switch, because the comparison needs the old name. Picking the current
    // language, or one that cannot be applied, causes no reload.
    const std::string before = platform::Loc().CurrentLanguage();
    setLanguage(lang);
    if (platform::Loc().CurrentLanguage() != before) ReloadScene();
}

// ---- start ----------------------------------------------------------------

const std::string& MainWishViewController::currentBanner() const {
    if (auto* p = Pulls.get()) return p->currentBanner;
    return kEmpty;
}

const std::string& MainWishViewController::currentBannerKey() const {
    if (auto* b = Banners.get()) return b->currentBannerKey;
    return kEmpty;
}

// An unknown id gives null, so callers have to check the result.
CharacterPtr MainWishViewController::CharRefAt(std::int32_t id) const {
    auto it = CharRef.find(id);
    return it == CharRef.end() ? nullptr : it->second;
}

// Writes the whole list of unseen items under the type "general", the same entry Start and
// RestoreStoredState read back.
void MainWishViewController::SaveNewlyPulled() {
    BannerHistory general;
    general.BannerType = "general";
    general.NewItems = NewPulledChars;
    DBLocal::Instance().SavePullHistory(general);
}

void MainWishViewController::ShowNewCharAlert() { Show(NewCharAlert, !NewPulledChars.empty()); }

void MainWishViewController::RefreshMailButton() {
    if (auto* mail = CheckMailButt.get()) mail->gameObject().SetActive(MailAvailable());
}

void MainWishViewController::HideMailButton() {
    if (auto* mail = CheckMailButt.get()) mail->gameObject().SetActive(false);
}

void MainWishViewController::TrackDesignEvent(const std::string& name, float value) {
    if (auto* a = AnalyticsHelper.get()) a->TrackItem(name, value);
}

void MainWishViewController::SetBannerType(const std::string& banner) {
    // The engine redraws the balances through its refreshMoney seam.
    if (auto* p = Pulls.get()) p->SetBannerType(banner);
    else RefreshMoney();
}

void MainWishViewController::Start() {
    // 1. storage
    auto& db = DBLocal::Instance();
    // Storage comes first, since the steps below read the language, the history and ownership from
    // it.
    db.Init();
    if (auto notice = db.PendingStorageNotice()) {
        if (auto* t = StorageNoticeTxt.get())
            t->text = platform::Loc().Get(*notice, DBLocal::StorageNoticeFallback(*notice));
        Show(StorageNotice, true);
        // Reported back once the notice is up, so the database knows it has been shown.
        db.StorageNoticeShown();
    }

    // 2. language
    setLanguage(PrefKeys::PlayerLang.Get());
    // Attached after setLanguage above, so restoring the stored language cannot count as a pick.
    if (auto* drop = langSelector.get())
        drop->onValueChanged.AddListener([this](int option) { OnLanguagePicked(option); });

    // 3. unseen new items
    if (auto general = db.ReadPullHistory("general"); general && general->NewItems) NewPulledChars = *general->NewItems;
    Show(NewCharAlert, !NewPulledChars.empty());

    // 4. the starter picker and the chat invite
    Show(McChooserObj, PrefKeys::ChoseStarterOnMainScreen.Get() == 0);
    Wire(ChooseBoy, [this] { ChooseStarter(1); });
    Wire(ChooseGirl, [this] { ChooseStarter(2); });
    Wire(ButtJoinDiscord, [this] { OpenLink(settings.chatInviteLink); });

    // 5, 6, 7
    SetBannerType("limited");
    SetupButtons();
    if (auto* b = Banners.get()) b->setupBanners();

    // 8 - 10: ownership from storage
    resetCharCopies();
    // CharRef has to be filled before the saved info is copied, because saved rows find their
    // record through it.
    BuildCharRef();
    // Taken before CopySavedCharInfo puts player-given names over the authored ones.
    // RestoreStoredState needs the originals to undo a rename that was not saved.
    for (const auto& [id, ch] : CharRef)
        if (ch) authoredNames_[id] = ch->MemeName;
    CopySavedCharInfo();
    ReadCursedCharInfo();

    // 11. both main characters are owned once either was chosen
    OwnMainCharacters();

    // 12. the last shown banner
    RestoreBanner();

    // 13.
    RefreshMoney();

    // A disk that refuses saves: everything above came from the files, and
    // is brought back to them after every refused frame.
    db.WatchRefusedSaves(alive_, [this] { SavesRefused(); });
    // Covers a launch on which saving already fails, without waiting for a refused frame.
    if (db.SavingFails()) ShowSaveFailedNotice();
    started_ = true;
}

// Runs after resetCharCopies and CopySavedCharInfo, both of which write CopiesOwned; the other way
// round, the 1 set here could be lost. Without a choice of 1 or 2 nothing changes.
void MainWishViewController::OwnMainCharacters() {
    const std::int32_t a = PrefKeys::ChoseStarterOnMainScreen.Get();
    if ((a == 1 || a == 2) && MCData.data.size() >= static_cast<std::size_t>(a)) {
        const auto& chosen = MCData.data[static_cast<std::size_t>(a - 1)];
        chosen->CopiesOwned = 1;
        const std::string s = PrefKeys::StarterJoined(chosen->JoinTimestamp).Get();
        // The join time is stored as text. If it does not parse as a whole number, the timestamps
        // stay as they are.
        const auto joined = PrefKeys::ParseWholeNumber(s);
        for (const auto& mc : MCData.data) {
            mc->CopiesOwned = 1;
            if (joined) mc->JoinTimestamp = *joined;
        }
    }
}

// ---- refused saves ----------------------------------------------------------

void MainWishViewController::SavesRefused() {
    engine::Log::Warn("saves refused: the screen goes back to what is stored");
    RestoreStoredState();
    // A wish of the refused frame shows items the player does not have.
    if (CancelWishAnim) CancelWishAnim();
    auto& db = DBLocal::Instance();
    // The notice appears once per run of failures: after run 3 was told, further refused frames of
    // run 3 stay silent and run 4 shows it again.
    if (db.SaveFailureRuns() != toldFailureRun_) ShowSaveFailedNotice();
}

void MainWishViewController::RestoreStoredState() {
    // The records are shared with the pools, the archive and the party, so
    // they are reset in place rather than rebuilt.
    resetCharCopies();
    // CopySavedCharInfo skips blank names, so without this step an unsaved rename would stay on
    // the record.
    for (const auto& [id, name] : authoredNames_) {
        if (auto it = CharRef.find(id); it != CharRef.end() && it->second) it->second->MemeName = name;
    }
    CopySavedCharInfo();
    ReadCursedCharInfo();
    OwnMainCharacters();
    // Emptied first, so items from the refused frame disappear even when no "general" history is
    // stored.
    NewPulledChars.clear();
    if (auto general = DBLocal::Instance().ReadPullHistory("general"); general && general->NewItems)
        NewPulledChars = *general->NewItems;
    Show(NewCharAlert, !NewPulledChars.empty());
    // The pity counters and balances are read back and redrawn.
    if (!currentBanner().empty()) SetBannerType(currentBanner());
    else RefreshMoney();
}

void MainWishViewController::ShowSaveFailedNotice() {
    auto& db = DBLocal::Instance();
    // Noted here and not in SavesRefused, so a notice shown at start counts for the same run.
    toldFailureRun_ = db.SaveFailureRuns();
    if (auto* t = StorageNoticeTxt.get()) t->text = platform::Loc().Get(DBLocal::kSaveFailedKey, DBLocal::kSaveFailedText);
    Show(StorageNotice, true);
}

// Tries the disk again when saving is failing, so a true answer can mean that saving has just
// recovered. While saving works, no retry is made.
bool MainWishViewController::SavingWorks() {
    auto& db = DBLocal::Instance();
    return !db.SavingFails() || db.RetrySaving();
}

// Stores which starter was picked but gives both main characters one copy and the same join time,
// matching what OwnMainCharacters restores on later launches.
void MainWishViewController::ChooseStarter(std::int32_t choice) {
    PrefKeys::ChoseStarter.Set(choice);
    const auto now = DBLocal::ConvertDateTimeToTimestamp(platform::clock::Now());
    for (std::size_t i = 0; i < 2 && i < MCData.data.size(); ++i) {
        MCData.data[i]->JoinTimestamp = now;
        MCData.data[i]->CopiesOwned = 1;
    }
    // Either entry would do, as the loop gave both the same time; the size check keeps index 1 in
    // range.
    if (MCData.data.size() >= 2) PrefKeys::StarterJoined(0).Set(std::to_string(MCData.data[1]->JoinTimestamp));
    Show(McChooserObj, false);
}

namespace {
// The version selector's seven options list ranges 7 (newest) down to 1.
constexpr std::int32_t kNewestBannerRange = 7;
}  // namespace

void MainWishViewController::RestoreBanner() {
    auto* schedule = Banners.get();
    if (!schedule) return;
    // Nothing stored yet: open the newest version's range.
    const bool stored = platform::storage::Prefs().HasKey(PrefKeys::LastPatchRange.name);
    const std::int32_t range = stored ? PrefKeys::LastPatchRange.Get() : kNewestBannerRange;
    schedule->RestoreBanner(range, PrefKeys::LastBannerSet.Get());
}

// ---- ownership -------------------------------------------------------------

void MainWishViewController::resetCharCopies() {
    engine::Log::Line("resetcharcopies!");
    // Clears what the saved rows fill in, except the name, which RestoreStoredState puts back
    // separately. The records are changed in place, so other holders of the same pointers see the
    // zeros too.
    auto zero = [](const CharacterPtr& ch) {
        if (!ch) return;
        ch->CopiesOwned = 0;
        ch->JoinTimestamp = 0;
        ch->Exp = 0;
    };
    for (const auto* db : {&CharData, &WepData, &MCData})
        for (const auto& ch : db->data) zero(ch);
    // This record is held outside the three tables, so the loop does not reach it.
    zero(CharAloy);
}

void MainWishViewController::BuildCharRef() {
    // The first record to claim an id keeps it, and weapons come first, so on a clash the weapon
    // wins. The map shares the table's records, so changes made through either are seen in both.
    for (const auto* db : {&WepData, &CharData, &MCData})
        for (const auto& ch : db->data)
            if (ch && !CharRef.contains(ch->CharID)) CharRef[ch->CharID] = ch;
    // A table record with this id takes precedence, and CharAloy fills the place when it is free.
    if (CharRef.contains(ids::kAloy)) {
        engine::Log::Line("already have charaloy in charref?? how");
    } else {
        engine::Log::Line("add charaloy");
        if (CharAloy) CharRef[ids::kAloy] = CharAloy;
    }
}

void MainWishViewController::CopySavedCharInfo() {
    auto saved = DBLocal::Instance().ReadAllCharacterInfo();
    // With nothing to read, the records keep the values they had, which after resetCharCopies are
    // zeros.
    if (!saved) return;
    for (const auto& s : *saved) {
        auto it = CharRef.find(s.CharID);
        // A saved row whose id is no longer in the catalogue is logged and passed over, so the
        // remaining rows still load.
        if (it == CharRef.end() || !it->second) {
            engine::Log::Line("ReadAllCharacterInfo but missing from chardata ", s.CharID);
            continue;
        }
        auto& ch = *it->second;
        ch.Exp = s.Exp;
        ch.CopiesOwned = s.CopiesOwned;
        ch.JoinTimestamp = s.JoinTimestamp;
        // A blank stored name keeps the authored one.
        if (s.MemeName.find_first_not_of(" \t\r\n") != std::string::npos) ch.MemeName = s.MemeName;
    }
}

void MainWishViewController::ReadCursedCharInfo() {
    auto saved = DBLocal::Instance().ReadAllCursedCharInfo();
    // Without a stored list the map is left as it is; an empty list, by contrast, empties it.
    if (!saved) return;
    // Built apart from the live map, so a character that is no longer stored drops out when the
    // two are exchanged below.
    CharacterMap fresh;
    for (const auto& s : *saved) {
        // Valid ids run from kFirstBred up to kFirstBred + maxCharSaveSlots - 1.
        if (s.CharID < ids::kFirstBred || s.CharID >= ids::kFirstBred + maxCharSaveSlots) {
            // Loading it would let a rename file it under whatever that id
            // means elsewhere (a weapon's, a main character's).
            engine::Log::Line("ignoring stored bred character with id ", s.CharID);
            continue;
        }
        CharacterPtr ch;
        // A known character keeps its object and is refilled in place, so code holding the pointer
        // sees the stored values.
        if (auto it = CursedCharRef.find(s.CharID); it != CursedCharRef.end() && it->second) ch = it->second;
        else ch = std::make_shared<CharacterDataTree>();
        ch->LoadSave(s);
        PutCursed(fresh, ch);
    }
    CursedCharRef = std::move(fresh);
}

// ---- controls ---------------------------------------------------------------

bool MainWishViewController::MailAvailable() {
    // The character must have joined, and then either the daily reset is due or some of today's
    // mail is left. With no mail left and the reset still ahead, the button stays hidden.
    return PrefKeys::AmberDidJoin.Get() == 1 &&
           (DBLocal::TimeToNext(PrefKeys::NextSpamReset.name) == "reset" || PrefKeys::TodaySpamRemain.Get() > 0);
}

namespace {
constexpr std::int32_t kSiblingAppBonusFates = 10;
constexpr std::int32_t kReviewBonusFates = 10;

// Whole days from now until the sibling app's release (0 on its last day);
// none once it is out, when the countdown has nothing left to say.
std::optional<std::int64_t> DaysUntilSiblingRelease() {
    // tm counts years from 1900 and months from 0, and timegm reads the fields as UTC, so the
    // result does not depend on the device's time zone.
    std::tm release{};
    release.tm_year = 2023 - 1900;
    release.tm_mon = 2;
    release.tm_mday = 7;
    const auto releaseAt = std::chrono::system_clock::from_time_t(timegm(&release));
    const auto left = releaseAt - platform::clock::Now();
    // Tested before dividing, since the last hours give 0 days as well and must stay apart from
    // "already out".
    if (left <= std::chrono::system_clock::duration::zero()) return std::nullopt;
    // Both steps round down: 47 hours left give 1 day, 23 hours give 0.
    return std::chrono::duration_cast<std::chrono::hours>(left).count() / 24;
}
}  // namespace

void MainWishViewController::SetupButtons() {
    if (auto* mail = CheckMailButt.get()) {
        mail->gameObject().SetActive(MailAvailable());
        mail->onClick.AddListener([this] { ShowPopUpConvert("unlockSpamMail", 0, false); });
    }
    if (auto* t = BC_ReleaseDesc.get()) {
        const std::optional<std::int64_t> days = DaysUntilSiblingRelease();
        // The number goes in twice: as a count to choose the plural form, and as text to fill the
        // placeholder.
        if (days) t->text = platform::Loc().FormatPlural("BC_ReleaseInfo", *days, {std::to_string(*days)});
        t->gameObject().SetActive(days.has_value());
    }
    Show(BC_Incentive, PrefKeys::DidGetBC.Get() != 1);
    Wire(BC_GetPrimo, [this] {
        if (PrefKeys::DidGetBC.Get() != 1) {
            // The flag is stored with the first press, so later presses grant nothing and just
            // open the page.
            PrefKeys::DidGetBC.Set(1);
            wallet.AddFates(FateColour::Pink, kSiblingAppBonusFates);
            RefreshMoney();
            Show(BC_Incentive, false);
        }
        OpenLink(settings.siblingAppPage);
    });
    Wire(DoOpenBattle, [this] {
        // The hook is a function set from outside and may be empty; calling an empty one would
        // throw.
        if (ResetBattleChooser) ResetBattleChooser();
    });
    Wire(StartWatchAdForPrimosBtn, [this] { StartWatchAdForPrimos(); });
    Wire(DoWatchAdBtn, [this] { DoWatchAd(); });
    Wire(StartReviewApp, [this] { ShowPopUpConvert("comingSoon", 0, false); });
    Wire(DoReviewApp, [this] {
        Show(ReviewIncentive, false);
        if (PrefKeys::DidReview.Get() != 1) {
            // The reward depends on the press alone, as nothing here learns whether a review was
            // written. The flag keeps it to one grant.
            PrefKeys::DidReview.Set(1);
            wallet.AddFates(FateColour::Pink, kReviewBonusFates);
            RefreshMoney();
        }
        OnClickReview();
    });
    Wire(StartPopReset, [this] { ShowPopUpConvert("reset", 0, false); });
    Wire(DoWatchAdToReset, [this] { ResetGameWithAd(); });
    Wire(OpenWishtory, [this] {
        const std::string& banner = currentBanner();
        // Before a banner is set the name is empty, and the history needs one to open.
        if (banner.find_first_not_of(" \t") != std::string::npos && ShowWishtory) ShowWishtory(banner, 0);
    });
    Wire(StartBuyMoreFateGlitterBtn, [this] { StartBuyMoreFateGlitter(); });
    Wire(StartBuyMoreFateBtn, [this] { StartBuyMoreFate(); });
    if (auto* slider = BuyFateAmountSlider.get())
        slider->onValueChanged.AddListener([this](float v) { BuyFateAmountSliderChanged(v); });
    Wire(DoBuyMoreFatesBtn, [this] { DoBuyMoreFates(); });
    Wire(DoConvertPrimoBtn, [this] { DoConvertPrimo(); });

    // Labels the button and binds its press to the same count, so the text cannot differ from the
    // number of wishes started. The count is captured by value because the listener outlives this
    // call.
    auto wishButton = [this](const engine::Handle<engine::Button>& button, int count) {
        auto* b = button.get();
        if (!b) return;
        if (auto* label = b->gameObject().FindInChildren("WishTxt"))
            if (auto* t = label->GetComponent<engine::Text>())
                t->text = platform::Loc().Format("WishTimes", {std::to_string(count)});
        b->onClick.AddListener([this, count] { prepareWish(count); });
    };
    wishButton(Wish10, 10);
    wishButton(Wish1, 1);

    // The schedule and the view wire their own controls, and they are called from here so that it
    // happens once per start.
    if (auto* schedule = Banners.get()) schedule->WireControls();
    if (auto* view = Banners ? Banners->View.get() : nullptr) view->WireControls();
}

// Uses the Android store's own address scheme; a device that cannot open it ends up at the notice
// from OpenLink.
void MainWishViewController::OnClickReview() { OpenLink("market://details?id=" + settings.appIdentifier); }

// --- Outside links ----------------------------------------------------------------

void MainWishViewController::OpenLink(const std::string& address) {
    // Catches a refusal known at once. A failure that turns up later is collected by Update.
    if (!platform::url::OpenURL(address)) ShowLinkNotOpened(address);
}

void MainWishViewController::Update() {
    // Taking the failures also removes them from the opener, so each is reported once. If several
    // arrive together, the last one's text stays on screen.
    for (const std::string& address : platform::url::Opener().TakeFailures()) ShowLinkNotOpened(address);
}

void MainWishViewController::ShowLinkNotOpened(const std::string& address) {
    // Shares the notice panel with the storage messages, so the newest message replaces an older
    // one.
    if (auto* t = StorageNoticeTxt.get())
        t->text = platform::Localization::FillPlaceholders(platform::Loc().Get(kLinkNotOpenedKey, kLinkNotOpenedText),
                                                           {address});
    Show(StorageNotice, true);
}

// ---- rewards, reset ------------------------------------------------------------

void MainWishViewController::ShowBlocker(bool show) { Show(UIBlocker, show); }

void MainWishViewController::playRewardAd(std::function<void(bool)> getRewardsFromVideo, bool forcePlay) {
    // The blocker goes up on both paths and is not lowered here, so that is left to the reward
    // callback or other code.
    ShowBlocker(true);
    engine::Log::Line("PLAY REWARD AD");
    if (forcePlay) {
        AdsMgr& ads = AdsMgr::Instance(scene());
        // The video is shown from the callback handed to Init, so it waits until Init runs it. The
        // lambda is mutable because it moves the reward callback on, which makes it good for one
        // run.
        ads.Init([&ads, callback = std::move(getRewardsFromVideo)]() mutable {
            try {
                ads.ShowRewardedVideo(std::move(callback));
            } catch (const std::exception& e) {
                const auto now = std::chrono::system_clock::to_time_t(platform::clock::Now());
                engine::Log::Line(std::asctime(std::gmtime(&now)), typeid(e).name());
            }
        });
        return;
    }
    engine::Log::Line("free ad");
    // Without forcePlay no video is shown: the reward is granted at once, inside this call.
    if (getRewardsFromVideo) getRewardsFromVideo(true);
}

void MainWishViewController::ResetGameWithAd() {
    ShowBlocker(true);
    // Storage is wiped before the reload because Start rebuilds the screen from it; anything left
    // would come back. The wallet and the shared records are reset as well, since they hold their
    // values in memory.
    DeleteAllPlayerData();
    wallet.Restart();
    resetCharCopies();
    if (auto* mail = CheckMailButt.get()) mail->gameObject().SetActive(false);
    ReloadScene();
}

// Start runs again after the reload, so anything worth keeping must be in storage by now.
void MainWishViewController::ReloadScene() {
    // Inside a frame the reload waits for the frame's end. A press simulated
    // between frames (scripts, tests) would reload at once, under the very
    // button being handled, so it waits for the next frame instead.
    if (scene().inFrame()) {
        scene().Reload();
    } else {
        StartRoutine(ReloadNextFrame());
    }
}

engine::Routine MainWishViewController::ReloadNextFrame() {
    co_await engine::NextFrame();
    scene().Reload();
}

void MainWishViewController::DeleteAllPlayerData() {
    engine::Log::Line("begin DeleteAllPlayerData");
    // Takes the language, the starter choice and the one-time bonus flags along, so those bonuses
    // can be earned again.
    platform::storage::Prefs().DeleteAll();
    DBLocal::Instance().ClearGeneralDB();
    // The list in memory goes too, or a later SaveNewlyPulled would write the old items back.
    NewPulledChars.clear();
}

MainWishViewController* FindMainScreen(engine::Scene& scene) {
    return scene.FindComponent<MainWishViewController>(true);
}

}  // namespace game
