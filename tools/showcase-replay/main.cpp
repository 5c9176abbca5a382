// glimmerfold-showcase-replay: answers the game's showcase lookups from a
// folder of recorded replies, on this computer only.
//
//   glimmerfold-showcase-replay --folder DIR [--port N]
//
// then start the game with --showcase-url http://127.0.0.1:N. Runs until
// Ctrl-C. Each request is printed as it arrives.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "tools/showcase-replay/ReplayServer.h"

int main(int argc, char** argv) {
    std::filesystem::path folder;
    int port = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--folder" && i + 1 < argc) {
            folder = argv[++i];
        } else if (arg == "--port" && i + 1 < argc) {
            port = std::atoi(argv[++i]);
            if (port < 0 || port > 65535) {
                std::cerr << "--port needs a number from 0 to 65535\n";
                return 2;
            }
        } else {
            std::cerr << "usage: glimmerfold-showcase-replay --folder DIR [--port N]\n";
            return arg == "--help" ? 0 : 2;
        }
    }
    if (folder.empty() || !std::filesystem::is_directory(folder)) {
        std::cerr << "--folder needs a folder of recorded replies (<id>.json, optional <id>.status)\n";
        return 2;
    }
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);  // the serving thread inherits the mask

    showcase_replay::LoopbackServer server([folder](const showcase_replay::Received& r) {
        auto reply = showcase_replay::ReplayFolder(folder, r);
        std::cout << r.method << ' ' << r.path << " -> " << reply.status << std::endl;
        return reply;
    });
    std::string error;
    if (!server.Start(port, error)) {
        std::cerr << error << '\n';
        return 1;
    }
    std::cout << "serving " << folder.string() << " on " << server.BaseUrl() << "\n"
              << "start the game with: --showcase-url " << server.BaseUrl() << std::endl;
    int sig = 0;
    sigwait(&stopSignals, &sig);
    server.Stop();
    return 0;
}
