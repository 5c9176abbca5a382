// The built glimmerfold executable, run as a player's automation would run
// it: argument vectors, script files, exit codes and what it prints.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/CommandLine.h"
#include "engine/host/ScriptRunner.h"
#include "engine/render/ImageDecode.h"
#include "platform/storage/PrefStore.h"
#include "platform/storage/Storage.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct GameRun {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

// fork/exec with an argument vector: no shell ever sees the arguments. The
// per-user data folder is moved into `home`, so a run without --data-dir
// never touches the saves of whoever runs the tests, nor those of another
// test run on the same machine.
struct Started {
    pid_t pid = -1;
    int outputFd = -1;  // the child's stdout and stderr
};

Started StartGame(const fs::path& home, const std::vector<std::string>& args, bool withDisplay = false) {
    const std::string exe = std::string(GLIMMER_BINARY_DIR) + "/app/glimmerfold";
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string kv = *e;
        if (!withDisplay && (kv.rfind("DISPLAY=", 0) == 0 || kv.rfind("WAYLAND_DISPLAY=", 0) == 0 ||
                             kv.rfind("SDL_VIDEODRIVER=", 0) == 0))
            continue;
        if (kv.rfind("XDG_DATA_HOME=", 0) == 0) continue;
        env.push_back(kv);
    }
    env.push_back("XDG_DATA_HOME=" + home.string());
    std::vector<char*> argv{const_cast<char*>(exe.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& kv : env) envp.push_back(kv.data());
    envp.push_back(nullptr);

    int pipeFd[2];
    if (pipe(pipeFd) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFd[1], 1);
        dup2(pipeFd[1], 2);
        close(pipeFd[0]);
        close(pipeFd[1]);
        execve(exe.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    close(pipeFd[1]);
    return {pid, pipeFd[0]};
}

// Reads the child's output to its end and reaps it.
GameRun Finish(const Started& started) {
    GameRun result;
    if (started.pid < 0) return result;
    char buf[4096];
    for (ssize_t n; (n = read(started.outputFd, buf, sizeof buf)) > 0;) result.output.append(buf, static_cast<std::size_t>(n));
    close(started.outputFd);
    int status = 0;
    waitpid(started.pid, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

GameRun RunGame(const fs::path& home, const std::vector<std::string>& args, bool withDisplay = false) {
    const std::string exe = std::string(GLIMMER_BINARY_DIR) + "/app/glimmerfold";
    if (!fs::exists(exe)) {
        GameRun missing;
        missing.output = "missing " + exe + " (build the glimmerfold target)";
        return missing;
    }
    return Finish(StartGame(home, args, withDisplay));
}

class ScriptedRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("glimmer_scripted_" + std::to_string(getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Script(const std::string& body) {
        const fs::path p = dir / "script.txt";
        std::ofstream(p) << body;
        return p.string();
    }

    fs::path dir;
};

// Whatever scene the game opens: the script steps it, captures it and ends
// by itself; `quit` ends it early and successfully.
TEST_F(ScriptedRunTest, AScriptRunsFramesCapturesAndQuits) {
    const std::string shot = (dir / "after frames.png").string();
    const GameRun r = RunGame(dir / "home", {"--headless", "--data-dir", (dir / "data").string(), "--seed", "7", "--script",
                           Script("# comments and blank lines are skipped\n"
                                  "\n"
                                  "frames 3\n"
                                  "seconds 0.25\n"
                                  "expect-hidden NoSuchPanelAnywhere\n"
                                  "screenshot " + shot + "\n"
                                  "quit\n"
                                  "click NeverReached\n")});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    engine::DecodedImage png;
    std::string error;
    ASSERT_TRUE(engine::DecodeImageFile(shot, png, error)) << error;
    EXPECT_EQ(png.width, 1920);
    EXPECT_EQ(png.height, 1080);
}

TEST_F(ScriptedRunTest, FailuresSayWhatWasFoundAndExitNonZero) {
    struct Case {
        const char* script;
        const char* says;
    };
    const Case cases[] = {
        {"click NoSuchButton\n", "no object matches 'NoSuchButton'"},
        {"expect-text NoSuchLabel Hello\n", "no object matches 'NoSuchLabel'"},
        {"expect-visible NoSuchPanel\n", "expected visible, but no object matches 'NoSuchPanel'"},
        {"frames lots\n", "needs a frame count"},
        {"dance WishButton\n", "unknown command 'dance'"},
    };
    for (const Case& c : cases) {
        const GameRun r = RunGame(dir / "home", {"--headless", "--script", Script(c.script)});
        EXPECT_EQ(r.exitCode, 1) << c.script;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("script.txt:1:"), std::string::npos) << "names the line: " << r.output;
    }
}

TEST_F(ScriptedRunTest, HeadlessFramesWriteAScreenshotWithoutAnyDisplay) {
    const std::string shot = (dir / "out.png").string();
    const GameRun r = RunGame(dir / "home", {"--headless", "--frames", "3", "--screenshot", shot});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // Without --data-dir the saves go to the per-user data folder.
    EXPECT_TRUE(fs::exists(dir / "home" / "Glimmerfold" / "Glimmerfold" / "314"));
    engine::DecodedImage png;
    std::string error;
    ASSERT_TRUE(engine::DecodeImageFile(shot, png, error)) << error;
    // A drawn scene, not a blank canvas, and with its pictures: three frames
    // are too few for them to arrive from the decoder, so the capture waits
    // for them. The flat panels and texts alone give a few hundred colours
    // in this sample, the painted portraits and banners thousands.
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i + 3 < png.rgba.size(); i += 4 * 97) {
        colours.insert(static_cast<std::uint32_t>(png.rgba[i]) << 16 | static_cast<std::uint32_t>(png.rgba[i + 1]) << 8 | png.rgba[i + 2]);
    }
    EXPECT_GE(colours.size(), 5u);
    EXPECT_GE(colours.size(), 1500u) << "the pictures on screen are missing from the capture";
}

// A second copy on a folder that a running copy holds: refused at start,
// in one line, with a failing status, and the folder left as it was.
TEST_F(ScriptedRunTest, ASecondCopyOnTheSameFolderIsRefused) {
    const fs::path data = dir / "data";
    platform::storage::StorageSettings settings;
    settings.dataDir = data.string();
    settings.password = platform::storage::StorageSettings::PasswordFromEnvironment();
    settings.kdfIterations = 1000;
    auto running = platform::storage::Storage::Open(settings);
    ASSERT_TRUE(running.storage) << running.error;
    std::set<std::string> before;
    for (const auto& e : fs::directory_iterator(data)) before.insert(e.path().filename().string());

    const GameRun r = RunGame(dir / "home", {"--headless", "--data-dir", data.string(), "--frames", "2"});
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("is in use by another running copy of the game"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << "exactly one line: " << r.output;
    std::set<std::string> after;
    for (const auto& e : fs::directory_iterator(data)) after.insert(e.path().filename().string());
    EXPECT_EQ(after, before);

    running.storage.reset();
    const GameRun again = RunGame(dir / "home", {"--headless", "--data-dir", data.string(), "--frames", "2"});
    EXPECT_EQ(again.exitCode, 0) << again.output;
}

// SIGTERM in the middle of a long script: the frame's saves commit, the
// files close and the run ends successfully, instead of running on.
TEST_F(ScriptedRunTest, SigtermMidScriptCommitsClosesAndExitsZero) {
    const fs::path data = dir / "data";
    const fs::path marker = dir / "started.png";
    const Started game = StartGame(dir / "home", {"--headless", "--data-dir", data.string(), "--script",
                                                  Script("click ChooseBoy\n"
                                                         "screenshot " + marker.string() + "\n"
                                                         "seconds 100000\n")});
    ASSERT_GT(game.pid, 0);
    // The capture is written once the click's frame has run; waiting for
    // it is waiting for the child itself, with a generous bound.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!fs::exists(marker) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(fs::exists(marker));
    kill(game.pid, SIGTERM);
    // A run that ignores the signal would go on for a day of game time.
    int status = 0;
    pid_t done = 0;
    const auto stopBy = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while ((done = waitpid(game.pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < stopBy)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (done == 0) {
        kill(game.pid, SIGKILL);
        waitpid(game.pid, &status, 0);
    }
    close(game.outputFd);
    ASSERT_NE(done, 0) << "still running a minute after SIGTERM";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    // Closed: the folder is free again, and the click is in the files.
    platform::storage::StorageSettings settings;
    settings.dataDir = data.string();
    settings.password = platform::storage::StorageSettings::PasswordFromEnvironment();
    auto opened = platform::storage::Storage::Open(settings);
    ASSERT_TRUE(opened.storage) << opened.error;
    EXPECT_TRUE(opened.storage->Recovered().empty());
    EXPECT_EQ(opened.storage->Prefs().GetInt("choseStarter", 0), 1);
}

// Command lines that cannot mean anything are refused in one line with
// status 2, before a window or a save is touched.
TEST_F(ScriptedRunTest, MeaninglessCommandLinesExitTwoInOneLine) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{"--headless", "--script", dir.string()}, "--script needs a script file"},
        {{"--headless", "--script="}, "--script needs a script file"},
        {{"--headless", "--screenshot="}, "--screenshot needs a file name"},
        {{"--headless=no"}, "--headless takes no value"},
        {{"--headless", "--help=yes"}, "--help takes no value"},
        {{"--headless", "--data-dir="}, "--data-dir needs a folder"},
    };
    for (const Case& c : cases) {
        const GameRun r = RunGame(dir / "home", c.args);
        EXPECT_EQ(r.exitCode, 2) << c.says << ": " << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("glimmerfold: "), 0u) << r.output;
        EXPECT_FALSE(fs::exists(dir / "home" / "Glimmerfold")) << "no save folder made for " << c.says;
    }
    // `seconds` is bounded like `frames`.
    const GameRun r = RunGame(dir / "home", {"--headless", "--data-dir", (dir / "data").string(), "--script",
                                             Script("seconds 1e12\n")});
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("needs a number of seconds from 0 to"), std::string::npos) << r.output;
}

