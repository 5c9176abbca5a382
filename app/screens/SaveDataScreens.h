#pragma once
// The "Save data" panel of the main screen: its button beside the sound
// switches, and the panel (hidden) over everything but the blocker.
//
//   SaveDataKeeper       always active: the controller and its daily backup
//   SaveData             the dimmed panel
//     Card/Menu          description, "SaveExport", "SaveImport"
//     Card/List          "File0".."File6" (a backup or export each), hint, "SaveBack"
//     Card/Question      title, description, the two saves side by side,
//                        "SaveYes", "SaveNo"
//     Card/SaveStatus    what just happened
//     Card/CloseSaveData

namespace engine {
class GameObject;
}
namespace game {
class SaveDataView;
}

namespace app {

game::SaveDataView& BuildSaveDataScreens(engine::GameObject& root);

}  // namespace app
