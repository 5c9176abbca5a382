#pragma once
// The game's shared save files in a test folder, with a fresh DBLocal over
// them: what a process start opens and what quitting closes.

#include <memory>
#include <string>

#include "game/persistence/DBLocal.h"
#include "platform/storage/Storage.h"

namespace glimmer_test {

// Few key rounds: the fixtures reopen the files often.
inline platform::storage::StorageSettings FixtureStorageSettings(const std::string& dir) {
    platform::storage::StorageSettings s;
    s.dataDir = dir;
    s.password = "Fixture1Password2For3Tests4";
    s.kdfIterations = 1000;
    return s;
}

// Installs the files in `dir` as the shared storage and a DBLocal that has
// not run Init; returns the open error, empty when they opened.
inline std::string OpenSharedSaves(const std::string& dir) {
    std::string error = platform::storage::OpenShared(FixtureStorageSettings(dir));
    if (error.empty()) game::DBLocal::Replace(std::make_unique<game::DBLocal>());
    return error;
}

// The DBLocal goes first: it holds on to the storage.
inline void CloseSharedSaves() {
    game::DBLocal::Replace(nullptr);
    platform::storage::SetShared(nullptr);
}

}  // namespace glimmer_test
