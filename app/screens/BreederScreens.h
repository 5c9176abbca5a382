#pragma once
// The doll breeder and the two share cards, on the 1920x1080 canvas, over
// the main screen:
//
//   DollBreederView     the breeder (hidden until opened): the title, four
//                       parent dolls (Parent0..3) and the result (charMixed),
//                       the breed button with its cost (BreedingCost), save,
//                       and the way back (exitBreed)
//     CursedSaveHolder  the save panel: the 80-slot grid (SlotArea/SlotGrid,
//                       tiles "ch_2002" .. "ch_2081"), its close button, the
//                       refusal message and the character card CharShareView
//     DoConfirmSavePop  the overwrite or clear question
//   HolidayCardView     the holiday greeting card (hidden until filled)
//
// The party hub opens the breeder with OpenBreeder and fills the holiday
// card with ShowHolidayCard (its PassCharList and HoliCardSetInfo hooks).

#include <string>
#include <vector>

#include "game/catalogue/CharacterDataTree.h"

namespace engine {
class GameObject;
class Image;
class Scene;
}  // namespace engine
namespace game {
class CharShareView;
class DollBreederView;
class HolidayCardView;
class MainWishViewController;
}  // namespace game

namespace app {

struct BreederScreens {
    game::DollBreederView* breeder = nullptr;
    game::CharShareView* share = nullptr;
    game::HolidayCardView* holiday = nullptr;
    // The holiday card's pictures of the first chosen character, for the
    // hub to fill (its HolidayCharIcon and HolidayCharSplash).
    engine::Image* holidayIcon = nullptr;
    engine::Image* holidaySplash = nullptr;
};

BreederScreens BuildBreederScreens(engine::GameObject& root, game::MainWishViewController& mvc);

// Opens the breeder of the loaded scene with `chars`; false when there is none.
bool OpenBreeder(engine::Scene& scene, const std::vector<game::CharacterPtr>& chars);
// Fills and shows the holiday card; false when there is none.
bool ShowHolidayCard(engine::Scene& scene, const std::string& to, const std::string& from, const std::string& desc);
// The back key on these screens: the question, then the save panel, then the
// breeder; the holiday card's edit, then the card. False when none was open.
bool CloseBreederScreensIfOpen(engine::Scene& scene);

}  // namespace app
