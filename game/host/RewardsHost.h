#pragma once
// What the shared pop-up's reward panels need from the main screen beyond
// what every panel may ask (PanelHost): the links the build sets, the mail
// button and the mail character.

#include <cstdint>
#include <string>

#include "game/catalogue/CharacterDataTree.h"
#include "game/host/PanelHost.h"

namespace game {

class RewardsHost : public virtual PanelHost {
public:
    // Settings of the build.
    virtual const std::string& SiblingAppPage() const = 0;
    virtual const std::string& AdAppKey() const = 0;
    // Opens an outside address, telling the player when it cannot be opened.
    virtual void OpenLink(const std::string& address) = 0;

    // The mail reward: the button that offers it, the character it brings
    // (CharAloy; null before the catalogue is in) and the unseen-new list the
    // arrival joins.
    virtual void HideMailButton() = 0;
    virtual CharacterPtr MailCharacter() const = 0;
    virtual void MarkNewlyPulled(std::int32_t id) = 0;
};

}  // namespace game
