#include "platform/share/ScreenCapture.h"

#include "engine/render/ImageDecode.h"

#include <SDL_thread.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform::share {

namespace {
CaptureFn& Slot() {
    static CaptureFn capture;
    return capture;
}
}  // namespace

void SetScreenCapture(CaptureFn capture) { Slot() = std::move(capture); }

bool CaptureScreen(CapturedImage& out, std::string& error) {
    if (!Slot()) {
        error = "no screen to capture";
        return false;
    }
    return Slot()(out, error);
}

bool WritePng(const CapturedImage& image, const std::string& path, std::string& error) {
    const std::size_t expected = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() != expected) {
        error = "the captured picture is empty or malformed";
        return false;
    }
    // Written beside the target and renamed over it: a viewer still showing
    // the last picture, or a share target reading it, never sees half a file.
    static std::atomic<unsigned> serial{0};
    const std::string part = path + "." + std::to_string(getpid()) + "." + std::to_string(serial++) + ".part";
    if (!engine::WriteRgbaPng(image.rgba.data(), image.width, image.height, part, error)) {
        std::remove(part.c_str());
        return false;
    }
    if (std::rename(part.c_str(), path.c_str()) != 0) {
        error = "cannot replace " + path + ": " + std::strerror(errno);
        std::remove(part.c_str());
        return false;
    }
    return true;
}

namespace {

// One long-lived writer thread rather than one per picture: its priority is
// lowered once, a future can be dropped without waiting for the write (as an
// std::async future would), and the writes can be waited for as a whole.
class BackgroundWriter {
public:
    BackgroundWriter() : thread_([this] { Run(); }) {}
    ~BackgroundWriter() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

    std::future<std::string> Add(CapturedImage image, std::string path) {
        Job job{std::move(image), std::move(path), {}};
        std::future<std::string> result = job.result.get_future();
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
        }
        wake_.notify_one();
        return result;
    }

    bool Wait(std::chrono::steady_clock::duration limit) {
        std::unique_lock lock(mutex_);
        return settled_.wait_for(lock, limit, [&] { return jobs_.empty() && !writing_; });
    }

private:
    struct Job {
        CapturedImage image;
        std::string path;
        std::promise<std::string> result;
    };

    void Run() {
        // Only this thread is niced; failing to lower it just leaves it as is.
        setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
                // Pictures asked for before the game ends are still written.
                if (jobs_.empty()) {
                    // The encoder reports errors through SDL's per-thread
                    // error buffer, which SDL only frees for its own threads.
                    SDL_TLSCleanup();
                    return;
                }
                job = std::move(jobs_.front());
                jobs_.pop_front();
                writing_ = true;
            }
            std::string error;
            const bool written = WritePng(job.image, job.path, error);
            // Ready before the writer counts as settled, so whoever waited
            // for the writes finds every future ready.
            job.result.set_value(written ? std::string() : error.empty() ? std::string("unknown error") : error);
            std::lock_guard lock(mutex_);
            writing_ = false;
            if (jobs_.empty()) settled_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable settled_;
    std::deque<Job> jobs_;
    bool writing_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

BackgroundWriter& Writer() {
    static BackgroundWriter writer;
    return writer;
}

}  // namespace

std::future<std::string> WritePngInBackground(CapturedImage image, std::string path) {
    return Writer().Add(std::move(image), std::move(path));
}

bool WaitForBackgroundWrites(std::chrono::steady_clock::duration limit) { return Writer().Wait(limit); }

}  // namespace platform::share
