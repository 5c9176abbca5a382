#pragma once
// What the battle hub and the battle need from the main screen beyond what
// every panel may ask (PanelHost): the authored collections the party is
// drawn from, both character tables, the unseen-new list the first visit's
// gift joins, and the two markers of the main screen that the gift changes.

#include <cstdint>

#include "game/catalogue/CharacterDataTree.h"
#include "game/host/PanelHost.h"

namespace game {

class BattleHost : public virtual PanelHost {
public:
    // MCData (the two main characters, entry 0 for choice 1) and CharData
    // (every playable character, in authored order).
    virtual const CharacterDatabase& MainCharactersList() const = 0;
    virtual const CharacterDatabase& CharDataList() const = 0;
    // CharRef and CursedCharRef.
    virtual const CharacterMap& CharRefTable() const = 0;
    virtual const CharacterMap& CursedCharTable() const = 0;

    // The gift: it joins the unseen-new list (and that list is stored), the
    // new-item marker shows, and the mail button shows if the mail is due.
    virtual void MarkNewlyPulled(std::int32_t id) = 0;
    virtual void SaveNewlyPulled() = 0;
    virtual void ShowNewCharAlert() = 0;
    virtual void RefreshMailButton() = 0;
};

}  // namespace game
