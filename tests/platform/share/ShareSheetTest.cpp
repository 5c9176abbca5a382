// Handing a file to the system: the path travels as one argument, whatever
// it contains, one viewer shows a file however often it is shared, and the
// picture written for sharing is a real PNG in a folder that does not grow.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/share/ScreenCapture.h"
#include "platform/share/ShareFolder.h"
#include "platform/share/ShareSheet.h"
#include "tests/platform/storage/TempDir.h"
#include "tests/support/Workers.h"

namespace {

// Polls what a child process leaves behind, bounded in wall time: a started
// program may take long to get going on a busy machine, never this long.
template <typename Pred>
bool WaitFor(Pred done) {
    const auto giveUp = std::chrono::steady_clock::now() + glimmer_test::kWorkerLimit;
    while (!done() && std::chrono::steady_clock::now() < giveUp) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done();
}

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(DesktopShareSheet, PassesThePathAsOneArgumentNeverThroughAShell) {
    glimmer_test::TempDir dir;
    // A stand-in for the system opener that writes down what it was given.
    const auto opener = dir.path() / "opener";
    const auto seen = dir.path() / "seen.txt";
    {
        std::ofstream s(opener);
        s << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > '" << seen.string() << "'\n";
    }
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    // A file name a shell would split and run.
    const auto file = dir.path() / "glimmer fold;touch pwned.png";
    std::ofstream(file) << "png";

    platform::share::DesktopShareSheet sheet(opener.string());
    std::string error;
    ASSERT_TRUE(sheet.ShareFile(file.string(), "image/png", error)) << error;
    ASSERT_TRUE(WaitFor([&] { return !ReadAll(seen).empty(); })) << "the opener never ran";
    EXPECT_EQ(ReadAll(seen), "[" + file.string() + "]\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "pwned.png"));
    EXPECT_FALSE(std::filesystem::exists("pwned.png"));
}

TEST(DesktopShareSheet, RefusesMissingFilesAndMissingOpeners) {
    glimmer_test::TempDir dir;
    std::string error;
    platform::share::DesktopShareSheet sheet("/nonexistent/opener");
    EXPECT_FALSE(sheet.ShareFile((dir.path() / "none.png").string(), "image/png", error));
    EXPECT_NE(error.find("nothing to share"), std::string::npos) << error;
    const auto file = dir.path() / "a.png";
    std::ofstream(file) << "png";
    error.clear();
    EXPECT_FALSE(sheet.ShareFile(file.string(), "image/png", error));
    EXPECT_NE(error.find("cannot start /nonexistent/opener"), std::string::npos) << error;
}

// A viewer still showing the shared file already shows its replacement, so
// sharing it again must not open one more window; once it is closed, or for
// another file, a new one is started.
TEST(DesktopShareSheet, StartsOneViewerPerFileWhileItStaysOpen) {
    glimmer_test::TempDir dir;
    const auto opener = dir.path() / "viewer";
    const auto started = dir.path() / "started.txt";
    const auto release = dir.path() / "release";
    {
        std::ofstream s(opener);
        s << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << started.string() << "'\n"
          // It also ends when the folder goes, so a failed test leaves no process behind.
          << "while [ ! -e '" << release.string() << "' ] && [ -e \"$1\" ]; do sleep 0.02; done\n";
    }
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    const auto a = dir.path() / "glimmerfold.png";
    const auto b = dir.path() / "glimmerfold_card.png";
    std::ofstream(a) << "png";
    std::ofstream(b) << "png";
    auto lines = [&] {
        const std::string text = ReadAll(started);
        return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    };

    platform::share::DesktopShareSheet sheet(opener.string());
    std::string error;
    ASSERT_TRUE(sheet.ShareFile(a.string(), "image/png", error)) << error;
    ASSERT_TRUE(WaitFor([&] { return lines() == 1; }));
    EXPECT_TRUE(sheet.ViewerOpen(a.string()));
    EXPECT_TRUE(sheet.ShareFile(a.string(), "image/png", error)) << error;
    EXPECT_TRUE(sheet.ShareFile(a.string(), "image/png", error)) << error;
    ASSERT_TRUE(sheet.ShareFile(b.string(), "image/png", error)) << error;
    ASSERT_TRUE(WaitFor([&] { return lines() == 2; }));
    EXPECT_EQ(ReadAll(started), a.string() + "\n" + b.string() + "\n");

    std::ofstream(release) << "";
    ASSERT_TRUE(WaitFor([&] { return !sheet.ViewerOpen(a.string()) && !sheet.ViewerOpen(b.string()); }));
    std::filesystem::remove(release);
    ASSERT_TRUE(sheet.ShareFile(a.string(), "image/png", error)) << error;
    EXPECT_TRUE(WaitFor([&] { return lines() == 3; })) << "a closed viewer is started again";
    std::ofstream(release) << "";
    EXPECT_TRUE(WaitFor([&] { return !sheet.ViewerOpen(a.string()); }));
}

TEST(ScreenCapture, WritesTheCapturedPixelsAsAPng) {
    glimmer_test::TempDir dir;
    platform::share::CapturedImage img;
    img.width = 4;
    img.height = 2;
    img.rgba.assign(4 * 2 * 4, 0);
    for (std::size_t i = 0; i < img.rgba.size(); i += 4) {
        img.rgba[i] = 200;  // red
        img.rgba[i + 3] = 255;
    }
    const std::string path = (dir.path() / "glimmerfold.png").string();
    std::ofstream(path) << "old picture";  // overwritten, not appended to
    std::string error;
    ASSERT_TRUE(platform::share::WritePng(img, path, error)) << error;
    SDL_Surface* back = IMG_Load(path.c_str());
    ASSERT_NE(back, nullptr) << IMG_GetError();
    EXPECT_EQ(back->w, 4);
    EXPECT_EQ(back->h, 2);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(back, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(static_cast<const std::uint8_t*>(rgba->pixels)[0], 200);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(back);

    // The new file replaced the old in one step: nothing half-written is left beside it.
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        EXPECT_EQ(e.path().filename(), "glimmerfold.png");
        ++entries;
    }
    EXPECT_EQ(entries, 1);

    img.rgba.pop_back();  // a malformed buffer is refused, the old file kept
    EXPECT_FALSE(platform::share::WritePng(img, path, error));
    EXPECT_NE(error.find("malformed"), std::string::npos);
    img.rgba.push_back(255);
    error.clear();
    EXPECT_FALSE(platform::share::WritePng(img, (dir.path() / "no such folder" / "x.png").string(), error));
    EXPECT_FALSE(error.empty());
    EXPECT_GT(std::filesystem::file_size(path), 20u);
}

// The share picture is encoded beside the main loop; once the writes are
// waited for, every future is ready with its outcome, in the order asked.
TEST(ScreenCapture, BackgroundWritesCanBeWaitedForAsAWhole) {
    glimmer_test::TempDir dir;
    platform::share::CapturedImage img;
    img.width = 64;
    img.height = 32;
    img.rgba.assign(64 * 32 * 4, 255);
    const std::string good = (dir.path() / "glimmerfold.png").string();
    const std::string bad = (dir.path() / "no such folder" / "x.png").string();
    auto first = platform::share::WritePngInBackground(img, good);
    auto second = platform::share::WritePngInBackground(img, bad);
    auto third = platform::share::WritePngInBackground(platform::share::CapturedImage{}, good);
    ASSERT_TRUE(platform::share::WaitForBackgroundWrites(glimmer_test::kWorkerLimit));
    for (auto* f : {&first, &second, &third}) ASSERT_EQ(f->wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_EQ(first.get(), "");
    EXPECT_NE(second.get(), "");
    EXPECT_NE(third.get().find("malformed"), std::string::npos);
    SDL_Surface* back = IMG_Load(good.c_str());
    ASSERT_NE(back, nullptr) << IMG_GetError();
    EXPECT_EQ(back->w, 64);
    SDL_FreeSurface(back);
    // A future nobody keeps costs the caller no wait.
    platform::share::WritePngInBackground(img, good);
    EXPECT_TRUE(platform::share::WaitForBackgroundWrites(glimmer_test::kWorkerLimit));
}

// Only the newest few share pictures stay; nothing else in the folder is touched.
TEST(ShareFolder, KeepsTheNewestSharePicturesAndNothingElseIsRemoved) {
    glimmer_test::TempDir dir;
    const auto now = std::filesystem::file_time_type::clock::now();
    const std::vector<std::string> pictures = {"glimmerfold_a.png", "glimmerfold.png", "glimmerfold_b c.png",
                                               "glimmerfold_d.png", "glimmerfold_e.png"};
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const auto p = dir.path() / pictures[i];
        std::ofstream(p) << "png";
        // Later in the list = written later.
        std::filesystem::last_write_time(p, now - std::chrono::minutes(10 - static_cast<int>(i)));
    }
    for (const char* other : {"notes.txt", "holiday.png", "glimmerfold.png.part"}) std::ofstream(dir.path() / other) << "x";
    std::filesystem::create_directory(dir.path() / "glimmerfold_dir.png");

    platform::share::PruneSharePictures(dir.str(), 2);
    std::set<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) left.insert(e.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{"glimmerfold_d.png", "glimmerfold_e.png", "notes.txt", "holiday.png",
                                           "glimmerfold.png.part", "glimmerfold_dir.png"}));

    platform::share::PruneSharePictures(dir.str(), 5);  // fewer than kept: nothing goes
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "glimmerfold_d.png"));
    platform::share::PruneSharePictures((dir.path() / "missing").string(), 0);  // no folder, no harm
}

TEST(ScreenCapture, ReportsWhenNoScreenIsInstalled) {
    platform::share::SetScreenCapture(nullptr);
    platform::share::CapturedImage img;
    std::string error;
    EXPECT_FALSE(platform::share::CaptureScreen(img, error));
    EXPECT_EQ(error, "no screen to capture");
}

}  // namespace
