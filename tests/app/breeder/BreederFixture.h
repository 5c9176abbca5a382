#pragma once
// The breeder inside the real main screen, opened the way the party hub
// opens it (OpenBreeder with the chosen characters), its controls tapped by
// path. Part pictures come from a stand-in that answers at once for every
// catalogue character's own parts and the default pictures, and with
// nothing for any other address, so a mix's record is known the moment the
// breed button returns.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/screens/BreederScreens.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/ScrollRect.h"
#include "game/breeder/DollBreederView.h"
#include "game/breeder/DollHolder2D.h"
#include "game/persistence/DBLocal.h"
#include "tests/app/collection/ArchiveFixture.h"

namespace glimmer_test {

class BreederTest : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        InstallParts();
    }

    // After a restart or a reset the scene is new: its dolls need the
    // stand-in again.
    void InstallParts() {
        auto* view = Breeder();
        ASSERT_NE(view, nullptr);
        const auto request = Parts();
        for (auto& h : view->charHolders2D)
            if (auto* d = h.get()) d->RequestPicture = request;
        if (auto* d = view->charMixed.get()) d->RequestPicture = request;
    }

    game::DollPictureRequest Parts() {
        return [this](const std::string& path, const std::string& file, game::DollPictureDone done) {
            asked.push_back(path + file);
            if (!Exists(path, file)) return done(nullptr);
            auto s = std::make_shared<engine::Sprite>();
            s->address = "Assets/Art/" + path + file + ".png";
            done(s);
        };
    }
    bool Exists(const std::string& path, const std::string& file) {
        if (path == "Doll/0Default/") return true;
        for (const auto& ch : Main()->CharData.data)
            if (ch->BodyType != game::eBodyType::None && path == "Doll/" + ch->Name + "/" &&
                file.rfind(std::to_string(ch->CharID) + "_", 0) == 0 && !missingParts.count(file))
                return true;
        return false;
    }

    game::DollBreederView* Breeder() { return host->scene().FindComponent<game::DollBreederView>(true); }
    game::CharacterPtr Result() { return Breeder()->result(); }

    // The n-th catalogue character with (or without) a doll body.
    game::CharacterPtr Char(bool withBody, int nth = 0) {
        for (const auto& ch : Main()->CharData.data)
            if ((ch->BodyType != game::eBodyType::None) == withBody && nth-- == 0) return ch;
        ADD_FAILURE() << "no such character";
        return nullptr;
    }

    void Open(const std::vector<game::CharacterPtr>& chars) {
        ASSERT_TRUE(app::OpenBreeder(host->scene(), chars));
        host->Frames(1);
        ASSERT_TRUE(Visible("DollBreederView"));
    }
    void BreedOnce() { Tap("DollBreederView/ActionBar/doBreed"); }
    void OpenSaves() {
        Tap("DollBreederView/ActionBar/saveBreed");
        ASSERT_TRUE(Visible("DollBreederView/CursedSaveHolder"));
    }
    // Scrolls the slot grid until the slot can be pressed, then taps it.
    void TapSlot(std::int32_t id) {
        auto* tile = Find("CursedSaveHolder/SlotArea/SlotGrid/ch_" + std::to_string(id));
        ASSERT_NE(tile, nullptr) << "no slot " << id;
        auto* scroll = Find("CursedSaveHolder/SlotArea")->GetComponent<engine::ScrollRect>();
        scroll->SetVerticalNormalizedPosition(1.0f);
        host->Frames(1);
        for (int step = 0; step < 60 && !host->events().WhyNotClickable(*tile).empty(); ++step) {
            scroll->ScrollBy({0, -120});
            host->Frames(1);
        }
        const auto result = host->events().Click(*tile);
        ASSERT_TRUE(result.ok) << tile->Path() << ": " << result.reason;
        host->Frames(1);
    }
    void Confirm() { Tap("DoConfirmSavePop/DoConfirmOverwriteSaveButt"); }

    // What the persistent file holds for a slot, read back from storage.
    std::optional<game::MyCharacterSave> Stored(std::int32_t id) {
        auto all = game::DBLocal::Instance().ReadAllCursedCharInfo();
        if (!all) return std::nullopt;
        for (const auto& s : *all)
            if (s.CharID == id) return s;
        return std::nullopt;
    }

    // Breeds `parents` and saves the result into the free slot `id`.
    game::CharacterPtr BreedAndSave(const std::vector<game::CharacterPtr>& parents, std::int32_t id) {
        Open(parents);
        BreedOnce();
        OpenSaves();
        TapSlot(id);
        auto it = Main()->CursedCharRef.find(id);
        return it == Main()->CursedCharRef.end() ? nullptr : it->second;
    }

    std::vector<std::string> asked;
    std::set<std::string> missingParts;
};

}  // namespace glimmer_test
