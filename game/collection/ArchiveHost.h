#pragma once
// What the character archive needs from the main screen: the catalogue, the
// tables of owned and bred characters, the unseen-new lists and their
// marker, the element colours and the balance redraw. The scene hands the
// archive an implementation; the archive never reaches further.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "game/catalogue/CharacterDataTree.h"

namespace engine {
class GameObject;
}

namespace game {

class ArchiveHost {
public:
    virtual ~ArchiveHost() = default;

    virtual const CharacterDatabase& ArchiveCharData() const = 0;
    virtual const CharacterDatabase& ArchiveWepData() const = 0;
    virtual const CharacterDatabase& ArchiveMCData() const = 0;
    virtual CharacterPtr ArchiveCharAloy() const = 0;
    // CharRef lookup; null when the id is not there.
    virtual CharacterPtr ArchiveCharRef(std::int32_t id) const = 0;
    virtual const CharacterMap& ArchiveCursedCharRef() const = 0;
    virtual std::vector<std::int32_t>& ArchiveNewPulledChars() = 0;
    virtual std::vector<std::int32_t>& ArchiveNewBredChars() = 0;
    // The main screen's "New items!" marker; null when there is none.
    virtual engine::GameObject* ArchiveNewCharAlert() = 0;
    virtual const std::vector<engine::Color>& ArchiveElementColors() const = 0;
    virtual void ArchiveRefreshMoney() = 0;
};

}  // namespace game
