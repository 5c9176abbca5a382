// The audio manager's registration and sounds, the mute switches kept in
// the preference store, and the small widgets: pet figure, spinner, version.

#include "tests/app/wish/WishScreensFixture.h"

#include "engine/core/Random.h"
#include "engine/ui/Selectable.h"
#include "game/ui/LoadingIconRotator.h"
#include "game/audio/PlaySoundInstance.h"
#include "game/ui/QAnimScript.h"
#include "game/audio/SoundToggles.h"
#include "game/ui/VersionText.h"
#include "platform/storage/PrefStore.h"

namespace glimmer_test {
namespace {

// Exercises sounds and small widgets in a built scene: the tests act through taps, pointer events
// or component calls, step the host's clock, then read the recorded audio log, the preference
// store or the widget itself. Log comparisons are often exact, so the log is cleared shortly
// before the action under test. The widget tests can also swap in a scripted random source, which
// makes random waits exact and is put back at teardown.
class AudioTest : public WishScreensTest {};

TEST_F(AudioTest, TheSceneManagerStartsTheAmbientMusicAndASecondManagerRemovesItself) {
    game::AudioManager* first = game::AudioManager::Registered();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(&game::AudioManager::Instance(host->scene()), first);
    auto* music = first->AudioSourceBGM();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->clip()->name, "BGM_Ambient");
    EXPECT_FLOAT_EQ(music->volume(), 0.75f);
    EXPECT_NE(first->AudioSourceSfx(), music);

