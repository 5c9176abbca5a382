// Handing a file to the system: the path travels as one argument, whatever
// it contains, and the picture written for sharing is a real PNG.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/share/ScreenCapture.h"
#include "platform/share/ShareSheet.h"
#include "tests/platform/storage/TempDir.h"

namespace {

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
    for (int i = 0; i < 200 && ReadAll(seen).empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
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

    img.rgba.pop_back();  // a malformed buffer is refused, the old file kept
    EXPECT_FALSE(platform::share::WritePng(img, path, error));
    EXPECT_NE(error.find("malformed"), std::string::npos);
}

TEST(ScreenCapture, ReportsWhenNoScreenIsInstalled) {
    platform::share::SetScreenCapture(nullptr);
    platform::share::CapturedImage img;
    std::string error;
    EXPECT_FALSE(platform::share::CaptureScreen(img, error));
    EXPECT_EQ(error, "no screen to capture");
}

}  // namespace
