/*
 * Finds and decodes asset files on one worker thread and delivers the results on the thread that
 * calls Pump. LocateAsync and LoadTextureAsync queue a Job; Worker turns it into a Done; Pump
 * uploads the picture and runs the callback, so nothing arrives unless Pump is called. The mutex
 * guards both queues, the in-flight count and the stop flag. LoadText bypasses all this and reads
 * on the caller's thread.
 */
#include "platform/assets/AssetSystem.h"

#include <SDL_thread.h>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace platform::assets {

namespace fs = std::filesystem;

// The locate flag picks the callback: located when true, loaded when false.
struct AssetSystem::Job {
    bool locate = false;
    std::string target;  // address or location
    std::function<void(std::vector<std::string>)> located;
    std::function<void(TexturePtr)> loaded;
};

struct AssetSystem::Done {
    std::unique_ptr<Job> job;
    std::vector<std::string> locations;
    std::optional<DecodedImage> image;
};

Uploader PixelUploader() {
    return [](DecodedImage&& image) -> TexturePtr { return std::make_shared<PixelTexture>(std::move(image)); };
}

// Holds the renderer by reference, so it must outlive the uploader. Pump calls the uploader, which
// keeps uploads off the worker thread.
Uploader RendererUploader(engine::Renderer& renderer) {
    return [&renderer](DecodedImage&& image) -> TexturePtr {
        std::string error;
        TexturePtr texture = renderer.Upload(image, error);
        if (!texture) engine::Log::Warn(error);
        return texture;
    };
}

