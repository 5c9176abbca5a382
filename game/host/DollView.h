#pragma once
// A doll as the panels that show one see it (the archive's detail pane,
// later the share card): the breeder's image rig, DollHolder2D, implements
// it. Those panels hold this instead of the rig, because the breeder's own
// screen includes them (tiles, the share card) and the folders must not
// include each other.

#include <memory>

#include "game/catalogue/CharacterDataTree.h"

namespace engine {
class GameObject;
}

namespace game {

class DollView {
public:
    virtual ~DollView() = default;

    // The rig's liveness token, so a panel can hold it in an engine::Handle.
    virtual std::weak_ptr<const void> LifeToken() const = 0;
    // Shows `ch` as a doll (the placeholder when it has no body).
    virtual void SetDoll(const CharacterPtr& ch) = 0;
    // The rig's own object, which the panel shows and hides.
    virtual engine::GameObject& ViewObject() const = 0;

protected:
    DollView() = default;
};

}  // namespace game
