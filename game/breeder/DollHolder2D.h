#pragma once
// The doll as the screens show it (archive, breeder, share card): interface
// images under one root, each named after the part it shows, drawn back to
// front in hierarchy order. It draws a character's doll, mixes parents into
// one bred doll, blinks and glances aside on its own and flinches when poked.
//
// Blink and glance clips of the animator: "2D_blink", "2D_lookLeft",
// "2D_lookRight", "2D_poked"; body clips "dollTeen", "dollTeenF",
// "dollAdult", "dollAdultF", "dollChibiF". The animator has one layer, so
// each glance clip opens with a blink of its own: a blink followed by a
// glance in the same frame still shows both.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"
#include "game/breeder/DollPictures.h"
#include "game/breeder/TraitMixing.h"
#include "game/catalogue/CharacterDataTree.h"
#include "game/host/DollView.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class Image;
}  // namespace engine

namespace game {

class DollHolder2D final : public engine::Component, public DollView {
public:
    std::weak_ptr<const void> LifeToken() const override { return Component::LifeToken(); }
    engine::GameObject& ViewObject() const override { return gameObject(); }

    // --- Set in the scene -------------------------------------------------
    CharacterPtr CharData;
    engine::Handle<engine::Button> pokeButt;
    engine::Handle<engine::Animator> anim;
    engine::Handle<engine::GameObject> comingSoonObj;
    engine::Handle<engine::GameObject> dollObj;
    std::vector<engine::Handle<engine::Image>> charImgs;
    std::string path = kDollRoot;
    std::vector<std::string> clothingNames;
    std::vector<std::string> hairNames;
    std::vector<std::string> specialNames;
    // Where part pictures come from; the picture cache when empty.
    DollPictureRequest RequestPicture;

    // --- State ------------------------------------------------------------
    eBodyType needToSetBod = eBodyType::None;
    CharacterPtr cursedChar;
    bool blinked = false;

    void getImgs();
    void SetCharImgs(const CharacterPtr& ch);
    void SetDoll(const CharacterPtr& ch) override;
    void MixChars(const std::vector<CharacterPtr>& parents);
    static CharacterPtr randomCharFromList(const std::vector<CharacterPtr>& list);
    void setBodyType(eBodyType body);
    engine::Routine blink(float wait);
    void Poke();

    static const char* BodyStateName(eBodyType body);

    // Picture answers the last mix is still waiting for.
    int pendingMixAnswers() const { return pendingMixAnswers_; }

protected:
    void Start() override;
    void Update() override;
    // Hiding the doll stops its blink routine; shown again, it blinks anew.
    void OnDisable() override { blinked = false; }

private:
    void Ask(const std::string& folderPath, const std::string& file, DollPictureDone done);
    void DrawLayer(engine::Image& layer, const CharacterDataTree& ch, std::uint64_t generation);
    void RecordPart(const std::string& part, const PartSource& source);

    // Every draw counts up; answers for an older draw leave the layer alone,
    // so a picture that arrives late never paints over the doll shown since.
    std::uint64_t drawGeneration_ = 0;
    std::uint64_t mixGeneration_ = 0;
    int pendingMixAnswers_ = 0;
    bool mixDrawn_ = false;
    bool namesFilled_ = false;
};

}  // namespace game
