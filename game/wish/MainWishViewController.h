#pragma once
// The main screen: the object the scene starts with and around which every
// other screen is a panel. It brings the game up in a fixed order (Start),
// owns the catalogue's run-time state (CharRef, the unseen-new lists), the
// wallet, the shared pop-up, the reward request, the game reset and the small
// controls of the screen.
//
// Sections of the implementation:
//   MainWishViewController.cpp  start routine, starter choice, language,
//                               control wiring, reward request, game reset
//   WalletPanels.cpp            the balance counters and the pop-up's panels
//                               (the rules are the Wallet's, game/wallet)
//   WishFlow.cpp                prepareWish and the hand-off of a wish
//
// Scene fields are set by the screen's layout builder before the first
// frame; every one is a Handle, so a field the builder leaves empty (or an
// object destroyed later) reads as null and the code that needs it skips.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "game/host/ArchiveHost.h"
#include "game/host/BannerHost.h"
#include "game/host/BattleHost.h"
#include "game/host/BreederHost.h"
#include "game/host/RewardsHost.h"
#include "game/wallet/Wallet.h"
#include "game/catalogue/CharacterDataTree.h"
#include "game/wish/BannerIds.h"

namespace engine {
class Text;
class Image;
class Button;
class Dropdown;
class Slider;
}  // namespace engine

