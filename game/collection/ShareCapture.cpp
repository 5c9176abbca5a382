/*
 * Carries a finished card from the screen to the share sheet in steps, each of which reports a
 * failure through the one callback and ends the routine. The picture is captured, encoded in the
 * background to a path in the cache folder, and handed over once the write has succeeded. The two
 * helpers serve the step before: cleaning text for a file name, and telling when a card's pictures
 * are ready to be captured.
 */
#include "game/collection/ShareCapture.h"

#include <chrono>
#include <filesystem>
#include <future>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "platform/assets/AssetSystem.h"
#include "platform/paths/Paths.h"
#include "platform/share/ScreenCapture.h"
#include "platform/share/ShareFolder.h"
#include "platform/share/ShareSheet.h"

namespace game {

std::string FileNameSafe(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Bytes of non-Latin letters are 0x80 and up, which a signed char holds as negative
        // numbers; without the cast they would pass as below 0x20 and be replaced. "a/b:c" becomes
        // "a_b_c".
        const auto c = static_cast<unsigned char>(ch);
        const bool reserved = c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' ||
                              c == '"' || c == '<' || c == '>' || c == '|';
        out.push_back(reserved ? '_' : ch);
    }
    return out;
}

bool CardPicturesArrived(const engine::GameObject* o) {
    if (!o || !platform::assets::Shared().HasFiles()) return true;
    for (const engine::Image* image : o->GetComponentsInChildren<engine::Image>()) {
        const auto& sprite = image->sprite;
        // Only a sprite that names an address but has no texture yet counts as pending.
        if (sprite && !sprite->texture && !sprite->address.empty()) return false;
    }
    return true;
}

engine::Routine CaptureAndShare(std::string fileName, std::function<void(bool, const std::string&)> done) {
    auto finish = [&done](bool handedOver, const std::string& path) {
        if (done) done(handedOver, path);
    };
    co_await engine::EndOfFrame{};
    platform::share::CapturedImage picture;
    std::string error;
    if (!platform::share::CaptureScreen(picture, error)) {
        engine::Log::Warn("share capture failed: ", error);
        finish(false, {});
        co_return;
    }
    co_await engine::EndOfFrame{};
    const std::string dir = platform::paths::CacheDir();
    if (dir.empty()) {
        engine::Log::Warn("share failed: no cache folder");
        finish(false, {});
        co_return;
    }
    const std::string path = (std::filesystem::path(dir) / fileName).string();
    // A full-screen PNG takes longer than a frame to encode; the main loop
    // keeps drawing meanwhile.
    auto written = platform::share::WritePngInBackground(std::move(picture), path);
    // The zero timeout only polls, so the main loop is not held up and get() below returns at
    // once.
    co_await engine::WaitUntil{[&written] { return written.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }};
    const std::string writeError = written.get();
    if (!writeError.empty()) {
        engine::Log::Warn("share write failed: ", writeError);
        finish(false, {});
        co_return;
    }
    platform::share::PruneSharePictures(dir, kKeptCardPictures);
    const bool handedOver = platform::share::Shared().ShareFile(path, "image/png", error);
    if (!handedOver) engine::Log::Warn("share failed: ", error);
    // The path is passed on even when the share sheet refused the file, because the picture was
    // written.
    finish(handedOver, path);
}

}  // namespace game
