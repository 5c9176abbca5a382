#pragma once
// The layered doll: sprite renderers grouped by role (hair, skin, face and
// head, clothing), each named after the part it shows. Same mixing as the
// image rig (TraitMixing), with its own differences: the skin only darkens,
// a part missing from the chosen parent keeps the record's earlier entry,
// face and head parts fall back to the default pictures, and ChibiF plays
// "dollChibi". Clips: "doll_blink", "doll_lookleft", "doll_lookright" and
// the body clips "dollTeen", "dollTeenF", "dollAdult", "dollAdultF",
// "dollChibi"; each glance clip opens with a blink (one animator layer).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"
#include "game/breeder/DollPictures.h"
#include "game/breeder/TraitMixing.h"
#include "game/catalogue/CharacterDataTree.h"

namespace engine {
class Animator;
class GameObject;
class SpriteRenderer;
}  // namespace engine

namespace game {

class DollHolder final : public engine::Component {
public:
    using Layers = std::vector<engine::Handle<engine::SpriteRenderer>>;

    // --- Set in the scene -------------------------------------------------
    CharacterPtr CharData;
    engine::Handle<engine::Animator> anim;
    engine::Handle<engine::GameObject> comingSoonObj;
    engine::Handle<engine::GameObject> dollObj;
    Layers HairSprites;
    Layers SkinSprites;
    Layers SpecialSprites;
    Layers ClothingSprites;
    std::string path = kDollRoot;
    // Where part pictures come from; the picture cache when empty.
    DollPictureRequest RequestPicture;

    // --- State ------------------------------------------------------------
    eBodyType needToSetBod = eBodyType::None;
    CharacterPtr cursedChar;
    bool blinked = false;

    void SetDoll(const CharacterPtr& ch);
    void MixChars(const std::vector<CharacterPtr>& parents);
    static CharacterPtr randomCharFromList(const std::vector<CharacterPtr>& list);
    void setBodyType(eBodyType body);
    engine::Routine blink(float wait);

    static const char* BodyStateName(eBodyType body);
    // The part names of the rig's layers, group by group, in layer order.
    DollPartNames PartNames() const;

protected:
    void Update() override;
    void OnDisable() override { blinked = false; }

private:
    enum class Missing { Clear, Default };
    // Asks for `part` from `source`; a found picture goes on the layer (and,
    // when `record`, into the mix record); a missing one clears the layer or
    // asks for the default picture.
    void Fetch(engine::SpriteRenderer& layer, const PartSource& source, Missing missing, bool record);
    void Ask(const std::string& folderPath, const std::string& file, DollPictureDone done);

    std::uint64_t drawGeneration_ = 0;
};

}  // namespace game
