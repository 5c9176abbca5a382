/*
 * Runs a doll made of interface images: it draws a character layer by layer, breeds parents into
 * cursedChar and handles blinking and poking. A draw asks for each layer's picture, then for the
 * default one, and hides the layer if neither exists. A mix first asks for the picked parts to
 * learn which pictures exist, writes those into the record, and draws the record like any other
 * character. Two counters keep late answers apart: drawGeneration_ for pictures going onto layers,
 * mixGeneration_ for entries going into the record. Pictures may answer at once or frames later,
 * so counters and flags are set before the requests that depend on them.
 */
#include "game/breeder/DollHolder2D.h"

#include <algorithm>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"

namespace game {

namespace {

constexpr const char* kBodyLayerPrefix = "baseAdult_";

bool Contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// Walks depth first and adds a parent before its children, so the list follows hierarchy order.
// The root's own image is not collected.
void CollectImages(engine::GameObject& o, std::vector<engine::Handle<engine::Image>>& out) {
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        engine::GameObject& c = o.child(i);
        if (auto* img = c.GetComponent<engine::Image>()) out.emplace_back(img);
        CollectImages(c, out);
    }
}

}  // namespace

// Body types without their own case, None included, use "dollTeen".
const char* DollHolder2D::BodyStateName(eBodyType body) {
    switch (body) {
    case eBodyType::TeenF: return "dollTeenF";
    case eBodyType::AdultM: return "dollAdult";
    case eBodyType::AdultF: return "dollAdultF";
    case eBodyType::ChibiF: return "dollChibiF";
    default: return "dollTeen";
    }
}

void DollHolder2D::Start() {
    if (auto* b = pokeButt.get()) b->onClick.AddListener([this] { Poke(); });
}

void DollHolder2D::Update() {
    if (needToSetBod != eBodyType::None) {
        setBodyType(needToSetBod);
        needToSetBod = eBodyType::None;
    }
    // The wait is a whole number of seconds from 3 to 7, since the integer Range excludes its
    // upper bound.
    if (!blinked && CharData && CharData->BodyType != eBodyType::None) {
        blinked = true;
        StartRoutine(blink(static_cast<float>(engine::Random::Range(3, 8))));
    }
}

void DollHolder2D::getImgs() {
    // A rig that already has images stops here and keeps its name lists as they are.
    if (!charImgs.empty()) {
        engine::Log::Line("getImgs called, count:", charImgs.size());
        return;
    }
    if (auto* root = dollObj.get()) CollectImages(*root, charImgs);
    // A doll without layers still mixes, so the names are filled either way
    // (once: a second call must not double the draws of a mix).
    if (!namesFilled_) {
        const DollPartNames& names = StandardDollParts();
        hairNames.insert(hairNames.end(), names.hair.begin(), names.hair.end());
        clothingNames.insert(clothingNames.end(), names.clothing.begin(), names.clothing.end());
        specialNames.insert(specialNames.end(), names.special.begin(), names.special.end());
        namesFilled_ = true;
    }
}

void DollHolder2D::Ask(const std::string& folderPath, const std::string& file, DollPictureDone done) {
    if (RequestPicture) RequestPicture(folderPath, file, std::move(done));
    else CachedDollPictures()(folderPath, file, std::move(done));
}

