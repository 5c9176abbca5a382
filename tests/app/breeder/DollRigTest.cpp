// Both doll rigs in their real scene layout, with part pictures served from
// a list (at once, or later to play a slow loader).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/screens/DollBuilder.h"
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/host/Host.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/SpriteRenderer.h"
#include "game/breeder/DollHolder.h"
#include "game/breeder/DollHolder2D.h"
#include "tests/support/DrawScript.h"

namespace glimmer_test {
namespace {

using game::CharacterPtr;
using game::eBodyType;

class DollRigTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("GLIMMER_ASSET_DIR", GLIMMER_SOURCE_DIR "/assets", 1);  // the doll clips
        engine::Time::Reset();
        std::string error;
        host = engine::Host::Create({}, error);
        ASSERT_TRUE(host) << error;
        canvas = &host->scene().CreateObject("Canvas");
        canvas->Stretch();
        engine::Random::Seed(12);
    }

    game::DollPictureRequest Pictures() {
        return [this](const std::string& path, const std::string& file, game::DollPictureDone done) {
            const std::string key = path + file;
            asked.push_back(key);
            auto answer = [done = std::move(done), key, has = pictures.contains(key)] {
                if (!has) return done(nullptr);
                auto s = std::make_shared<engine::Sprite>();
                s->address = "Assets/Art/" + key + ".png";
                done(s);
            };
            if (slow) later.push_back(std::move(answer));
            else answer();
        };
    }
    void AnswerAll() {
        auto pending = std::move(later);
        later.clear();
        for (auto& a : pending) a();
    }

    game::DollHolder2D& Rig2D() {
        auto& rig = app::BuildDoll2D(*canvas, "Doll2D", 0, 0, 400, 600);
        rig.RequestPicture = Pictures();
        host->Frames(1);
        return rig;
    }
    game::DollHolder& Layered() {
        auto& rig = app::BuildLayeredDoll(*canvas, "DollL", 0, 0, 400, 600);
        rig.RequestPicture = Pictures();
        host->Frames(1);
        return rig;
    }

    // Every part of a catalogue character, as the generator writes them.
    void Owns(const game::CharacterDataTree& ch, std::set<std::string> except = {}) {
        for (const auto* group : {&game::StandardDollParts().hair, &game::StandardDollParts().clothing,
                                  &game::StandardDollParts().special})
            for (const auto& part : *group)
                if (!except.contains(part)) pictures.insert("Doll/" + ch.Name + "/" + std::to_string(ch.CharID) + "_" + part);
    }
    void Defaults() {
        for (const char* part : {"hairBack", "hairFront", "mouth", "eyes", "eyespupils", "eyesblink", "headbase",
                                 "baseAdult_TeenM", "baseAdult_TeenF", "baseAdult_AdultM", "baseAdult_AdultF", "baseAdult_ChibiF"})
            pictures.insert(std::string("Doll/0Default/") + part);
    }

    static CharacterPtr Character(std::int32_t id, const std::string& name, eBodyType body) {
        auto c = std::make_shared<game::CharacterDataTree>();
        c->CharID = id;
        c->Name = name;
        c->BodyType = body;
        c->Element = game::eElementType::Cryo;
        c->HairColor = {0.6f, 0.3f, 0.2f, 1};
        c->SkinColor = {1.0f, 0.85f, 0.75f, 1};
        return c;
    }

    engine::Image* Layer(game::DollHolder2D& rig, const std::string& part) {
        auto* o = rig.dollObj->FindInChildren(part);
        return o ? o->GetComponent<engine::Image>() : nullptr;
    }
    std::string PictureOf(game::DollHolder2D& rig, const std::string& part) {
        auto* img = Layer(rig, part);
        return img && img->sprite ? img->sprite->address : "<none>";
    }

    std::unique_ptr<engine::Host> host;
    engine::GameObject* canvas = nullptr;
    std::set<std::string> pictures;
    std::vector<std::string> asked;
    std::vector<std::function<void()>> later;
    bool slow = false;
};

