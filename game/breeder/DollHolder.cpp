/*
 * Drives a doll made of sprite renderers, either to show one character or to show a new mix of
 * several parents. Both routes leave the body type for the next Update to play, tint the hair and
 * skin layers at once, and request the hair, clothing and special pictures through Fetch, whose
 * answers may come later. drawGeneration_ ties an answer to the draw that asked for it, so a draw
 * has to count it up before its first Fetch. Update also keeps the blink cycle going by way of the
 * blinked flag.
 */
#include "game/breeder/DollHolder.h"

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/SpriteRenderer.h"

namespace game {

namespace {
// Layers whose renderer is gone are left out, so the list has one name per live layer. MixChars
// relies on that when it hands the picks back to the layers.
std::vector<std::string> NamesOf(const DollHolder::Layers& layers) {
    std::vector<std::string> names;
    for (const auto& l : layers)
        if (auto* r = l.get()) names.push_back(r->gameObject().name());
    return names;
}
}  // namespace

// Body types without a case of their own, None included, play the "dollTeen" clip.
const char* DollHolder::BodyStateName(eBodyType body) {
    switch (body) {
    case eBodyType::TeenF: return "dollTeenF";
    case eBodyType::AdultM: return "dollAdult";
    case eBodyType::AdultF: return "dollAdultF";
    case eBodyType::ChibiF: return "dollChibi";
    default: return "dollTeen";
    }
}

DollPartNames DollHolder::PartNames() const {
    return {NamesOf(HairSprites), NamesOf(ClothingSprites), NamesOf(SpecialSprites)};
}

void DollHolder::Update() {
    if (needToSetBod != eBodyType::None) {
        setBodyType(needToSetBod);
        needToSetBod = eBodyType::None;
    }
    // The flag goes up before the routine starts, so the following frames do not each start
    // another one. The integer Range leaves out its upper bound, which makes the wait 1, 2 or 3
    // seconds.
    if (!blinked && CharData && CharData->BodyType != eBodyType::None) {
        blinked = true;
        StartRoutine(blink(static_cast<float>(engine::Random::Range(1, 4))));
    }
}

void DollHolder::Ask(const std::string& folderPath, const std::string& file, DollPictureDone done) {
    if (RequestPicture) RequestPicture(folderPath, file, std::move(done));
    else CachedDollPictures()(folderPath, file, std::move(done));
}

void DollHolder::Fetch(engine::SpriteRenderer& layer, const PartSource& source, Missing missing, bool record) {
    // The answer may arrive after the layer is destroyed or redrawn, so the callback keeps a
    // handle, the part name and the generation instead of the references passed in.
    const std::uint64_t generation = drawGeneration_;
    const std::string part = layer.gameObject().name();
    engine::Handle<engine::SpriteRenderer> target(&layer);
    // Holding the record itself sends the entry to the mix that asked, even if cursedChar is
    // replaced before the answer comes.
    CharacterPtr result = record ? cursedChar : nullptr;
    Ask(source.Path(), source.File(part),
        [this, target, generation, part, missing, result, entry = source.Entry()](engine::SpriteRef sprite) {
            engine::SpriteRenderer* live = target.get();
            if (!live || generation != drawGeneration_) return;
            if (sprite) {
                if (result) result->CurseSave[part] = entry;
                live->sprite = std::move(sprite);
                return;
            }
            if (missing == Missing::Clear) {
                live->sprite = nullptr;
                return;
            }
            // Default pictures have no prefix: the file is the bare part name, such as "eyes" in
            // the default folder. Nothing is recorded for them, and a missing default leaves the
            // layer with a null sprite.
            Ask(path + kDollDefaultFolder, part, [this, target, generation](engine::SpriteRef fallback) {
                engine::SpriteRenderer* l = target.get();
                if (l && generation == drawGeneration_) l->sprite = std::move(fallback);
            });
        });
}

void DollHolder::SetDoll(const CharacterPtr& ch) {
    gameObject().SetActive(true);
    CharData = ch;
    const bool hasDoll = ch && ch->BodyType != eBodyType::None;
    if (auto* d = dollObj.get()) d->SetActive(hasDoll);
    if (auto* c = comingSoonObj.get()) c->SetActive(!hasDoll);
    if (!hasDoll) return;
    needToSetBod = ch->BodyType;
    ++drawGeneration_;
    const CharacterPtr keep = ch;
    const engine::Color hair = DollHairColor(*keep);
    const engine::Color skin = DollSkinColor(*keep);
    for (auto& l : HairSprites) {
        engine::SpriteRenderer* layer = l.get();
        if (!layer) continue;
        const PartSource source = SourceOfPart(*keep, layer->gameObject().name());
        engine::Log::Line("get hair for ", source.folder, ", ", source.File(layer->gameObject().name()));
        Fetch(*layer, source, Missing::Clear, false);
        layer->color = hair;
    }
    for (auto& l : SkinSprites)
        if (auto* layer = l.get()) layer->color = skin;
    for (auto& l : ClothingSprites)
        if (auto* layer = l.get()) Fetch(*layer, SourceOfPart(*keep, layer->gameObject().name()), Missing::Clear, false);
    for (auto& l : SpecialSprites)
        if (auto* layer = l.get()) Fetch(*layer, SourceOfPart(*keep, layer->gameObject().name()), Missing::Default, false);
    blinked = false;
}

// An empty list has no valid index to draw, hence the early null. A null entry in the list can be
// returned as well.
CharacterPtr DollHolder::randomCharFromList(const std::vector<CharacterPtr>& list) {
    if (list.empty()) return nullptr;
    return list[RandomParentIndex(list.size())];
}

void DollHolder::MixChars(const std::vector<CharacterPtr>& parents) {
    if (!cursedChar) cursedChar = std::make_shared<CharacterDataTree>();
    gameObject().SetActive(true);
    const auto mix = MixTraits(parents, SkinRule::Darken, PartNames());
    // Leaving before drawGeneration_ moves keeps the pictures still on their way for the current
    // doll valid.
    if (!mix) {
        engine::Log::Warn("MixChars called with no parents");
        return;
    }
    // MixTraits numbers the parents after dropping null entries, so this list must drop them too:
    // for {A, null, B}, pick.parent 1 means B.
    std::vector<const CharacterDataTree*> from;
    for (const auto& p : parents)
        if (p) from.push_back(p.get());

    ++drawGeneration_;
    CharacterDataTree& result = *cursedChar;
    result.Element = mix->Element;
    result.BodyType = mix->BodyType;
    needToSetBod = mix->BodyType;
    result.Rarity = mix->Rarity;

    // The picks come in layer order, one per layer that is still there.
    auto each = [](Layers& layers, const std::vector<PartPick>& picks, auto&& fn) {
        // Only live layers advance i, matching NamesOf. Counting a dead one would shift the later
        // picks onto the wrong layers.
        std::size_t i = 0;
        for (auto& l : layers) {
            engine::SpriteRenderer* layer = l.get();
            if (!layer) continue;
            if (i < picks.size()) fn(*layer, picks[i]);
            ++i;
        }
    };
    each(HairSprites, mix->hairParts, [&](engine::SpriteRenderer& layer, const PartPick& pick) {
        Fetch(layer, SourceOfPart(*from[pick.parent], pick.part), Missing::Clear, true);
        layer.color = mix->hair;
    });
    for (auto& l : SkinSprites)
        if (auto* layer = l.get()) layer->color = mix->skin;
    result.CursedHairColor = SerializableColor(mix->hair.r, mix->hair.g, mix->hair.b, 1.0f);
    result.CursedSkinColor = SerializableColor(mix->skin.r, mix->skin.g, mix->skin.b, 1.0f);
    each(ClothingSprites, mix->clothingParts, [&](engine::SpriteRenderer& layer, const PartPick& pick) {
        Fetch(layer, SourceOfPart(*from[pick.parent], pick.part), Missing::Clear, true);
    });
    each(SpecialSprites, mix->specialParts, [&](engine::SpriteRenderer& layer, const PartPick& pick) {
        Fetch(layer, SourceOfPart(*from[pick.parent], pick.part), Missing::Default, true);
    });
    blinked = false;
}

void DollHolder::setBodyType(eBodyType body) {
    if (auto* a = anim.get()) a->Play(BodyStateName(body));
}

engine::Routine DollHolder::blink(float wait) {
    co_await engine::WaitSeconds{wait};
    if (auto* a = anim.get()) a->Play("doll_blink");
    // Clearing the flag lets the next Update start a new wait.
    blinked = false;
    // k is 1, 2 or 3, so a left glance, a right glance and no glance are equally likely.
    const int k = engine::Random::Range(1, 4);
    if (auto* a = anim.get()) {
        if (k == 1) a->Play("doll_lookleft");
        else if (k == 2) a->Play("doll_lookright");
    }
}

}  // namespace game
