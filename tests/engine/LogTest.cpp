// Where log lines go: every line to the log file, only warnings and errors
// to the console unless it is verbose, and the file rotated at its size.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"

namespace {

namespace fs = std::filesystem;
using engine::Log;

// Gives an empty string if the file cannot be opened, so a missing file shows up as a failed
// comparison in the caller.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Whatever reaches the process's stderr while it lives.
class ConsoleCapture {
public:
    // Redirects descriptor 2 itself rather than the stdio stream, so output written past stdio is
    // caught too. The first flush sends text already buffered to the old target.
    explicit ConsoleCapture(const fs::path& file) : file_(file) {
        std::fflush(stderr);
        saved_ = dup(2);
        std::FILE* f = std::fopen(file.c_str(), "w");
        dup2(fileno(f), 2);
        // Descriptor 2 is its own copy by now and stays open after this close.
        std::fclose(f);
    }
    ~ConsoleCapture() { Stop(); }
    // May be called more than once: saved_ is -1 after the first call, so the destructor's call
    // restores nothing a second time and only reads the file.
    std::string Stop() {
        if (saved_ >= 0) {
            // Must come before the switch back, or text still buffered would go to the real
            // console and be missing from the file.
            std::fflush(stderr);
            dup2(saved_, 2);
            close(saved_);
            saved_ = -1;
        }
        return ReadAll(file_);
    }

private:
    fs::path file_;
    int saved_ = -1;
};

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep test programs running at the same time out of each
        // other's folders.
        dir = fs::temp_directory_path() / ("glimmer_log_" + std::to_string(getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Lines other tests of this process left waiting for a file go to
        // one of their own.
        std::string error;
        ASSERT_TRUE(Log::OpenFile((dir / "earlier.log").string(), 1 << 20, 0, error)) << error;
        Log::CloseFile();
    }
    void TearDown() override {
        // The log is global to the process, so the file is closed before its folder goes, and
        // verbose is switched off for the next test.
        Log::CloseFile();
        Log::SetConsoleVerbose(false);
        fs::remove_all(dir);
    }
    fs::path dir;
};

TEST_F(LogTest, TheConsoleShowsWarningsAndErrorsTheFileEveryLine) {
    const fs::path logFile = dir / "glimmerfold.log";
    ConsoleCapture console(dir / "console.txt");
    Log::Line("before the file: set patch 0with num 7.0");
    std::string error;
    ASSERT_TRUE(Log::OpenFile(logFile.string(), 1 << 20, 3, error)) << error;
    Log::Line("DBLOCAL::::InitGeneralDB");
    Log::Warn("storage: skipped an unreadable document in chars");
    Log::Error("routine failed: out of range");
    const std::string shown = console.Stop();
    const std::string kept = ReadAll(logFile);

    // An exact match: the info lines are absent, and the console text carries no level word.
    EXPECT_EQ(shown, "storage: skipped an unreadable document in chars\nroutine failed: out of range\n");
    // The line from before the file opened is kept, in order, with its level.
    const auto early = kept.find(" info before the file: set patch 0with num 7.0\n");
    const auto info = kept.find(" info DBLOCAL::::InitGeneralDB\n");
    const auto warn = kept.find(" warning storage: skipped an unreadable document in chars\n");
    const auto err = kept.find(" error routine failed: out of range\n");
    // find returns npos, the largest value, for a missing line, which would make the order checks
    // below misleading.
    ASSERT_NE(early, std::string::npos) << kept;
    ASSERT_NE(info, std::string::npos) << kept;
    ASSERT_NE(warn, std::string::npos) << kept;
    ASSERT_NE(err, std::string::npos) << kept;
    EXPECT_LT(early, info);
    EXPECT_LT(info, warn);
    EXPECT_LT(warn, err);
    // Owner-only: the log tells about the player's saves.
    struct stat st {};
    ASSERT_EQ(stat(logFile.c_str(), &st), 0);
    // The mask drops the file type bits and keeps the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(LogTest, VerboseShowsEveryLineOnTheConsole) {
    Log::SetConsoleVerbose(true);
    ConsoleCapture console(dir / "console.txt");
    // The arguments are joined without a space, hence "called3" below.
    Log::Line("hello setpatch called", 3);
    Log::Warn("audio off");
    EXPECT_EQ(console.Stop(), "hello setpatch called3\naudio off\n");
}

TEST_F(LogTest, AFullFileMovesUpAndOnlyTheNewestOldOnesAreKept) {
    const fs::path logFile = dir / "glimmerfold.log";
    std::string error;
    // 55 bytes a line: two lines a file, six files for twelve lines.
    ASSERT_TRUE(Log::OpenFile(logFile.string(), 160, 2, error)) << error;
    // The padding with "0" keeps the lines equally long. Two take 110 bytes, and a third would
    // make 165, over the limit of 160.
    for (int i = 0; i < 12; ++i) Log::Line("line ", i < 10 ? "0" : "", i, " of the rotation test");
    Log::CloseFile();

    // The current file and two old ones remain, with two lines each: 3 * 2 = 6 lines, numbers 06
    // to 11.
    EXPECT_TRUE(fs::exists(dir / "glimmerfold.log.1"));
    EXPECT_TRUE(fs::exists(dir / "glimmerfold.log.2"));
    EXPECT_FALSE(fs::exists(dir / "glimmerfold.log.3"));
    for (const char* f : {"glimmerfold.log", "glimmerfold.log.1", "glimmerfold.log.2"})
        EXPECT_LE(fs::file_size(dir / f), 160u) << f;
    const std::string newest = ReadAll(logFile);
    EXPECT_NE(newest.find("line 11 "), std::string::npos) << newest;
    std::string all;
    for (const char* f : {"glimmerfold.log.2", "glimmerfold.log.1", "glimmerfold.log"}) all += ReadAll(dir / f);
    for (int i = 0; i < 12; ++i) {
        const std::string line = std::string("line ") + (i < 10 ? "0" : "") + std::to_string(i) + " ";
        EXPECT_EQ(all.find(line) != std::string::npos, i >= 6) << line << "in\n" << all;
    }
    EXPECT_LT(all.find("line 06 "), all.find("line 11 ")) << "oldest first, newest last";

    // A restart appends to the file it finds, rotating when that is full.
    ASSERT_TRUE(Log::OpenFile(logFile.string(), 160, 2, error)) << error;
    // The file found holds 110 bytes and this line is longer than the 55 of the others, so it
    // passes 160 and goes into a fresh file.
    Log::Line("after the restart, line 12 of it");
    EXPECT_NE(ReadAll(logFile).find("after the restart"), std::string::npos);
}

TEST_F(LogTest, ACapturingSinkSeesEveryLevelAndRestoringItBringsTheRoutingBack) {
    std::vector<std::string> lines;
    const Log::Sink previous = Log::SetSink([&](std::string_view l) { lines.emplace_back(l); });
    Log::Line("a");
    Log::Warn("b");
    Log::Error("c");
    // The sink writes to a local vector, so it has to be replaced before that vector goes out of
    // scope.
    Log::SetSink(previous);
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c"}));

    ConsoleCapture console(dir / "console.txt");
    Log::Line("quiet again");
    Log::Warn("loud again");
    // The info line is missing again, so the restored sink follows the same rule as before.
    EXPECT_EQ(console.Stop(), "loud again\n");
}

TEST_F(LogTest, AFileThatCannotBeOpenedSaysWhy) {
    std::string error;
    // The folder does not exist, and opening the log does not create it.
    EXPECT_FALSE(Log::OpenFile((dir / "no such folder" / "glimmerfold.log").string(), 1 << 20, 3, error));
    EXPECT_NE(error.find("cannot open the log file"), std::string::npos) << error;
}

}  // namespace
