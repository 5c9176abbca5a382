#pragma once
// The main screen: the wish screen every other screen is a panel of.
//
//   root "MainWishView"   the controller, the banner schedule and view, the
//                         pull engine and the analytics hook
//     Background, BannerArea, BannerSelector (banner panels)
//     Wallet              starglitter, primogem and fate balances
//     SideButtons         mail, history, archive, battle, review, sibling app,
//                         community, reset, language
//     WishBar             pity, new-item marker, one-pull and ten-pull
//     RatesPanel          the rates list
//     PopConvert          the shared pop-up with its seven panels
//     AloyJoin            the mail character's welcome
//     OpenSaveData, SaveDataKeeper, SaveData
//                         the save data panel and its daily backup (SaveDataScreens.h)
//     McChooserObj        the first-start main-character picker
//     UIBlocker           the input blocker of reward requests
//
// Objects carry the names the game code and scripts look them up by.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

#include "game/catalogue/CatalogueLoader.h"
#include "game/showcase/ShowcaseSettings.h"
#include "game/wish/BannerScheduleLoader.h"
#include "game/wish/MainWishViewController.h"

namespace engine {
class EventSystem;
class Scene;
}  // namespace engine

namespace app {

struct MainScreenConfig {
    game::MainScreenSettings links;
    // The authored records the screen shows. Shared across scene reloads:
    // the start routine zeroes and restores their ownership every time.
    std::shared_ptr<const game::Catalogue> catalogue;
    // The authored banner schedule (assets/banners), shared the same way.
    std::shared_ptr<const game::ScheduleRows> schedule;
    // The interface theme: theme colours (entry Element - 1, then the weapon
    // and standard banners') and one element icon address per element value.
    // Empty: the built-in ones.
    std::vector<engine::Color> elementColors;
    std::vector<std::string> elementalSprites;
    // The showcase service's display name, on the hub's showcase mode
    // button; empty shows the localised "Showcase".
    std::string showcaseName;
    // Where the showcase lookup goes, and the settings file named when it
    // goes nowhere.
    game::ShowcaseSettings showcase;
    std::string showcaseSettingsFile;
};

// Builds the screen into `scene` (as the scene's builder does on every
// reload) and returns its controller.
game::MainWishViewController& BuildMainScreen(engine::Scene& scene, const MainScreenConfig& config);

// The back key: leaves the archive when it is open, else closes the shared
// pop-up.
void WireBackKey(engine::EventSystem& events, engine::Scene& scene);

// The sixteen language options, in the order of the stored index, each in
// its own language.
const char* LanguageOptionText(int index);

}  // namespace app