    engine::GameObject& dup = host->scene().CreateObject("AudioManager");
    dup.AddComponent<game::AudioManager>();
    EXPECT_TRUE(dup.pendingDestroy());
    EXPECT_EQ(game::AudioManager::Registered(), first);
    host->Frames(1);
    // The duplicate's end cleared the registration; the survivor is found again.
    EXPECT_EQ(&game::AudioManager::Instance(host->scene()), first);
    EXPECT_EQ(host->scene().Find("AudioManager"), &first->gameObject());
}

TEST_F(AudioTest, PlaySoundInstancePlaysTheTableClipOrItsOwn) {
    auto& holder = host->scene().CreateObject("Buttons");
    auto own = audio->LoadClip("ownBell", "Assets/Audio/ownBell.wav");
    struct Case {
        int value;
        const char* expected;
    };
    // Values 0 to 8 pick a clip from the manager's table; 9 and the out-of-table -1 both fall back
    // to the component's own clip, here ownBell.
    const Case cases[] = {{0, "popIn"},    {1, "popInDeep"}, {2, "popOut"},  {3, "toggleOn"}, {4, "toggleOff"},
                          {5, "confirm"},  {6, "sfxPetQ"},   {7, "whoosh"},  {8, "publish"},  {9, "ownBell"},
                          {-1, "ownBell"}};
    for (const Case& c : cases) {
        auto& p = holder.AddComponent<game::PlaySoundInstance>();
        p.selectedClip = static_cast<game::ClipToPlay>(c.value);
        p.clip = own;
        p.volume = 0.5f;
        audio->ClearLog();
        p.Play();
        EXPECT_EQ(audio->Log(), std::vector<std::string>{std::string("effects once ") + c.expected + " 0.5"}) << c.value;
    }
    // Bound to a button, it plays on the click.
    auto& b = app::kit::MakeButton(*host->scene().Find("Canvas"), "Bell", 10, 10, 100, 60, app::kit::kPanel, "");
    game::AddPlaySound(b, game::ClipToPlay::confirm, 0.8f);
    audio->ClearLog();
    host->Frames(1);
    Tap("Bell");
    EXPECT_EQ(audio->Log(), std::vector<std::string>{"effects once confirm 0.8"});
}

TEST_F(AudioTest, WithoutClipsOrPlayersSoundsAreSkipped) {
    game::AudioManager::Registered()->data.reset();
    auto& p = host->scene().CreateObject("B").AddComponent<game::PlaySoundInstance>();
    p.Play();
    // With the clip table gone, the rarity sound still stops the effects player before it finds
    // nothing to play, which gives the single log entry; the Play call above, with no clip
    // assigned, adds none.
    game::AudioManager::Registered()->PlayRaritySound(5);
    EXPECT_EQ(audio->Log(), (std::vector<std::string>{"effects stop"})) << "no clip to play";
}

TEST_F(AudioTest, MuteSwitchesPersistAndApplyToTheNextManager) {
    auto& toggles = app::BuildSoundToggles(*host->scene().Find("Canvas"), 1500, 20);
    host->Frames(1);
    Tap("MuteMusic");
    EXPECT_TRUE(game::AudioManager::Registered()->MusicMuted());
    EXPECT_FALSE(game::AudioManager::Registered()->EffectsMuted());
    // The default of -1 tells a missing key from a stored 0: had the tap saved nothing, this would
    // read -1, not 1.
    EXPECT_EQ(platform::storage::Prefs().GetInt("MuteMusic", -1), 1);
    EXPECT_NE(toggles.MusicLabel->text.find("<color="), std::string::npos) << "shown as off";
    Tap("MuteSfx");
    EXPECT_EQ(platform::storage::Prefs().GetInt("MuteSfx", -1), 1);

    // A new run: the manager reads the switches back.
    host.reset();
    // Entries from the first run would otherwise lead the log, and the front() check below needs
    // the new manager's first music entry to be the mute.
    audio->ClearLog();
    std::string error;
    host = engine::Host::Create({}, error);
    ASSERT_TRUE(host) << error;
    Build();
    EXPECT_TRUE(game::AudioManager::Registered()->MusicMuted());
    EXPECT_TRUE(game::AudioManager::Registered()->EffectsMuted());
    EXPECT_EQ(audio->LogOf("music").front(), "mute");
}

class WidgetsTest : public WishScreensTest {
protected:
    void TearDown() override {
        if (previousRandom) engine::Random::SetSource(std::move(previousRandom));
        WishScreensTest::TearDown();
    }
    // Hands ownership to engine::Random and returns a reference, which is good until another
    // source is set. Call it once per test: a second call would overwrite previousRandom with the
    // first script and lose the original.
    engine::ScriptedSource& Script() {
        auto s = std::make_unique<engine::ScriptedSource>();
        auto* raw = s.get();
        previousRandom = engine::Random::SetSource(std::move(s));
        return *raw;
    }
    std::unique_ptr<engine::RandomSource> previousRandom;
};

TEST_F(WidgetsTest, PetCleansOnItsOwnAndPurrsWhilePetted) {
    auto& script = Script();
    script.PushIndex(1);  // first wait: 4 + 1 = 5 seconds
    script.PushIndex(0);  // cleaning lasts 1 second
    script.PushIndex(6);  // next wait: 10 seconds
    auto& pet = app::BuildPetFigure(*host->scene().Find("Canvas"), 100, 700);
    auto* anim = pet.anim.get();
    host->Frames(2);
    EXPECT_EQ(anim->CurrentStateName(), "q_idle");
    EXPECT_TRUE(pet.cleaned);
    // Brackets the 5 second wait: after two frames and 4.9 seconds it is still running, and the
    // next 0.2 takes it past the end.
    host->Seconds(4.9);
    EXPECT_EQ(anim->CurrentStateName(), "q_idle");
    host->Seconds(0.2);
    EXPECT_EQ(anim->CurrentStateName(), "q_clean");
    host->Seconds(1.0);
    EXPECT_EQ(anim->CurrentStateName(), "q_idle");
    EXPECT_EQ(script.IndicesLeft(), 0u) << "the next cleaning was scheduled";

    // Pressing pets it: the purr plays at full volume and cleaning waits.
    audio->ClearLog();
    auto* figure = host->scene().Find("QPet/Figure");
    host->events().PointerDown(figure->WorldRect().Center());
    host->Frames(1);
    EXPECT_EQ(anim->CurrentStateName(), "q_pet");
    EXPECT_EQ(audio->Log(), std::vector<std::string>{"effects once sfxPetQ 1"});
    // Longer than the 10 second wait drawn above, so cleaning would have cut in by now if petting
    // did not hold it back.
    host->Seconds(12.0);
    EXPECT_EQ(anim->CurrentStateName(), "q_pet");
    // Queued before the release because letting go draws a new wait; index 0 gives 4 + 0 = 4
    // seconds.
    script.PushIndex(0);
    host->events().PointerUp(figure->WorldRect().Center());
    host->Frames(1);
    EXPECT_EQ(anim->CurrentStateName(), "q_idle");
    EXPECT_EQ(script.IndicesLeft(), 0u) << "letting go restarts the cycle";
}

TEST_F(WidgetsTest, SpinnerTurnsInTicksOnlyWhileShown) {
    auto& spin = app::BuildSpinner(*host->scene().Find("Canvas"), 900, 500);
    auto* bead0 = host->scene().Find("LoadingIcon/Bead0");
    host->Frames(1);
    EXPECT_EQ(spin.ticks(), 1) << "the first tick comes when it is shown";
    EXPECT_FLOAT_EQ(spin.angle(), 45.0f);
    // Clockwise on screen: the top bead has moved to the upper right.
    EXPECT_GT(bead0->rect().anchoredPosition.x, 20.0f);
    EXPECT_LT(bead0->rect().anchoredPosition.y, -20.0f);
    // Two more ticks fit in this span: 1 + 2 = 3, and 3 x 45 = 135 degrees.
    host->Seconds(0.41);
    EXPECT_EQ(spin.ticks(), 3);
    EXPECT_FLOAT_EQ(spin.angle(), 135.0f);
    spin.gameObject().SetActive(false);
    host->Seconds(1.0);
    EXPECT_EQ(spin.ticks(), 3);
    spin.gameObject().SetActive(true);
    host->Frames(1);
    // Showing it again ticks at once, as the first showing did, and the hidden second added
    // nothing: 3 + 1 = 4.
    EXPECT_EQ(spin.ticks(), 4);

    // The default settings make every tick a full turn: it looks still.
    auto& plain = host->scene().Find("Canvas")->AddChild("PlainIcon");
    plain.AddChild("Dot").rect().anchoredPosition = {0, -40};
    auto& still = plain.AddComponent<game::LoadingIconRotator>();
    host->Seconds(1.0);
    // A float comparison with zero leaves almost no tolerance: even the tiny rounding remainder of
    // sin(2 pi) times 40 would fail, so a full turn has to count as no turn.
    EXPECT_FLOAT_EQ(plain.Find("Dot")->rect().anchoredPosition.x, 0.0f);
    EXPECT_GE(still.ticks(), 5);
    EXPECT_FLOAT_EQ(still.angle(), 0.0f);
}

TEST_F(WidgetsTest, VersionLabelShowsTheBuildVersion) {
    auto& v = app::BuildVersionLabel(*host->scene().Find("Canvas"), 1600, 1030);
    EXPECT_EQ(v.text->text, std::string("v") + GLIMMER_VERSION);
    // An empty version would still pass the check above, with a label of just "v", so it is ruled
    // out separately.
    EXPECT_NE(std::string(GLIMMER_VERSION), "");
    EXPECT_EQ(app::BuildVersion(), GLIMMER_VERSION);
}

}  // namespace
}  // namespace glimmer_test
