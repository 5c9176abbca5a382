#pragma once
// What the character archive needs from the main screen beyond what every
// panel may ask (PanelHost): the three authored tables and the mail
// character, the bred characters, the unseen-new lists it clears and their
// marker.

#include <cstdint>
#include <vector>

#include "game/catalogue/CharacterDataTree.h"
#include "game/host/PanelHost.h"

namespace engine {
class GameObject;
}

namespace game {

class ArchiveHost : public virtual PanelHost {
public:
    virtual const CharacterDatabase& CharDataList() const = 0;
    virtual const CharacterDatabase& WepDataList() const = 0;
    virtual const CharacterDatabase& MCDataList() const = 0;
    // CharAloy; null before the catalogue is in.
    virtual CharacterPtr MailCharacter() const = 0;
    virtual const CharacterMap& CursedCharRefMap() const = 0;
    // NewPulledChars and NewBredChars, which opening and showing the
    // archive clear.
    virtual std::vector<std::int32_t>& NewPulledCharsToClear() = 0;
    virtual std::vector<std::int32_t>& NewBredCharsToShow() = 0;
    // The "New items!" marker; null when the scene has none.
    virtual engine::GameObject* NewCharAlertObject() = 0;
};

}  // namespace game
