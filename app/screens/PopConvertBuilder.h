#pragma once
// The shared pop-up of the main screen: a dimmed backdrop, a close button and
// seven panels ("ad", "primo", "buyFate", "reset", "unlockSpamMail",
// "unlockBanner", "comingSoon"), each a direct child of "PopConvert" so the
// wallet can show one by name.

namespace engine {
class GameObject;
}
namespace game {
class MainWishViewController;
}

namespace app {

// Builds "PopConvert" (hidden) under `root`, fills the controller's and the
// pop-up component's fields and returns the pop-up object.
engine::GameObject& BuildPopConvert(engine::GameObject& root, game::MainWishViewController& mvc);

}  // namespace app
