#pragma once
// The asset system: authored files under one root folder (the build's asset
// folder), reached by address, e.g. "Assets/Art/Doll/Rowan/37_hairFront.png".
//
// Pictures come in two asynchronous steps, both answered on the main loop
// (Pump, once per frame): where the address is stored, then the loaded
// texture. Decoding runs on a worker thread; turning decoded pixels into a
// texture is the renderer's business and runs on the main loop through the
// Uploader given here, so the system works with any backend and with none.
// Text resources are small and read at once.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/render/ImageDecode.h"
#include "engine/render/Sprite.h"

namespace engine {
class Renderer;
}

namespace platform::assets {

using DecodedImage = engine::DecodedImage;

using TexturePtr = std::shared_ptr<engine::Texture>;
// Decoded pixels → a texture of the renderer in use; null when it cannot.
using Uploader = std::function<TexturePtr(DecodedImage&&)>;

// A texture that keeps its pixels in memory: what the game gets without a
// renderer (tests, tools, headless runs).
class PixelTexture final : public engine::Texture {
public:
    explicit PixelTexture(DecodedImage image) : image_(std::move(image)) {}
    int Width() const override { return image_.width; }
    int Height() const override { return image_.height; }
    const DecodedImage& Image() const { return image_; }

private:
    DecodedImage image_;
};
Uploader PixelUploader();
// Uploads through the game's renderer (main thread); it must outlive the
// asset system.
Uploader RendererUploader(engine::Renderer& renderer);

// A safe relative path under the root for an address: no absolute paths, no
// ".." or empty segments, no backslashes. nullopt when the address is unsafe.
std::optional<std::string> RelativePathFor(std::string_view address);

class AssetSystem {
public:
    explicit AssetSystem(std::string root, Uploader uploader = PixelUploader());
    // A system with no files at all, the game's until one is installed: it
    // finds no address and no text, still answering through Pump like any
    // other, and runs no worker.
    static std::unique_ptr<AssetSystem> Empty();
    ~AssetSystem();
    AssetSystem(const AssetSystem&) = delete;
    AssetSystem& operator=(const AssetSystem&) = delete;

    // Empty for the system with no files.
    const std::string& Root() const { return root_; }
    // False for the system with no files: nothing asked of it ever arrives.
    bool HasFiles() const { return hasFiles_; }
    void SetUploader(Uploader uploader) { uploader_ = std::move(uploader); }

    // Step one: the locations holding the address; empty when there is none.
    void LocateAsync(std::string address, std::function<void(std::vector<std::string>)> done);
    // Step two: the texture at a location; null when it cannot be decoded.
    void LoadTextureAsync(std::string location, std::function<void(TexturePtr)> done);

    // A text resource by address without extension ("Text/artifactSetNameEn"),
    // stored as .json, .txt or .csv; nullopt when there is none.
    std::optional<std::string> LoadText(std::string_view address) const;

    // Runs the callbacks of finished work on the calling (main) thread.
    // Returns how many ran.
    int Pump();
    // True when nothing is queued, in flight or waiting for Pump.
    bool Idle() const;
    // Blocks until the worker has nothing queued or in flight (finished work
    // may still wait for Pump, whose callbacks may queue more), or until
    // `limit` has passed in wall time. True when the worker got there.
    bool WaitForWorker(std::chrono::steady_clock::duration limit) const;

private:
    struct Job;
    struct Done;
    struct NoFiles {};
    explicit AssetSystem(NoFiles);
    void Queue(std::unique_ptr<Job> job);
    void Worker();

    bool hasFiles_ = true;
    std::string root_;
    Uploader uploader_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    mutable std::condition_variable settled_;  // the worker ran out of jobs
    std::deque<std::unique_ptr<Job>> jobs_;
    std::deque<std::unique_ptr<Done>> done_;
    int inFlight_ = 0;
    bool stopping_ = false;
    std::thread worker_;
};

// The root the game uses: GLIMMER_ASSET_DIR when set, else <exeDir>/../assets.
std::string DefaultRoot(const std::string& exeDir);

// The game's asset system; the app installs it at start-up, tests their own.
// The one with no files until then, and again after installing null.
AssetSystem& Shared();
void SetShared(std::unique_ptr<AssetSystem> assets);

}  // namespace platform::assets
