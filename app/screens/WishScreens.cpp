/*
 * Loads the wish animation clips and joins the separately built wish screens to the main screen.
 * The result view is built inside the animation overlay, so hiding the overlay hides both, while
 * the history panel is a sibling added after it. The main screen reaches them through callbacks
 * that look up a handle on each call and do nothing when it yields null.
 */
#include "app/screens/WishScreens.h"

// Sections: clips · BuildWishScreens (the five builders are in their own
// files, listed in WishScreenParts.h).

#include <cstdlib>
#include <filesystem>
#include <map>

#include "app/screens/WishScreenParts.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/audio/AudioManager.h"
#include "game/presentation/WishResultController.h"
#include "game/presentation/WishVidView.h"
#include "game/presentation/WishtoryView.h"
#include "game/wish/MainWishViewController.h"
#include "platform/assets/AssetSystem.h"

namespace app {

using engine::GameObject;
using engine::Handle;

// ---- clips ------------------------------------------------------------------

std::string AssetRoot() {
    // The shared system's root wins; the environment variable counts only while that root is
    // empty. An empty result means no asset folder.
    if (const std::string& root = platform::assets::Shared().Root(); !root.empty()) return root;
    if (const char* env = std::getenv("GLIMMER_ASSET_DIR")) return env;
    return {};
}

// Only successful loads are cached, so a missing clip is looked for, and warned about, again on
// the next call. The map has no lock: call this from one thread.
std::shared_ptr<const engine::AnimatorController> AnimClips(const std::string& name) {
    static std::map<std::string, std::shared_ptr<const engine::AnimatorController>> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    const std::string rel = "Assets/Anim/" + name + ".json";
    std::vector<std::string> places;
    if (const std::string root = AssetRoot(); !root.empty()) places.push_back(root + "/" + rel);
    std::string why = "no asset folder";
    for (const auto& path : places) {
        std::error_code ec;
        // With an error code given, `exists` does not throw; a path that cannot be checked counts
        // as missing.
        if (!std::filesystem::exists(path, ec)) {
            why = path + " is missing";
            continue;
        }
        if (auto c = engine::AnimatorController::LoadFile(path, &why)) return cache[name] = c;
    }
    engine::Log::Warn("animation ", name, " unavailable: ", why);
    return nullptr;
}

// ---- BuildWishScreens ---------------------------------------------------------

WishScreens BuildWishScreens(GameObject& canvasRoot, game::MainWishViewController* mvc) {
    // The overlay must come first, as it is the parent of the results. With a null `mvc` the
    // screens are still built, just not connected.
    WishScreens out;
    out.vid = &BuildWishVid(canvasRoot);
    out.results = &BuildWishResults(out.vid->gameObject(), mvc);
    out.vid->WishResultView = out.results;
    out.vid->gameObject().SetActive(false);
    out.history = &BuildWishtory(canvasRoot, mvc);

    if (mvc) {
        Handle<game::WishVidView> vid(out.vid);
        Handle<game::WishtoryView> hist(out.history);
        mvc->StartWishAnim = [vid](const std::vector<game::CharacterPtr>& chars, int rarity, bool cr) {
            if (auto* v = vid.get()) v->StartWishAnim(chars, rarity, cr);
        };
        Handle<game::WishResultController> results(out.results);
        // Routines are stopped before each view is closed, so no step still waiting can carry on
        // afterwards.
        mvc->CancelWishAnim = [vid, results] {
            if (auto* v = vid.get()) {
                v->StopAllRoutines();
                v->gameObject().SetActive(false);
            }
            if (auto* r = results.get()) {
                r->StopAllRoutines();
                r->ExitView();
            }
        };
        mvc->ShowWishtory = [hist](const std::string& bannerType, int page) {
            if (auto* h = hist.get()) h->SetHistory(bannerType, page);
        };
        // The scene is held by plain pointer and must outlive this callback; the audio manager is
        // looked up on each call.
        engine::Scene* scene = &canvasRoot.scene();
        mvc->PauseMusic = [scene] { game::AudioManager::Instance(*scene).PauseMusic(); };
    }
    return out;
}

}  // namespace app