void DollHolder2D::DrawLayer(engine::Image& layer, const CharacterDataTree& ch, std::uint64_t generation) {
    const std::string name = layer.gameObject().name();
    // One body layer per body type ("baseAdult_TeenF"); only the doll's own
    // shows, however late its picture arrives.
    if (name.rfind(kBodyLayerPrefix, 0) == 0 && name.substr(std::string_view(kBodyLayerPrefix).size()) != BodyTypeName(ch.BodyType)) {
        layer.gameObject().SetActive(false);
        return;
    }
    // The tint is applied right away, without waiting for the picture. Layers that match neither
    // test keep the colour they have.
    if (Contains(hairNames, name)) {
        layer.color = DollHairColor(ch);
    } else if (name.find("headbase") != std::string::npos || name.find("baseAdult") != std::string::npos) {
        layer.color = DollSkinColor(ch);
    }

    // The character's own name and id are the starting point, and a CurseSave entry for this part
    // replaces them. An entry "Folder/12" for "eyes" leads to the file "12_eyes" in that folder.
    PartSource source{ch.Name, std::to_string(ch.CharID)};
    if (auto it = ch.CurseSave.find(name); it != ch.CurseSave.end()) source = SplitEntry(it->second);

    engine::Handle<engine::Image> target(&layer);
    // Returns true only when the sprite went onto the layer. False can mean a lost layer, an older
    // draw or a null sprite, so the callers below check the first two again before treating the
    // picture as missing.
    auto show = [this, target, generation, name](engine::SpriteRef sprite) {
        engine::Image* live = target.get();
        if (!live || generation != drawGeneration_) return false;
        if (!sprite) return false;
        live->sprite = std::move(sprite);
        // The closed lids only show while the blink clip runs.
        live->gameObject().SetActive(name != "eyesblink");
        return true;
    };
    Ask(source.Path(), source.File(name), [this, target, generation, name, show](engine::SpriteRef sprite) {
        if (show(sprite)) return;
        if (!target.get() || generation != drawGeneration_) return;
        // Default files are named after the part alone, without a prefix. If there is none either,
        // the layer is hidden so that it does not go on showing the previous doll's picture.
        Ask(path + kDollDefaultFolder, name, [target, generation, show, this](engine::SpriteRef fallback) {
            if (show(fallback)) return;
            engine::Image* live = target.get();
            if (live && generation == drawGeneration_) live->gameObject().SetActive(false);
        });
    });
}

void DollHolder2D::SetCharImgs(const CharacterPtr& ch) {
    if (!ch) return;
    getImgs();
    // All layers of one draw share this number, and raising it makes the answers to earlier draws
    // stale.
    const std::uint64_t generation = ++drawGeneration_;
    // Keep the record alive while answers arrive at once.
    const CharacterPtr keep = ch;
    for (auto& handle : charImgs)
        if (engine::Image* layer = handle.get()) DrawLayer(*layer, *keep, generation);
}

void DollHolder2D::SetDoll(const CharacterPtr& ch) {
    gameObject().SetActive(true);
    CharData = ch;
    const bool hasDoll = ch && ch->BodyType != eBodyType::None;
    if (auto* d = dollObj.get()) d->SetActive(hasDoll);
    if (auto* c = comingSoonObj.get()) c->SetActive(!hasDoll);
    if (!hasDoll) return;
    // The clip is not played here; the next Update plays it and resets the request.
    needToSetBod = ch->BodyType;
    SetCharImgs(ch);
    blinked = false;
}

CharacterPtr DollHolder2D::randomCharFromList(const std::vector<CharacterPtr>& list) {
    if (list.empty()) return nullptr;
    return list[RandomParentIndex(list.size())];
}

void DollHolder2D::RecordPart(const std::string& part, const PartSource& source) {
    const std::uint64_t mix = mixGeneration_;
    // Counted before Ask, because a cached picture answers inside the call and takes the count
    // down again.
    ++pendingMixAnswers_;
    Ask(source.Path(), source.File(part), [this, mix, part, entry = source.Entry()](engine::SpriteRef sprite) {
        // Answers for an earlier mix are stale: that record was overwritten.
        if (mix != mixGeneration_ || !cursedChar) return;
        // The record is reused from mix to mix, so a part without a picture must lose its old
        // entry, or it would show a part of an earlier result.
        if (sprite) cursedChar->CurseSave[part] = entry;
        else cursedChar->CurseSave.erase(part);
        // With cached pictures the count can reach 0 after each single part, while others are
        // still to be requested. mixDrawn_ is false during that time, which holds back the redraw.
        --pendingMixAnswers_;
        // The doll was drawn before the last answer came: draw it again now
        // that the record is complete.
        if (pendingMixAnswers_ == 0 && mixDrawn_) SetCharImgs(cursedChar);
    });
}