std::optional<std::string> RelativePathFor(std::string_view address) {
    if (address.empty() || address.front() == '/' || address.find('\\') != std::string_view::npos ||
        address.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    std::size_t start = 0;
    // The test is <= so that a trailing slash is caught: for "ui/" start reaches 3, the size, and
    // the empty last segment is rejected. For "ui/star" the segments end at 2 and 7, then start is
    // 8 and the loop stops.
    while (start <= address.size()) {
        const std::size_t end = std::min(address.find('/', start), address.size());
        const std::string_view seg = address.substr(start, end - start);
        if (seg.empty() || seg == "." || seg == "..") return std::nullopt;
        start = end + 1;
    }
    return std::string(address);
}

namespace {

std::optional<DecodedImage> Decode(const std::string& location) {
    DecodedImage out;
    std::string error;
    if (!engine::DecodeImageFile(location, out, error)) {
        engine::Log::Warn(error);
        return std::nullopt;
    }
    return out;
}

}  // namespace

// The thread starts inside the initialiser list, so worker_ must be declared after every member
// that Worker uses.
AssetSystem::AssetSystem(std::string root, Uploader uploader)
    : root_(std::move(root)), uploader_(std::move(uploader)), worker_([this] { Worker(); }) {}

AssetSystem::AssetSystem(NoFiles) : hasFiles_(false) {}

std::unique_ptr<AssetSystem> AssetSystem::Empty() { return std::unique_ptr<AssetSystem>(new AssetSystem(NoFiles{})); }

AssetSystem::~AssetSystem() {
    // An instance made by Empty() never started a thread.
    if (!worker_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so the worker cannot miss it between testing its condition and going
        // to sleep. The job in progress is finished, but waiting jobs are dropped and their
        // callbacks never run.
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void AssetSystem::LocateAsync(std::string address, std::function<void(std::vector<std::string>)> done) {
    auto job = std::make_unique<Job>();
    job->locate = true;
    job->target = std::move(address);
    job->located = std::move(done);
    Queue(std::move(job));
}

// Takes a location as LocateAsync reports it, not an address: the path is opened as given, without
// the root in front.
void AssetSystem::LoadTextureAsync(std::string location, std::function<void(TexturePtr)> done) {
    auto job = std::make_unique<Job>();
    job->target = std::move(location);
    job->loaded = std::move(done);
    Queue(std::move(job));
}

void AssetSystem::Queue(std::unique_ptr<Job> job) {
    std::lock_guard lock(mutex_);
    if (!hasFiles_) {
        // Nothing to look for: the answer (no location, no picture) waits
        // for the next Pump like every other.
        auto done = std::make_unique<Done>();
        done->job = std::move(job);
        done_.push_back(std::move(done));
        return;
    }
    jobs_.push_back(std::move(job));
    wake_.notify_one();
}

void AssetSystem::Worker() {
    for (;;) {
        std::unique_ptr<Job> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
            if (stopping_) {
                // The decoder reports errors through SDL's per-thread error
                // buffer, which SDL only frees for threads it made itself.
                SDL_TLSCleanup();
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
            // Counted under the same lock as the pop, so Idle and WaitForWorker never see a moment
            // when the job is neither queued nor in flight.
            ++inFlight_;
        }
        // The lock is released here, so file access and decoding do not block callers that queue
        // or pump.
        auto done = std::make_unique<Done>();
        if (job->locate) {
            if (const auto rel = RelativePathFor(job->target)) {
                const fs::path p = fs::path(root_) / *rel;
                std::error_code ec;
                if (fs::is_regular_file(p, ec)) done->locations.push_back(p.string());
            }
        } else {
            done->image = Decode(job->target);
        }
        done->job = std::move(job);
        std::lock_guard lock(mutex_);
        --inFlight_;
        done_.push_back(std::move(done));
        // With a single worker, an empty queue here also means nothing is in flight.
        if (jobs_.empty()) settled_.notify_all();
    }
}

int AssetSystem::Pump() {
    std::deque<std::unique_ptr<Done>> ready;
    {
        std::lock_guard lock(mutex_);
        // Taking the whole batch and dropping the lock lets a callback queue more work without
        // deadlock. Those results wait for a later Pump, so locating a picture and then loading it
        // takes at least two.
        ready.swap(done_);
    }
    int ran = 0;
    for (auto& d : ready) {
        if (d->job->locate) {
            if (d->job->located) d->job->located(std::move(d->locations));
        } else {
            TexturePtr texture;
            // A failed decode or a missing uploader leaves the texture null, and the callback
            // still runs to learn of it.
            if (d->image && uploader_) texture = uploader_(std::move(*d->image));
            if (d->job->loaded) d->job->loaded(std::move(texture));
        }
        ++ran;
    }
    return ran;
}

bool AssetSystem::Idle() const {
    std::lock_guard lock(mutex_);
    return jobs_.empty() && done_.empty() && inFlight_ == 0;
}

// Returns false on timeout. True means only that the worker is done: results may still wait for
// Pump, which Idle also checks.
bool AssetSystem::WaitForWorker(std::chrono::steady_clock::duration limit) const {
    std::unique_lock lock(mutex_);
    return settled_.wait_for(lock, limit, [&] { return jobs_.empty() && inFlight_ == 0; });
}

std::optional<std::string> AssetSystem::LoadText(std::string_view address) const {
    const auto rel = hasFiles_ ? RelativePathFor(address) : std::nullopt;
    if (!rel) return std::nullopt;
    // The first existing file wins: "data/shop" tries shop.json, shop.txt, shop.csv and then the
    // bare name, which also serves addresses that carry their own extension. An empty file gives
    // an empty string, not nullopt.
    for (const char* ext : {".json", ".txt", ".csv", ""}) {
        const fs::path p = fs::path(root_) / (*rel + ext);
        std::error_code ec;
        if (!fs::is_regular_file(p, ec)) continue;
        std::ifstream in(p, std::ios::binary);
        if (!in) continue;
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return std::nullopt;
}

std::string DefaultRoot(const std::string& exeDir) {
    // A variable that is set but empty counts as unset. Otherwise "/opt/game/bin" gives
    // "/opt/game/assets".
    if (const char* env = std::getenv("GLIMMER_ASSET_DIR"); env && *env) return env;
    return (fs::path(exeDir) / ".." / "assets").lexically_normal().string();
}

namespace {
std::unique_ptr<AssetSystem>& Slot() {
    static std::unique_ptr<AssetSystem> slot = AssetSystem::Empty();
    return slot;
}
}  // namespace

AssetSystem& Shared() { return *Slot(); }
// Replacing the old system destroys it, which waits for its current job and invalidates references
// taken from Shared().
void SetShared(std::unique_ptr<AssetSystem> assets) { Slot() = assets ? std::move(assets) : AssetSystem::Empty(); }

}  // namespace platform::assets
