// Fuzz target: the showcase service's reply, as the lookup reads it and the
// player card shows it. Every reply the parser accepts is put on a real
// card (built by the game's own builder on a scene without a window), every
// character button is pressed and the splash switch flipped; the UI-free
// formatting core is run over every value too.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "app/screens/ShowcaseScreens.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/catalogue/CatalogueLoader.h"
#include "game/showcase/PlayerCardView.h"
#include "game/showcase/ShowcaseFormat.h"
#include "game/showcase/ShowcaseReplyParser.h"
#include "game/wish/MainWishViewController.h"

namespace {

struct Card {
    Card() {
        engine::Log::SetSink([](std::string_view) {});
        auto loaded = game::LoadCatalogue(std::string(GLIMMER_SOURCE_DIR) + "/assets/catalogue");
        if (loaded.ok()) catalogue = std::make_unique<game::Catalogue>(std::move(*loaded.catalogue));
        engine::GameObject& mainObj = scene.CreateObject("MainWishView");
        mainObj.SetActive(false);
        main = &mainObj.AddComponent<game::MainWishViewController>();
        if (catalogue) {
            main->CharRef = game::BuildCharRef(catalogue->WepData, catalogue->CharData, catalogue->MCData, catalogue->CharAloy);
            // Some owned, some not: both picture paths and the locked switch.
            for (auto& [id, ch] : main->CharRef) ch->CopiesOwned = id % 2;
        }
        for (int e = 0; e <= 8; ++e) main->ElementalSprites.push_back(std::make_shared<engine::Sprite>());
        main->ElementColors.assign(8, engine::Color{0.5f, 0.5f, 0.5f, 1.0f});
        engine::GameObject& canvas = scene.CreateObject("Canvas");
        view = app::BuildShowcaseScreens(canvas, main, game::ShowcaseSettings{}, "").card;
    }
    std::unique_ptr<game::Catalogue> catalogue;
    engine::Scene scene;
    game::MainWishViewController* main = nullptr;
    game::PlayerCardView* view = nullptr;
};

void RunCore(const game::avatarInfoItem& av) {
    using namespace game::showcase;
    (void)CharacterLevelLine(av);
    (void)TalentSlots(av, 1, true);
    (void)TalentSlots(av, 29, false);
    (void)ComputeStats([&av](int n) {
        const float* v = game::FindIn(av.fpMap, static_cast<float>(n));
        return v ? *v : 0.0f;
    });
    if (!av.EquipList) return;
    (void)SetBonusText(*av.EquipList, [](const std::string& h) { return "Item#" + h; });
    for (const auto& item : *av.EquipList) {
        if (!item.Flat) continue;
        (void)WeaponClassOfIcon(item.Flat->Icon);
        (void)ArtifactCardOf(item.Flat->EquipType);
        for (const auto* list : {&item.Flat->SubStats, &item.Flat->WeaponStats})
            if (*list)
                for (const auto& s : **list) {
                    (void)FormatStatValue(s, false);
                    (void)getStatType(s.SubPropId);
                    (void)IconForProp(s.SubPropId);
                }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Card card;
    const auto parsed = game::ParseShowcaseReply(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed.reply) return 0;
    const game::KestoPlayerObject& reply = *parsed.reply;
    if (reply.AvInfoList)
        for (const auto& av : *reply.AvInfoList) RunCore(av);
    // The lookup shows only replies with a profile and character details.
    if (!reply.PlayerInfo || !reply.AvInfoList || reply.AvInfoList->empty()) return 0;
    card.view->SetCharJson(reply);
    for (std::size_t i = 0; i < card.view->charBtns.size(); ++i) card.view->OnCharButton(i);
    card.view->OnToggleSplash();
    card.view->OnCharButton(0);
    return 0;
}
