// The mix's draws, in order, under a script: the one place where both rigs'
// order of draws is pinned down.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/breeder/TraitMixing.h"
#include "tests/support/DrawScript.h"

namespace glimmer_test {
namespace {

using game::CharacterDataTree;
using Parents = std::vector<const CharacterDataTree*>;
using game::eBodyType;
using game::eElementType;

CharacterDataTree Parent(std::int32_t id, const char* name, eElementType e, eBodyType body, engine::Color hair,
                         engine::Color skin) {
    CharacterDataTree c;
    c.CharID = id;
    c.Name = name;
    c.Element = e;
    c.BodyType = body;
    c.HairColor = hair;
    c.SkinColor = skin;
    return c;
}

void ExpectColor(engine::Color got, engine::Color want) {
    EXPECT_NEAR(got.r, want.r, 1e-5f);
    EXPECT_NEAR(got.g, want.g, 1e-5f);
    EXPECT_NEAR(got.b, want.b, 1e-5f);
    EXPECT_NEAR(got.a, want.a, 1e-5f);
}

const CharacterDataTree kA = Parent(3, "Caddoric", eElementType::Pyro, eBodyType::TeenF, {0.8f, 0.2f, 0.1f, 1}, {1.0f, 0.9f, 0.8f, 1});
const CharacterDataTree kB = Parent(7, "Galdris", eElementType::Hydro, eBodyType::AdultM, {0.2f, 0.4f, 0.9f, 0.5f}, {0.6f, 0.5f, 0.4f, 1});

// Two parents, every optional step taken, both skin rules: the draws come
// in exactly this order, and the colours come out of exactly these values.
TEST(TraitMixing, DrawsInTheFixedOrderUnderEitherSkinRule) {
    struct Case {
        game::SkinRule rule;
        std::vector<float> skinDraws;
        std::vector<std::string> skinLog;
        engine::Color skin;
    };
    const float pale = 0.2f, dark = 0.2f;
    const Case cases[] = {
        // Darken: chance, t = 0.8.
        {game::SkinRule::Darken, {0.5f, 0.0f}, {"u", "u"},
         {0.6f * 0.8f + game::kSkinDark.r * dark, 0.5f * 0.8f + game::kSkinDark.g * dark, 0.4f * 0.8f + game::kSkinDark.b * dark, 1}},
        // Pale or dark: chance, the target (pale), then t = 0.8.
        {game::SkinRule::PaleOrDark, {0.5f, 0.1f, 0.0f}, {"u", "u", "u"},
         {0.6f * 0.8f + game::kSkinPale.r * pale, 0.5f * 0.8f + game::kSkinPale.g * pale, 0.4f * 0.8f + game::kSkinPale.b * pale, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.rule));
        ScriptedDraws draws;
        auto& s = *draws.script;
        const float i0 = DrawScript::Pick(0, 2), i1 = DrawScript::Pick(1, 2);
        s.values = {i1, i0, 0.1f,   // element from B, body from A, rarity 5
                    i0, i1,         // hair base A, skin base B
                    0.5f, i1, 0.5f, // blend: partner B, t = 0.5
                    0.2f, 0.7f, 0.0f, 0.0f, 0.0f};  // shift down by the least
        s.values.insert(s.values.end(), c.skinDraws.begin(), c.skinDraws.end());
        // Two hair parts, then clothing: a sleeve, both trouser legs (the
        // second keeps the first's parent), then the special parts.
        for (float v : {i1, i0, i0, i1, 0.3f, i0}) s.values.push_back(v);
        s.values.push_back(i0);  // headbase

        const game::DollPartNames names{{"hairBack", "hairFront"}, {"clothing_armR", "clothing_pantsR", "clothing_pantsL", "clothing_butt"},
                                        {"headbase"}};
        const auto mix = game::MixTraits(Parents{&kA, &kB}, c.rule, names);
        ASSERT_TRUE(mix);
        std::vector<std::string> want = {"i2", "i2", "u", "i2", "i2", "u", "i2", "u", "u", "u", "u", "u", "u"};
        want.insert(want.end(), c.skinLog.begin(), c.skinLog.end());
        for (const char* d : {"i2", "i2", "i2", "i2", "u", "i2", "i2"}) want.push_back(d);
        EXPECT_EQ(s.log, want);
        EXPECT_TRUE(s.values.empty());

        EXPECT_EQ(mix->Element, eElementType::Hydro);
        EXPECT_EQ(mix->BodyType, eBodyType::TeenF);
        EXPECT_EQ(mix->Rarity, 5);
        // Blend half and half, then the smallest downward shift; alpha stays the base's.
        ExpectColor(mix->hair, {0.5f - 0.01f, 0.3f - 0.01f, 0.5f - 0.02f, 1.0f});
        ExpectColor(mix->skin, c.skin);
        ASSERT_EQ(mix->clothingParts.size(), 4u);
        EXPECT_EQ(mix->clothingParts[1].parent, 1u);
        EXPECT_EQ(mix->clothingParts[2].parent, 1u) << "the second trouser leg keeps the first one's parent";
        EXPECT_EQ(mix->clothingParts[3].parent, 0u);
        EXPECT_EQ(mix->hairParts[0].parent, 1u);
        EXPECT_EQ(mix->hairParts[1].parent, 0u);
    }
}

// Every optional step skipped: the fewest draws a mix makes; the second
// trouser leg at 0.5 or more draws a parent of its own.
TEST(TraitMixing, SkippedStepsDrawNothingAndTheSecondLegMayChooseAgain) {
    ScriptedDraws draws;
    auto& s = *draws.script;
    const float i0 = DrawScript::Pick(0, 2), i1 = DrawScript::Pick(1, 2);
    s.values = {i0, i0, 0.2f, i1, i0, 0.85f, 0.68f, i1, 0.5f, i0};
    const auto mix = game::MixTraits(Parents{&kA, &kB}, game::SkinRule::PaleOrDark, {{}, {"clothing_pantsR", "clothing_pantsL"}, {}});
    ASSERT_TRUE(mix);
    EXPECT_EQ(s.log, (std::vector<std::string>{"i2", "i2", "u", "i2", "i2", "u", "u", "i2", "u", "i2"}));
    EXPECT_EQ(mix->Rarity, 4) << "0.2 is not below 0.2";
    ExpectColor(mix->hair, kB.HairColor);
    ExpectColor(mix->skin, kA.SkinColor);
    EXPECT_EQ(mix->clothingParts[0].parent, 1u);
    EXPECT_EQ(mix->clothingParts[1].parent, 0u) << "drawn again, and the draw chose parent 0";
}

// A parent mixed with itself is never blended (the colours are equal), but
// the shift still applies and is clamped to the colour range.
TEST(TraitMixing, AParentWithItselfIsShiftedButNotBlended) {
    engine::Log::Sink previous;
    std::vector<std::string> lines;
    previous = engine::Log::SetSink([&](std::string_view l) { lines.emplace_back(l); });
    ScriptedDraws draws;
    auto& s = *draws.script;
    const float i0 = DrawScript::Pick(0, 2);
    // Blend chance taken, partner is the same parent: no t is drawn.
    s.values = {i0, i0, 0.9f, i0, i0, 0.0f, i0, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 0.9f};
    CharacterDataTree bright = kA;
    bright.HairColor = {0.95f, 0.99f, 0.5f, 1};
    const auto mix = game::MixTraits(Parents{&bright, &bright}, game::SkinRule::Darken, {});
    engine::Log::SetSink(previous);
    ASSERT_TRUE(mix);
    EXPECT_EQ(s.log, (std::vector<std::string>{"i2", "i2", "u", "i2", "i2", "u", "i2", "u", "u", "u", "u", "u", "u"}));
    ExpectColor(mix->hair, {1.0f, 1.0f, 0.5f + 0.18f, 1.0f});
    for (const auto& l : lines) EXPECT_EQ(l.find("do mix NEW haircolor"), std::string::npos) << l;
}

TEST(TraitMixing, APartComesFromItsOwnerHoweverManyGenerationsBack) {
    CharacterDataTree bred;
    bred.CharID = 2005;
    bred.CurseSave = {{"hairFront", "Caddoric/3"}};
    EXPECT_EQ(game::SourceOfPart(bred, "hairFront"), (game::PartSource{"Caddoric", "3"}));
    EXPECT_EQ(game::SourceOfPart(bred, "mouth"), (game::PartSource{"", "2005"})) << "its own empty name finds no picture";
    EXPECT_EQ(game::SourceOfPart(kA, "mouth").Path() + game::SourceOfPart(kA, "mouth").File("mouth"), "Doll/Caddoric/3_mouth");
    EXPECT_FALSE(game::MixTraits(Parents{}, game::SkinRule::Darken, {}));
}

}  // namespace
}  // namespace glimmer_test
