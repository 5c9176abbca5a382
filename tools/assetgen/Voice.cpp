// Voice lines through espeak-ng. The program runs from an argument vector
// (never a shell), so names with quotes or spaces cannot change the command.
#include "tools/assetgen/Generator.h"
#include "tools/assetgen/Paint.h"
#include "tools/assetgen/Sound.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

// Builds a short greeting with a motto as plain text, then has a child process speak it into an
// audio file. The text builders only join strings, while the availability probe and the synthesis
// step share one blocking launcher. Whoever calls the synthesis step must pass the pinyin flag
// that matches the builder used, since the text itself is not checked.
extern char** environ;

namespace assetgen {

namespace {

// Blocks until the child ends. A failed spawn, a failed wait and death by signal all give -1, so 0
// alone means success. Child output is discarded, which leaves this code as the only diagnosis.
int Run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    // The pointers borrow from args, which outlives the spawn call.
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Lines per element: a greeting and a motto, in English and in toned pinyin.
struct Line {
    const char* en;
    const char* pinyin;
};
// Row order matters: element is the index, and row 0 also serves values outside 0 to 8.
const std::array<Line, 9> kMottos = {{
    {"Follow the stars!", "gen1 zhe xing1 xing1 zou3!"},
    {"Keep the fire burning!", "rang4 huo3 ran2 shao1!"},
    {"Go with the flow!", "shun4 liu2 er2 xing2!"},
    {"Ride the wind!", "cheng2 feng1 er2 qu4!"},
    {"One spark is enough!", "yi4 dian3 huo3 hua1 jiu4 gou4!"},
    {"Let it bloom!", "rang4 ta1 kai1 hua1!"},
    {"Stay cool!", "bao3 chi2 leng3 jing4!"},
    {"Stand firm!", "zhan4 wen3!"},
    {"Stay strong!", "jian1 qiang2 dian3!"},
}};

}  // namespace

bool HaveEspeak() {
    // Probed once per process; later calls reuse the answer.
    static const bool have = Run({"espeak-ng", "--version"}) == 0;
    return have;
}

std::string VoiceLineEnglish(const std::string& name, int element, int id) {
    const Line& l = kMottos[static_cast<std::size_t>(element >= 0 && element < 9 ? element : 0)];
    const char* greet = (id % 2 == 0) ? "Hi! I'm " : "Hello, I'm ";
    return greet + name + ". " + l.en;
}

std::string VoiceLinePinyin(const std::string& name, int element, int id) {
    const Line& l = kMottos[static_cast<std::size_t>(element >= 0 && element < 9 ? element : 0)];
    const char* greet = (id % 2 == 0) ? "ni3 hao3! wo3 shi4 " : "wo3 jiao4 ";
    return greet + name + ". " + l.pinyin;
}

void MakeVoice(const std::string& text, bool pinyin, const std::string& path) {
    const std::string voice = pinyin ? "cmn-latn-pinyin" : "en-us";
    // The "--" ends option parsing, so text starting with a dash is still spoken.
    int rc = Run({"espeak-ng", "-v", voice, "-s", pinyin ? "165" : "170", "-p", "55", "-w", path, "--", text});
    if (rc != 0) throw std::runtime_error("espeak-ng failed (exit " + std::to_string(rc) + ")");
}

}  // namespace assetgen
