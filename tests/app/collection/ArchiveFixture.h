/*
 * Test base that drives the archive through simulated presses and frame steps on a running main
 * screen. SetUp puts the recording outputs in place, starts the screen and answers the first-start
 * choice if it shows. A test then opens the archive, and an id is turned into its tile, which is
 * scrolled into reach and clicked. The view is looked up in the scene on each call instead of
 * being stored.
 */
#pragma once
// The archive inside the real main screen: opened the way a player opens
// it, tiles tapped by path (scrolling the grid to them first).

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/ScrollRect.h"
#include "game/collection/CharacterArchiveView.h"
#include "game/collection/CharacterPortraitItem.h"
#include "tests/app/main/MainScreenFixture.h"
#include "tests/support/RecordedOutputs.h"

namespace glimmer_test {

class ArchiveTest : public MainScreenTest {
protected:
    void SetUp() override {
        // Installed before the base starts the screen and removed only after the base has torn it
        // down, so the recorders outlast the screen.
        audio = InstallRecordedOutputs(dir.path()).audio;
        MainScreenTest::SetUp();
        // A first start offers the main characters over everything.
        if (Visible("McChooserObj")) Tap("McChooserObj/ChooseBoy");
    }
    void TearDown() override {
        MainScreenTest::TearDown();
        RemoveRecordedOutputs();
    }
    platform::audio::RecordingAudio* audio = nullptr;

    game::CharacterArchiveView* Archive() { return host->scene().FindComponent<game::CharacterArchiveView>(true); }

    void OpenArchive() {
        Tap("SideButtons/OpenArchive");
        ASSERT_TRUE(Visible("CharacterArchiveView"));
    }
    void CloseArchive() { Tap("CharacterArchiveView/CloseArchive"); }
    void Reopen() {
        CloseArchive();
        OpenArchive();
    }

    game::CharacterPtr Record(std::int32_t id) { return Main()->CharRefAt(id); }

    // Scrolls the grid holding `tile` until a press would reach it, then taps it.
    void TapTile(engine::GameObject& tile) {
        // The scroll area is the tile's grandparent: tile, grid content, then the object with the
        // ScrollRect.
        engine::GameObject* area = tile.parent() ? tile.parent()->parent() : nullptr;
        auto* scroll = area ? area->GetComponent<engine::ScrollRect>() : nullptr;
        ASSERT_NE(scroll, nullptr) << tile.Path() << " is not in a grid";
        // Starting from one end lets steps in a single direction cover the grid wherever it stood;
        // 60 steps of 120 reach 7200 units.
        scroll->SetVerticalNormalizedPosition(1.0f);
        host->Frames(1);
        for (int step = 0; step < 60 && !host->events().WhyNotClickable(tile).empty(); ++step) {
            scroll->ScrollBy({0, -120});
            host->Frames(1);
        }
        const auto result = host->events().Click(tile);
        ASSERT_TRUE(result.ok) << tile.Path() << ": " << result.reason;
        host->Frames(1);
    }
    void TapTileOf(std::int32_t id) {
        auto* view = Archive();
        auto it = view->savedPortraitLookup.find(id);
        game::CharacterPortraitItem* tile = it != view->savedPortraitLookup.end() ? it->second.get() : nullptr;
        // The main character's tile is held apart from the lookup and matches only the one it
        // shows now.
        if (!tile && view->mcPortrait && view->mcPortrait->cachedCh && view->mcPortrait->cachedCh->CharID == id)
            tile = view->mcPortrait.get();
        ASSERT_NE(tile, nullptr) << "no tile for " << id;
        TapTile(tile->gameObject());
    }
    std::string Detail(const std::string& name) { return TextOf("CharacterArchiveView/Detail/" + name); }
};

}  // namespace glimmer_test
