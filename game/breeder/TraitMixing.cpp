/*
 * Decides by chance what a bred character inherits and resolves which character's files supply a
 * part. MixTraits picks element, body, rarity and base colours, then alters the colours, then
 * picks a parent for each part. It returns names and parent indexes without touching pictures or
 * the parents, so the rigs can apply the result in their own way. The order of the random calls is
 * part of the behaviour: moving one changes the mix that a given random sequence produces.
 */
#include "game/breeder/TraitMixing.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace game {

// Only the first slash splits: "a/b/c" becomes folder "a" and prefix "b/c".
PartSource SplitEntry(std::string_view entry) {
    const std::size_t slash = entry.find('/');
    if (slash == std::string_view::npos) return {std::string(entry), {}};
    return {std::string(entry.substr(0, slash)), std::string(entry.substr(slash + 1))};
}

// A bred character without an entry for the part falls through to its own name and id.
PartSource SourceOfPart(const CharacterDataTree& x, std::string_view part) {
    if (!IsAuthoredId(x.CharID)) {
        // A bred character's record always names the catalogue character that
        // owns the picture, however many generations back it came from.
        if (auto it = x.CurseSave.find(std::string(part)); it != x.CurseSave.end()) return SplitEntry(it->second);
    }
    return {x.Name, std::to_string(x.CharID)};
}

engine::Color DollHairColor(const CharacterDataTree& ch) {
    return IsAuthoredId(ch.CharID) ? ch.HairColor : ch.CursedHairColor.Color();
}

engine::Color DollSkinColor(const CharacterDataTree& ch) {
    return IsAuthoredId(ch.CharID) ? ch.SkinColor : ch.CursedSkinColor.Color();
}

const DollPartNames& StandardDollParts() {
    static const DollPartNames kNames{
        {"hairBack", "hairFront"},
        {"clothing_armR", "clothing_armL", "clothing_pantsR", "clothing_pantsL", "clothing_butt", "clothing_shirtFront",
         "clothing_shirtBack", "hairAccessoryFront", "hairAccessoryBack"},
        {"mouth", "eyes", "eyespupils", "eyesblink", "headbase"},
    };
    return kNames;
}

// The count must be at least 1 and fit an int. With 3 parents the result is 0, 1 or 2.
std::size_t RandomParentIndex(std::size_t count) {
    return static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(count)));
}

