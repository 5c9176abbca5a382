// Child process of the import crash test. Opens the save files in the given
// folder and imports the given save files one after the other, round and
// round, until it is killed; each import writes the current save to the
// backups first, as the game does. The parent checks after each kill that
// the save is one of the files' saves, whole.
//
// Usage: glimmer_import_crash_child <data dir> <kdf rounds> <save file>...
// Writes one byte to stdout once the files are open, and one after each
// import has returned.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/persistence/SaveFile.h"
#include "platform/storage/Storage.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <data dir> <kdf rounds> <save file>...\n", argv[0]);
        return 2;
    }
    engine::Log::SetSink([](std::string_view) {});
    std::vector<game::savefile::Archive> archives;
    for (int i = 3; i < argc; ++i) {
        auto read = game::savefile::ReadArchiveFile(argv[i]);
        if (!read.archive) {
            std::fprintf(stderr, "%s: %s\n", argv[i], read.detail.c_str());
            return 3;
        }
        archives.push_back(std::move(*read.archive));
    }
    platform::storage::StorageSettings settings;
    settings.dataDir = argv[1];
    settings.password = "Crash1Test2Password3Value45";
    settings.kdfIterations = std::atoi(argv[2]);
    auto opened = platform::storage::Storage::Open(settings);
    if (!opened.storage) {
        std::fprintf(stderr, "%s\n", opened.error.c_str());
        return 3;
    }
    const char ack = 1;
    if (write(STDOUT_FILENO, &ack, 1) != 1) return 4;
    for (std::size_t n = 0;; ++n) {
        std::string error;
        if (!game::savefile::ImportSave(*opened.storage, archives[n % archives.size()], "crash", error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 5;
        }
        if (write(STDOUT_FILENO, &ack, 1) != 1) return 4;
    }
}