namespace game {

class PrimoPopTxtView;
class AnalyticsListenerObj;
class PullEngine;
class BannerSchedule;
class BannerView;

// Values the build fixes and the screen needs (links, the ad network's key).
struct MainScreenSettings {
    std::string chatInviteLink;
    std::string siblingAppPage;
    std::string appIdentifier;  // this app's store id, for the review link
    std::string adAppKey;
};

class MainWishViewController : public engine::Component,
                               public BannerHost,
                               public RewardsHost,
                               public ArchiveHost,
                               public BattleHost,
                               public BreederHost {
public:
    // --- Wallet constants ------------------------------------------------
    static constexpr std::int32_t defaultPlayerPrimos = PrefKeys::kStartingPrimos;
    static constexpr std::int32_t defaultPlayerFates = PrefKeys::kStartingFates;
    static constexpr std::int32_t defaultPlayerFatesBlue = PrefKeys::kStartingFatesBlue;
    static constexpr std::int32_t maxCharSaveSlots = 80;

    // The sixteen languages, by the index stored in "playerLang" and used as
    // the drop-down option.
    static const std::array<const char*, 16> kLanguages;
    // The language name for a stored index (English for any other index).
    static const char* LanguageName(std::int32_t lang);
    // A system language name (as the platform reports it) to a stored index.
    static std::int32_t LanguageIndexForSystem(const std::string& systemLanguage);

    MainScreenSettings settings;

    // --- Catalogue and run-time state -------------------------------------
    CharacterDatabase MCData, CharData, WepData;
    CharacterPtr CharAloy;
    CharacterMap CharRef;
    CharacterMap CursedCharRef;
    std::vector<std::int32_t> NewPulledChars;
    std::vector<std::int32_t> NewBredChars;
    float LatestBanner = kLatestBanner;
    std::int32_t fatesToBuy = 0;
    std::int32_t interruptedPullCount = 0;
    // The balances and their rules; the screen only shows them.
    Wallet wallet;

    // The banner type shown now ("limited", "weapon", "standard").
    const std::string& currentBanner() const;
    // The analytics label of the shown banner.
    const std::string& currentBannerKey() const;

    // --- Collaborators (set by the builder) ---------------------------------
    engine::Handle<PullEngine> Pulls;
    engine::Handle<BannerSchedule> Banners;
    engine::Handle<PrimoPopTxtView> PopConvert;
    engine::Handle<AnalyticsListenerObj> AnalyticsHelper;
    // Seams to panels built elsewhere: the wish animation, the history and
    // the battle hub. Empty until those panels are in the scene.
    std::function<void(const std::vector<CharacterPtr>&, int rarity, bool capturingRadiance)> StartWishAnim;
    std::function<void(const std::string& bannerType, int page)> ShowWishtory;
    std::function<void()> ResetBattleChooser;
    std::function<void()> PauseMusic;
    // Closes the wish animation and results: the wish they show was refused
    // by the disk and undone.
    std::function<void()> CancelWishAnim;

    // --- Scene fields: element tables --------------------------------------
    std::vector<engine::SpriteRef> ElementalSprites;
    std::vector<engine::Color> ElementColors;

    // --- Scene fields: wallet ----------------------------------------------
    engine::Handle<engine::Text> FateCounter, PrimoCounter, GlitterCounter;
    std::array<engine::SpriteRef, 2> FateIcos;  // 0 blue, 1 pink
    std::vector<engine::Handle<engine::Image>> FateIcoImgs;
    engine::Handle<engine::Button> Wish1, Wish10;
    engine::Handle<engine::Text> ConvertPrimoDesc;
    engine::Handle<engine::Text> BuyMoreTitleType, FatePriceTxt, GlitterPriceTxt, SliderAmount;
    std::array<engine::Handle<engine::GameObject>, 2> fateGlitterTxtHolders;
    engine::Handle<engine::Slider> BuyFateAmountSlider;
    engine::Handle<engine::GameObject> ReviewIncentive;
    // Buttons whose names are also their handlers' names.
    engine::Handle<engine::Button> StartWatchAdForPrimosBtn, DoWatchAdBtn, DoConvertPrimoBtn;
    engine::Handle<engine::Button> StartBuyMoreFateBtn, StartBuyMoreFateGlitterBtn, DoBuyMoreFatesBtn;

    // --- Scene fields: screen controls --------------------------------------
    engine::Handle<engine::GameObject> McChooserObj;
    engine::Handle<engine::Button> ChooseBoy, ChooseGirl;
    engine::Handle<engine::Dropdown> langSelector;
    engine::Handle<engine::GameObject> UIBlocker;
    engine::Handle<engine::GameObject> NewCharAlert;
    engine::Handle<engine::Button> CheckMailButt;
    engine::Handle<engine::Button> BC_GetPrimo;
    engine::Handle<engine::Text> BC_ReleaseDesc;
    engine::Handle<engine::GameObject> BC_Incentive;
    engine::Handle<engine::Button> ButtJoinDiscord;
    engine::Handle<engine::Button> StartReviewApp, DoReviewApp;
    engine::Handle<engine::Button> StartPopReset, DoWatchAdToReset;
    engine::Handle<engine::Button> DoOpenBattle;
    engine::Handle<engine::Button> OpenWishtory;
    // Shown once when a save file could not be read and a fresh one began,
    // and once per run of refused saves.
    engine::Handle<engine::GameObject> StorageNotice;
    engine::Handle<engine::Text> StorageNoticeTxt;

    // --- What the panels see (PanelHost, BannerHost, RewardsHost, ArchiveHost, BreederHost)
    std::weak_ptr<const void> LifeToken() const override { return Component::LifeToken(); }
    const CharacterDatabase& CharDataList() const override { return CharData; }
    const CharacterDatabase& WepDataList() const override { return WepData; }
    CharacterPtr CharRefAt(std::int32_t id) const override;
    const std::vector<std::int32_t>& NewPulledCharsList() const override { return NewPulledChars; }
    const std::vector<engine::SpriteRef>& ElementalSpritesList() const override { return ElementalSprites; }
    const std::vector<engine::Color>& ElementColorsList() const override { return ElementColors; }
    const std::string& CurrentBannerType() const override { return currentBanner(); }
    void ShowUIBlocker() override { ShowBlocker(true); }
    void HideUIBlocker() override { ShowBlocker(false); }
    const std::string& SiblingAppPage() const override { return settings.siblingAppPage; }
    // When the address cannot be opened, at once or once the system's opener
    // has answered, the notice says so and shows the address.
    void OpenLink(const std::string& address) override;
    const std::string& AdAppKey() const override { return settings.adAppKey; }
    void HideMailButton() override;
    CharacterPtr MailCharacter() const override { return CharAloy; }
    void MarkNewlyPulled(std::int32_t id) override { NewPulledChars.push_back(id); }
    const CharacterDatabase& MCDataList() const override { return MCData; }
    const CharacterMap& CursedCharRefMap() const override { return CursedCharRef; }
    std::vector<std::int32_t>& NewPulledCharsToClear() override { return NewPulledChars; }
    std::vector<std::int32_t>& NewBredCharsToShow() override { return NewBredChars; }
    engine::GameObject* NewCharAlertObject() override { return NewCharAlert.get(); }
    const CharacterDatabase& MainCharactersList() const override { return MCData; }
    const CharacterMap& CharRefTable() const override { return CharRef; }
    const CharacterMap& CursedCharTable() const override { return CursedCharRef; }
    void SaveNewlyPulled() override;
    void ShowNewCharAlert() override;
    void RefreshMailButton() override;
    void TrackDesignEvent(const std::string& name, float value) override;
    const CharacterMap& CursedChars() const override { return CursedCharRef; }
    std::vector<std::int32_t>& NewBredCharsList() override { return NewBredChars; }
    std::int32_t MaxCharSaveSlots() const override { return maxCharSaveSlots; }

    // --- Operations -----------------------------------------------------------
    void SetBannerType(const std::string& banner) override;
    void setLanguage(std::int32_t lang);
    void ChooseStarter(std::int32_t choice);
    void playRewardAd(std::function<void(bool)> getRewardsFromVideo, bool forcePlay) override;
    void ResetGameWithAd();
    void DeleteAllPlayerData();
    void resetCharCopies();
    void BuildCharRef();
    void CopySavedCharInfo();
    // Brings CursedCharRef to what storage holds. A record already in the
    // table is updated in place, so every holder of it (archive tiles, the
    // party, the breeder's parents) sees a rename or an overwrite; stored
    // ids outside the save slots are left in the file and not loaded.
    void ReadCursedCharInfo() override;
    void OnClickReview();
    // Whether the mail button should show now (first party member joined and
    // the mail window open or the first reward still unclaimed).
    static bool MailAvailable();

    // Wallet.
    void RefreshMoney() override;
    void MutateFates(std::int32_t amount, const std::function<void(bool)>& success, bool isGlitter);
    void ShowPopUpConvert(const std::string& type, std::int32_t amount, bool isGlitter) override;
    void HidePopUp() override;
    void StartWatchAdForPrimos();
    void DoWatchAd();
    void DoConvertPrimo();
    void StartBuyMoreFate();
    void StartBuyMoreFateGlitter();
    void BuyFateAmountSliderChanged(float value);
    void DoBuyMoreFates();

    // A wish from the buttons.
    void prepareWish(std::int32_t pullCount);

    // After a frame whose saves the disk refused: every record, list and
    // counter this screen keeps returns to what the files hold.
    void RestoreStoredState();

    // The start routine has run to its end (tests wait for it).
    bool started() const { return started_; }

    // The text of the notice shown for a link that could not be opened.
    static constexpr const char* kLinkNotOpenedKey = "LinkNotOpened";
    static constexpr const char* kLinkNotOpenedText = "This link could not be opened: no web browser took it. The address is {0}";

protected:
    void Start() override;
    void Update() override;

private:
    void SetupButtons();
    void ShowLinkNotOpened(const std::string& address);
    void OnLanguagePicked(std::int32_t lang);
    void ReloadScene();
    engine::Routine ReloadNextFrame();
    void RestoreBanner();
    void ShowBlocker(bool show);
    // The pull engine draws from its own copies of the shown banner's pools
    // and of the unseen-new list; they are brought up to date before a wish.
    void SyncPullEngine();
    // The fates the shown banner takes.
    FateColour ShownFates() const;
    const engine::Handle<engine::Text>& PriceTxt(Currency pay) const;
    void OwnMainCharacters();
    void SavesRefused();
    void ShowSaveFailedNotice();
    // False while the disk refuses saves (after trying once more).
    bool SavingWorks();

    bool started_ = false;
    // What the "buyFate" panel was opened to pay with.
    Currency buyWith_ = Currency::Primos;
    // Catalogue names, to go back to when a rename is rolled back.
    std::map<std::int32_t, std::string> authoredNames_;
    // The run of refused saves the player was last told about.
    int toldFailureRun_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The main screen of the loaded scene, or null.
MainWishViewController* FindMainScreen(engine::Scene& scene);

}  // namespace game