TEST_F(ScriptedRunTest, WithoutDisplayOrHeadlessItSaysSoInOneLine) {
    const GameRun r = RunGame(dir / "home", {});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("no display"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << "exactly one line: " << r.output;
}

TEST_F(ScriptedRunTest, BadArgumentsAreRefusedPlainly) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{"--headless", "--frames", "-3"}, "--frames needs a whole number"},
        {{"--headless", "--seed", "soon"}, "--seed needs a whole number"},
        {{"--headless", "--script"}, "--script needs a script file"},
        {{"--headless", "--wat"}, "unknown argument \"--wat\""},
        {{"--headless", "--script", "/nonexistent/x.txt"}, "cannot read the script /nonexistent/x.txt"},
    };
    for (const Case& c : cases) {
        const GameRun r = RunGame(dir / "home", c.args);
        EXPECT_NE(r.exitCode, 0);
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
}

// The authored data is checked before the first frame: a bad banner
// schedule stops the game with one line naming the file, the row and the
// field, instead of a selector with missing banners.
// --- The console, the log file, --help and --version ----------------------------

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(ScriptedRunTest, TheConsoleStaysQuietAndTheLogFileKeepsEveryLine) {
    const fs::path data = dir / "data";
    const GameRun quiet = RunGame(dir / "home", {"--headless", "--data-dir", data.string(), "--frames", "3"});
    EXPECT_EQ(quiet.exitCode, 0) << quiet.output;
    // Nothing but the one line for a machine without sound, where there is none.
    for (const std::string& line : Lines(quiet.output))
        EXPECT_EQ(line, "No sound device: playing silently.") << "on the console:\n" << quiet.output;
    const std::string log = ReadFile(data / "glimmerfold.log");
    EXPECT_NE(log.find(" info DBLOCAL::::InitGeneralDB\n"), std::string::npos) << log;
    EXPECT_NE(log.find(" info --- glimmerfold " GLIMMER_VERSION " started\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("ALSA lib"), std::string::npos) << log;

    const GameRun verbose = RunGame(dir / "home", {"--headless", "--data-dir", data.string(), "--frames", "3", "--verbose"});
    EXPECT_EQ(verbose.exitCode, 0) << verbose.output;
    EXPECT_NE(verbose.output.find("DBLOCAL::::InitGeneralDB\n"), std::string::npos) << verbose.output;
    // The second run added to the file the first one left.
    const std::string both = ReadFile(data / "glimmerfold.log");
    const auto first = both.find(" started\n");
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(both.find(" started\n", first + 1), std::string::npos) << both;
}

TEST_F(ScriptedRunTest, HelpAndVersionSayWhatTheGameTakesAndWhereItsFilesAre) {
    const fs::path data = dir / "elsewhere";
    const GameRun help = RunGame(dir / "home", {"--help", "--data-dir", data.string()});
    EXPECT_EQ(help.exitCode, 0) << help.output;
    for (const app::FlagHelp& f : app::Flags()) {
        const std::string row = std::string("  ") + f.name + (*f.value ? std::string(" ") + f.value : std::string());
        EXPECT_NE(help.output.find("\n" + row + " "), std::string::npos) << row << " missing from\n" << help.output;
    }
    for (const engine::ScriptCommand& c : engine::ScriptRunner::Commands()) {
        const std::string row = std::string("  ") + c.name + (*c.arguments ? std::string(" ") + c.arguments : std::string());
        EXPECT_NE(help.output.find("\n" + row + " "), std::string::npos) << row << " missing from\n" << help.output;
    }
    EXPECT_NE(help.output.find("Data folder: " + data.string() + "\n"), std::string::npos) << help.output;
    EXPECT_NE(help.output.find("Log file:    " + (data / "glimmerfold.log").string() + "\n"), std::string::npos)
        << help.output;
    EXPECT_FALSE(fs::exists(data)) << "help creates no folder";

    // Without --data-dir it names the per-user folder, still without making it.
    const GameRun plain = RunGame(dir / "home", {"-h"});
    EXPECT_EQ(plain.exitCode, 0) << plain.output;
    EXPECT_NE(plain.output.find("Data folder: " + (dir / "home" / "Glimmerfold" / "Glimmerfold").string() + "/\n"),
              std::string::npos)
        << plain.output;
    EXPECT_FALSE(fs::exists(dir / "home" / "Glimmerfold"));

    const GameRun version = RunGame(dir / "home", {"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output, "glimmerfold " GLIMMER_VERSION "\n");
}

TEST_F(ScriptedRunTest, ABadBannerScheduleRowStopsTheGameNamingFileRowAndField) {
    const fs::path assets = dir / "assets";
    fs::create_directories(assets / "banners");
    fs::copy(fs::path(GLIMMER_SOURCE_DIR) / "assets" / "catalogue", assets / "catalogue", fs::copy_options::recursive);
    std::ofstream(assets / "banners" / "BannerSchedule.json")
        << R"({"data": [{"Banner": "711", "Period": "09/23/2026 - 10/14/2026"},)"
        << R"({"Banner": "702", "Perod": "09/02/2026 - 09/23/2026"}, {"Banner": "1", "Period": "Always"}]})";
    const char* before = std::getenv("GLIMMER_ASSET_DIR");
    const std::string previous = before ? before : "";
    setenv("GLIMMER_ASSET_DIR", assets.c_str(), 1);
    const GameRun r = RunGame(dir / "home", {"--headless", "--data-dir", (dir / "data").string(), "--frames", "1"});
    if (before) setenv("GLIMMER_ASSET_DIR", previous.c_str(), 1);
    else unsetenv("GLIMMER_ASSET_DIR");
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("glimmerfold: the banner schedule cannot be read: BannerSchedule.json: row 1 (Banner 702): "
                            "field \"Perod\" is not a schedule field (Banner, Period)"),
              std::string::npos)
        << r.output;
}

// The showcase service's name from the data folder's settings titles the
// hub's showcase mode.
TEST_F(ScriptedRunTest, TheShowcaseServicesNameFromTheSettingsTitlesTheHubsButton) {
    const fs::path data = dir / "data";
    fs::create_directories(data);
    std::ofstream(data / "showcase.json") << R"({"displayName": "Lantern Roll"})";
    const GameRun r = RunGame(dir / "home", {"--headless", "--data-dir", data.string(), "--seed", "7", "--script",
                                             Script("frames 5\n"
                                                    "click ChooseBoy\n"
                                                    "seconds 1\n"
                                                    "click DoOpenBattle\n"
                                                    "frames 2\n"
                                                    "expect-text SelectCardMakerButt/DomainTitle Lantern Roll\n"
                                                    "quit\n")});
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

}  // namespace
