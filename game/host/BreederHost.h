#pragma once
// What the breeder needs from the main screen beyond what every panel may
// ask (PanelHost): the table of bred characters, the list of newly bred ones
// the archive picks up, the number of save slots and the reload of the table
// from storage after a save.

#include <cstdint>
#include <vector>

#include "game/catalogue/CharacterDataTree.h"
#include "game/host/PanelHost.h"

namespace game {

class BreederHost : public virtual PanelHost {
public:
    virtual const CharacterMap& CursedChars() const = 0;
    virtual std::vector<std::int32_t>& NewBredCharsList() = 0;
    virtual std::int32_t MaxCharSaveSlots() const = 0;
    // Rebuilds the bred-character table from storage.
    virtual void ReadCursedCharInfo() = 0;
};

}  // namespace game