TEST_F(DollRigTest, ACharacterIsDrawnFromItsOwnPartsTintedWithDefaultsForWhatIsMissing) {
    auto ch = Character(33, "Grisalde", eBodyType::TeenF);
    Owns(*ch, {"mouth", "hairAccessoryBack"});
    Defaults();
    pictures.erase("Doll/0Default/eyesblink");
    auto& rig = Rig2D();
    rig.SetDoll(ch);
    host->Frames(1);

    EXPECT_EQ(PictureOf(rig, "hairFront"), "Assets/Art/Doll/Grisalde/33_hairFront.png");
    EXPECT_EQ(Layer(rig, "hairFront")->color, ch->HairColor);
    EXPECT_EQ(Layer(rig, "hairBack")->color, ch->HairColor);
    EXPECT_EQ(Layer(rig, "headbase")->color, ch->SkinColor);
    EXPECT_EQ(PictureOf(rig, "mouth"), "Assets/Art/Doll/0Default/mouth.png") << "a missing face part takes the default";
    EXPECT_FALSE(Layer(rig, "hairAccessoryBack")->gameObject().activeSelf()) << "no picture and no default: hidden";
    EXPECT_FALSE(Layer(rig, "eyesblink")->gameObject().activeSelf()) << "the lids wait for the blink";
    EXPECT_EQ(Layer(rig, "baseAdult_TeenF")->color, ch->SkinColor);
    for (const char* body : {"baseAdult_TeenF", "baseAdult_TeenM", "baseAdult_AdultM", "baseAdult_AdultF", "baseAdult_ChibiF"})
        EXPECT_EQ(Layer(rig, body)->gameObject().activeSelf(), std::string(body) == "baseAdult_TeenF") << body;
    EXPECT_TRUE(rig.dollObj->activeSelf());
    EXPECT_FALSE(rig.comingSoonObj->activeSelf());

    // No body: the placeholder instead, and no blinking.
    auto plain = Character(34, "Halvoric", eBodyType::None);
    rig.SetDoll(plain);
    host->Seconds(9);
    EXPECT_FALSE(rig.dollObj->activeSelf());
    EXPECT_TRUE(rig.comingSoonObj->activeSelf());
    EXPECT_FALSE(rig.anim->IsInState("2D_blink"));
}

TEST_F(DollRigTest, MixingAParentWithItselfReproducesItsParts) {
    auto ch = Character(33, "Grisalde", eBodyType::AdultF);
    Owns(*ch);
    auto& rig = Rig2D();
    rig.MixChars({ch, ch});
    const auto& record = rig.cursedChar->CurseSave;
    EXPECT_EQ(record.size(), 16u);
    for (const auto& [part, entry] : record) EXPECT_EQ(entry, "Grisalde/33") << part;
    EXPECT_EQ(rig.cursedChar->CharID, game::ids::kUnsavedMix);
    EXPECT_EQ(rig.cursedChar->BodyType, eBodyType::AdultF);
    EXPECT_EQ(PictureOf(rig, "clothing_pantsL"), "Assets/Art/Doll/Grisalde/33_clothing_pantsL.png");
    EXPECT_EQ(Layer(rig, "hairBack")->color, rig.cursedChar->CursedHairColor.Color());
}

// A bred parent hands on the folder and prefix its record names; a part its
// record lacks is looked for under its own empty name and id, finds
// nothing, and is left out of the result on the image rig.
TEST_F(DollRigTest, ABredParentPassesOnItsStoredFolderAndPrefix) {
    auto owner = Character(3, "Caddoric", eBodyType::TeenM);
    Owns(*owner);
    auto bred = Character(2004, "", eBodyType::TeenM);
    bred->CurseSave = {{"hairFront", "Caddoric/3"}, {"clothing_shirtFront", "Caddoric/3"}};
    auto& rig = Rig2D();
    rig.MixChars({bred});
    EXPECT_EQ(rig.cursedChar->CurseSave, bred->CurseSave);
    EXPECT_NE(std::find(asked.begin(), asked.end(), "Doll//2004_mouth"), asked.end());

    auto& layered = Layered();
    layered.MixChars({bred});
    EXPECT_EQ(layered.cursedChar->CurseSave.at("hairFront"), "Caddoric/3");
    EXPECT_FALSE(layered.cursedChar->CurseSave.contains("mouth"));
}

// The image rig's record holds exactly the parts found in the last mix; the
// layered rig keeps an earlier mix's entry for a part found missing.
TEST_F(DollRigTest, APartMissingFromTheChosenParentLeavesTheImageRigsRecord) {
    auto first = Character(3, "Caddoric", eBodyType::TeenM);
    auto second = Character(7, "Galdris", eBodyType::TeenM);
    Owns(*first);
    Owns(*second, {"hairAccessoryFront"});
    auto& rig = Rig2D();
    auto& layered = Layered();
    rig.MixChars({first});
    layered.MixChars({first});
    ASSERT_EQ(rig.cursedChar->CurseSave.at("hairAccessoryFront"), "Caddoric/3");
    rig.MixChars({second});
    layered.MixChars({second});
    EXPECT_FALSE(rig.cursedChar->CurseSave.contains("hairAccessoryFront"));
    EXPECT_EQ(rig.cursedChar->CurseSave.at("hairFront"), "Galdris/7");
    EXPECT_FALSE(Layer(rig, "hairAccessoryFront")->gameObject().activeSelf());
    EXPECT_EQ(layered.cursedChar->CurseSave.at("hairAccessoryFront"), "Caddoric/3");
    EXPECT_EQ(layered.cursedChar->CurseSave.at("hairFront"), "Galdris/7");
}