std::string FloatText(float value) {
    char buf[32];
    // to_chars writes no terminating zero, so the length comes from res.ptr.
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

namespace {

float SquaredDistance(engine::Color a, engine::Color b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da;
}

// s·t + target·(1 − t) on r, g, b; alpha stays.
engine::Color TowardsKeepAlpha(engine::Color s, engine::Color target, float t) {
    return {s.r * t + target.r * (1.0f - t), s.g * t + target.g * (1.0f - t), s.b * t + target.b * (1.0f - t), s.a};
}

void BlendAndShiftHair(const std::vector<const CharacterDataTree*>& parents, engine::Color& h) {
    using engine::Random;
    // In 15 of 100 cases the base colour stays as it is, with neither blend nor shift. The partner
    // drawn next can be the base parent itself.
    if (!(Random::Value() < 0.85f)) return;
    const engine::Color q = DollHairColor(*parents[RandomParentIndex(parents.size())]);
    // Equal colours (a parent with itself) are not blended.
    if (!(SquaredDistance(q, h) < 9.9999994e-11f)) {
        // t is the share of the base that remains: red 0.8 with partner red 0.4 and t 0.75 gives
        // 0.6 + 0.1 = 0.7.
        const float t = Random::Range(0.25f, 0.75f);
        engine::Log::Line("do mix NEW haircolor:", FloatText(t));
        h = TowardsKeepAlpha(h, q, t);
    }
    // The shift is rolled even when the blend was skipped for equal colours. Half of the shifts
    // mostly brighten, though a channel may drop by up to 0.01; the other half darken.
    if (Random::Value() < 0.3f) {
        if (Random::Value() < 0.5f) {
            h.r += Random::Range(-0.01f, 0.1f);
            h.g += Random::Range(-0.01f, 0.05f);
            h.b += Random::Range(-0.01f, 0.18f);
        } else {
            h.r -= Random::Range(0.01f, 0.1f);
            h.g -= Random::Range(0.01f, 0.05f);
            h.b -= Random::Range(0.02f, 0.19f);
        }
        // A shift can leave the valid range, for example 0.95 + 0.09 = 1.04, which is cut to 1.
        h.r = std::clamp(h.r, 0.0f, 1.0f);
        h.g = std::clamp(h.g, 0.0f, 1.0f);
        h.b = std::clamp(h.b, 0.0f, 1.0f);
    }
}

void MixSkin(SkinRule rule, engine::Color& s) {
    using engine::Random;
    if (!(Random::Value() < 0.68f)) return;
    if (rule == SkinRule::Darken) {
        const float t = Random::Range(0.8f, 0.97f);
        engine::Log::Line("darken skincolor by ", FloatText(t));
        s = TowardsKeepAlpha(s, kSkinDark, t);
    } else {
        // The target is drawn before t; a quarter of these changes go pale, the rest dark.
        const engine::Color target = Random::Value() < 0.25f ? kSkinPale : kSkinDark;
        const float t = Random::Range(0.8f, 0.97f);
        s = TowardsKeepAlpha(s, target, t);
    }
}

}  // namespace

std::optional<TraitMix> MixTraits(const std::vector<const CharacterDataTree*>& parents, SkinRule skinRule,
                                  const DollPartNames& names) {
    if (parents.empty()) return std::nullopt;
    const std::size_t n = parents.size();
    TraitMix mix;
    // Element and body type are separate draws, so they may come from different parents.
    mix.Element = parents[RandomParentIndex(n)]->Element;
    mix.BodyType = parents[RandomParentIndex(n)]->BodyType;
    mix.Rarity = engine::Random::Value() < 0.2f ? 5 : 4;
    mix.hairBase = RandomParentIndex(n);
    mix.skinBase = RandomParentIndex(n);
    mix.hair = DollHairColor(*parents[mix.hairBase]);
    mix.skin = DollSkinColor(*parents[mix.skinBase]);
    BlendAndShiftHair(parents, mix.hair);
    MixSkin(skinRule, mix.skin);

    for (const auto& part : names.hair) mix.hairParts.push_back({part, RandomParentIndex(n)});
    // Both trouser legs come from one parent at least half the time.
    std::optional<std::size_t> trousersParent;
    for (const auto& part : names.clothing) {
        std::size_t from;
        if (part.find("pants") != std::string::npos) {
            // The first leg has no parent to copy and skips the coin toss. The second copies it
            // half the time and otherwise draws freely, so with two parents the legs match in 0.5
            // + 0.5 × 0.5 = 75 percent of mixes.
            if (trousersParent && engine::Random::Value() < 0.5f) {
                from = *trousersParent;
            } else {
                from = RandomParentIndex(n);
                trousersParent = from;
            }
        } else {
            from = RandomParentIndex(n);
        }
        mix.clothingParts.push_back({part, from});
    }
    for (const auto& part : names.special) mix.specialParts.push_back({part, RandomParentIndex(n)});
    return mix;
}

// Dropping null entries closes the gaps, so the indexes in the result count the remaining parents
// and not the positions in the caller's list.
std::optional<TraitMix> MixTraits(const std::vector<CharacterPtr>& parents, SkinRule skinRule, const DollPartNames& names) {
    std::vector<const CharacterDataTree*> raw;
    raw.reserve(parents.size());
    for (const auto& p : parents)
        if (p) raw.push_back(p.get());
    return MixTraits(raw, skinRule, names);
}

}  // namespace game
