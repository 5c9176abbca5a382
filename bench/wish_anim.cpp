// A ten-pull as the player sees it, off-screen: the wish animation, ten
// reveals, the grid sliding in, then sharing the grid. Every frame is timed
// from its start to the end of its render (the frame loop and the canvas
// draw, as in the game). Reported per run:
//   median_ms / worst_ms   animation, reveal and grid frames; goal: worst <= 16 ms
//   anim_ms / reveal_ms / grid_ms   the median of each part (and *_worst_ms)
//   handover_ms            the frame that ends the animation and sets up the reveal and grid
//   capture_ms             the frame that copies the canvas for sharing
//   share_worst_ms         the worst frame while sharing, capture frame aside
//   share_slow_frames      frames over 16.7 ms while sharing, capture frame aside (goal 0)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "app/SpriteStreamer.h"
#include "app/screens/ScreenKit.h"
#include "app/screens/SmallWidgets.h"
#include "app/screens/WishScreens.h"
#include "engine/host/Host.h"
#include "engine/render/ImageDecode.h"
#include "engine/scene/GameObject.h"
#include "game/presentation/WishResultController.h"
#include "game/presentation/WishVidView.h"
#include "game/catalogue/CatalogueLoader.h"
#include "game/wish/MainWishViewController.h"
#include "platform/assets/AssetSystem.h"
#include "platform/audio/SdlMixerAudio.h"
#include "platform/paths/Paths.h"
#include "platform/share/ScreenCapture.h"
#include "platform/share/ShareSheet.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Stage {
    std::unique_ptr<engine::Host> host;
    game::MainWishViewController* main = nullptr;
    app::WishScreens screens;
    platform::share::RecordingShareSheet* sheet = nullptr;
    std::vector<game::CharacterPtr> ten;
    std::string error;
};

std::string Root() {
    if (const char* env = std::getenv("GLIMMER_ASSET_DIR")) return env;
    char exe[4096] = {};
    const auto n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    const std::string dir = n > 0 ? std::string(exe, static_cast<std::size_t>(n)) : std::string(".");
    return platform::assets::DefaultRoot(dir.substr(0, dir.find_last_of('/')));
}