// Answers that come late: the mix's record fills in as they arrive and the
// doll is drawn again once the last is in; an answer for a doll no longer
// shown never paints over the one shown since.
TEST_F(DollRigTest, LateAnswersCompleteTheMixAndNeverPaintAnOldDoll) {
    auto first = Character(3, "Caddoric", eBodyType::TeenM);
    auto second = Character(7, "Galdris", eBodyType::TeenM);
    Owns(*first);
    Owns(*second);
    auto& rig = Rig2D();
    slow = true;
    rig.MixChars({first});
    EXPECT_TRUE(rig.cursedChar->CurseSave.empty());
    EXPECT_EQ(rig.pendingMixAnswers(), 16);
    AnswerAll();  // the record's answers, then the first draw's (from defaults)
    AnswerAll();  // the redraw's
    EXPECT_EQ(rig.pendingMixAnswers(), 0);
    EXPECT_EQ(rig.cursedChar->CurseSave.size(), 16u);
    EXPECT_EQ(PictureOf(rig, "hairFront"), "Assets/Art/Doll/Caddoric/3_hairFront.png");

    rig.SetDoll(first);
    auto stale = std::move(later);
    later.clear();
    rig.SetDoll(second);
    AnswerAll();
    for (auto& a : stale) a();
    EXPECT_EQ(PictureOf(rig, "hairFront"), "Assets/Art/Doll/Galdris/7_hairFront.png");
}

TEST_F(DollRigTest, ChibiBodiesPlayEachRigsOwnState) {
    auto ch = Character(12, "Rhosmira", eBodyType::ChibiF);
    Owns(*ch);
    auto& rig = Rig2D();
    auto& layered = Layered();
    rig.SetDoll(ch);
    layered.SetDoll(ch);
    host->Frames(1);
    EXPECT_EQ(rig.anim->CurrentStateName(), "dollChibiF");
    EXPECT_EQ(layered.anim->CurrentStateName(), "dollChibi");
    // Parts are drawn on one shared figure; the body state gives the chibi
    // its big head and short body on both rigs.
    for (auto* doll : {rig.dollObj.get(), layered.dollObj.get()}) {
        EXPECT_GT(doll->Find("HeadFront")->rect().localScale.x, 1.2f);
        EXPECT_EQ(doll->Find("HeadBack")->rect().localScale, doll->Find("HeadFront")->rect().localScale);
        EXPECT_LT(doll->Find("Body")->rect().localScale.y, 0.9f);
    }
    EXPECT_EQ(rig.needToSetBod, eBodyType::None);
}

// A poke cancels the pending blink; the doll blinks five seconds later and
// then keeps its own rhythm.
TEST_F(DollRigTest, APokeDuringAPendingBlinkBlinksFiveSecondsLater) {
    ScriptedDraws draws;
    auto& s = *draws.script;
    auto ch = Character(12, "Rhosmira", eBodyType::TeenF);
    Owns(*ch);
    auto& rig = Rig2D();
    s.values = {DrawScript::Pick(4, 5)};  // the first blink would come after 7 s
    rig.SetDoll(ch);
    host->Frames(1);
    ASSERT_EQ(s.log, (std::vector<std::string>{"i5"}));
    host->Seconds(1.0);

    ASSERT_TRUE(host->events().Click(rig.pokeButt->gameObject()));
    host->Frames(1);
    EXPECT_EQ(rig.anim->CurrentStateName(), "2D_poked");
    host->Seconds(4.8);
    EXPECT_EQ(rig.anim->CurrentStateName(), "2D_poked") << "the cancelled blink must not come";

    s.values = {DrawScript::Pick(2, 3), DrawScript::Pick(0, 5)};  // no glance; the next wait is 3 s
    host->Seconds(0.4);
    EXPECT_EQ(rig.anim->CurrentStateName(), "2D_blink");
    host->Seconds(1.5);  // past the moment the first blink was due
    EXPECT_EQ(s.log, (std::vector<std::string>{"i5", "i3", "i5"})) << "the cancelled routine drew nothing";
}

}  // namespace
}  // namespace glimmer_test