void DollHolder2D::MixChars(const std::vector<CharacterPtr>& parents) {
    if (!cursedChar) {
        getImgs();
        cursedChar = std::make_shared<CharacterDataTree>();
    }
    if (!namesFilled_) getImgs();  // a rig whose record was handed in from outside
    gameObject().SetActive(true);
    const auto mix = MixTraits(parents, SkinRule::PaleOrDark, DollPartNames{hairNames, clothingNames, specialNames});
    if (!mix) {
        engine::Log::Warn("MixChars called with no parents");
        return;
    }
    // Null parents are dropped just as MixTraits drops them, so that pick.parent points at the
    // same character in both lists.
    std::vector<const CharacterDataTree*> from;
    for (const auto& p : parents)
        if (p) from.push_back(p.get());

    // These resets come after the check for an empty mix, so a call without parents leaves the
    // previous mix and its open answers untouched. They must precede the first RecordPart, which
    // captures the new number.
    ++mixGeneration_;
    pendingMixAnswers_ = 0;
    mixDrawn_ = false;
    CharacterDataTree& result = *cursedChar;
    result.Element = mix->Element;
    result.BodyType = mix->BodyType;
    needToSetBod = mix->BodyType;
    result.Rarity = mix->Rarity;

    for (const auto& pick : mix->hairParts) RecordPart(pick.part, SourceOfPart(*from[pick.parent], pick.part));
    result.CursedHairColor = SerializableColor(mix->hair.r, mix->hair.g, mix->hair.b, 1.0f);
    result.CursedSkinColor = SerializableColor(mix->skin.r, mix->skin.g, mix->skin.b, 1.0f);
    for (const auto& pick : mix->clothingParts) RecordPart(pick.part, SourceOfPart(*from[pick.parent], pick.part));
    for (const auto& pick : mix->specialParts) RecordPart(pick.part, SourceOfPart(*from[pick.parent], pick.part));

    // Set before the draw because DollHairColor and DollSkinColor choose between own and cursed
    // colours by CharID.
    result.CharID = ids::kUnsavedMix;
    // The rig shows the result, so it blinks like any doll it shows.
    const bool hasDoll = result.BodyType != eBodyType::None;
    CharData = cursedChar;
    if (auto* d = dollObj.get()) d->SetActive(hasDoll);
    if (auto* c = comingSoonObj.get()) c->SetActive(!hasDoll);
    // The doll is drawn without waiting, as some answers may never come. If all have arrived, this
    // draw already uses the full record; otherwise the last one triggers another.
    mixDrawn_ = true;
    SetCharImgs(cursedChar);
    blinked = false;
}

void DollHolder2D::setBodyType(eBodyType body) {
    if (auto* a = anim.get()) a->Play(BodyStateName(body));
}

// Clearing blinked after the wait lets Update schedule the next blink. k is 1, 2 or 3, and 3 means
// no glance.
engine::Routine DollHolder2D::blink(float wait) {
    co_await engine::WaitSeconds{wait};
    if (auto* a = anim.get()) a->Play("2D_blink");
    blinked = false;
    const int k = engine::Random::Range(1, 4);
    if (auto* a = anim.get()) {
        if (k == 1) a->Play("2D_lookLeft");
        else if (k == 2) a->Play("2D_lookRight");
    }
}

void DollHolder2D::Poke() {
    auto* a = anim.get();
    if (!a || !a->gameObject().activeInHierarchy()) return;
    // Stopping the routines also ends a waiting blink, which can then no longer clear the flag.
    // Keeping it set stops Update from adding a second routine next to the one started here, whose
    // end resumes the normal cycle.
    blinked = true;
    StopAllRoutines();
    StartRoutine(blink(5.0f));
    a->Play("2D_poked");
}

}  // namespace game