bool Setup(Stage& s) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::string root = Root();
    s.host = engine::Host::Create({}, s.error);
    if (!s.host) return false;
    engine::Renderer* renderer = &s.host->renderer();
    platform::assets::SetShared(std::make_unique<platform::assets::AssetSystem>(
        root, [renderer](platform::assets::DecodedImage&& image) -> platform::assets::TexturePtr {
            engine::DecodedImage pixels{image.width, image.height, std::move(image.rgba), image.opaque};
            std::string why;
            return renderer->Upload(pixels, why);
        }));
    platform::audio::SetShared(std::make_unique<platform::audio::SdlMixerAudio>(root));
    auto sheet = std::make_unique<platform::share::RecordingShareSheet>();
    s.sheet = sheet.get();
    platform::share::SetShared(std::move(sheet));
    platform::paths::SetCacheDir((std::filesystem::temp_directory_path() / "glimmer_bench_share").string());
    platform::share::SetScreenCapture([renderer](platform::share::CapturedImage& out, std::string& err) {
        out.width = engine::Renderer::kCanvasWidth;
        out.height = engine::Renderer::kCanvasHeight;
        return renderer->ReadPixels(out.rgba, err);
    });

    auto cat = game::LoadCatalogue(root + "/catalogue");
    if (!cat.ok()) {
        s.error = cat.error;
        return false;
    }
    engine::Scene& scene = s.host->scene();
    scene.CreateObject("Streamer").AddComponent<app::SpriteStreamer>();
    app::BuildAudioManager(scene);
    engine::GameObject& mainObj = scene.CreateObject("MainWishView");
    mainObj.SetActive(false);
    s.main = &mainObj.AddComponent<game::MainWishViewController>();
    s.main->CharRef = game::BuildCharRef(cat.catalogue->WepData, cat.catalogue->CharData, cat.catalogue->MCData,
                                        cat.catalogue->CharAloy);
    for (int e = 0; e <= 8; ++e) s.main->ElementalSprites.push_back(app::kit::UiArt("Element_" + std::to_string(e)));
    engine::GameObject& canvas = scene.CreateObject("Canvas");
    canvas.Stretch();
    s.screens = app::BuildWishScreens(canvas, s.main);

    // A ten-pull with one 5-star, two 4-stars and seven 3-stars.
    auto pick = [&](int rarity, int nth) -> game::CharacterPtr {
        for (const auto& [id, ch] : s.main->CharRef)
            if (ch->Rarity == rarity && id < 2000 && nth-- == 0) return ch;
        return nullptr;
    };
    s.ten = {pick(3, 0), pick(4, 0), pick(3, 1), pick(3, 2), pick(5, 0), pick(3, 3), pick(4, 1), pick(3, 4), pick(3, 5), pick(3, 6)};
    for (auto& c : s.ten) {
        if (!c) {
            s.error = "the catalogue lacks items for a ten-pull";
            return false;
        }
        c->CopiesOwned = 1;
    }
    // Every picture of the run loaded before timing, as after a first wish.
    s.main->StartWishAnim(s.ten, 5, false);
    for (int i = 0; i < 600; ++i) {
        s.host->Frames(1);
        s.screens.vid->doSkipAnim();
        s.screens.results->finishResultView();
        if (i > 5 && app::SpriteStreamer::Pending() == 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    s.screens.results->ExitView();
    s.host->Frames(1);
    return true;
}

double FrameMs(engine::Host& host) {
    const auto t0 = Clock::now();
    host.Frames(1);
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

void BM_TenPullFrames(benchmark::State& state) {
    Stage s;
    if (!Setup(s)) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    engine::Host& host = *s.host;
    std::vector<double> frames, anim, reveal, grid;
    double capture = 0;
    double handover = 0;
    double shareWorst = 0;
    int shareSlow = 0;
    for (auto _ : state) {
        frames.clear();
        anim.clear();
        reveal.clear();
        grid.clear();
        s.main->StartWishAnim(s.ten, 5, false);
        int guard = 0;
        while (!s.screens.results->gameObject().activeInHierarchy() && guard++ < 1200) anim.push_back(FrameMs(host));
        // The frame that ends the animation also builds the first reveal and
        // the grid's ten cards: reported on its own.
        handover = anim.empty() ? 0.0 : anim.back();
        if (!anim.empty()) anim.pop_back();
        for (int card = 1; card <= 10; ++card) {
            for (int f = 0; f < 45; ++f) reveal.push_back(FrameMs(host));
            s.screens.results->showNextChar();  // the player's tap
        }
        for (int f = 0; f < 120; ++f) grid.push_back(FrameMs(host));
        for (const auto* part : {&anim, &reveal, &grid}) frames.insert(frames.end(), part->begin(), part->end());
        frames.push_back(handover);

        // Sharing: the capture frame, then everything until the share sheet has it.
        const std::size_t calls = s.sheet->Calls().size();
        s.screens.results->DoShare();
        capture = FrameMs(host);
        shareWorst = 0;
        shareSlow = 0;
        for (int f = 0; f < 600 && (s.sheet->Calls().size() == calls || f < 30); ++f) {
            const double ms = FrameMs(host);
            shareWorst = std::max(shareWorst, ms);
            if (ms > 1000.0 / 60.0) ++shareSlow;
        }
        s.screens.results->DoneShare();
        s.screens.results->ExitView();
        host.Frames(1);
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    auto worst = [](const std::vector<double>& v) { return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()); };
    state.counters["anim_ms"] = median(anim);
    state.counters["reveal_ms"] = median(reveal);
    state.counters["grid_ms"] = median(grid);
    state.counters["anim_worst_ms"] = worst(anim);
    state.counters["handover_ms"] = handover;
    state.counters["reveal_worst_ms"] = worst(reveal);
    state.counters["grid_worst_ms"] = worst(grid);
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    state.counters["frames"] = static_cast<double>(sorted.size());
    state.counters["median_ms"] = sorted.empty() ? 0 : sorted[sorted.size() / 2];
    state.counters["worst_ms"] = sorted.empty() ? 0 : sorted.back();
    state.counters["capture_ms"] = capture;
    state.counters["share_worst_ms"] = shareWorst;
    state.counters["share_slow_frames"] = shareSlow;
    platform::share::SetScreenCapture(nullptr);
    s.host.reset();
    platform::share::SetShared(nullptr);
    platform::audio::SetShared(nullptr);
}
BENCHMARK(BM_TenPullFrames)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
