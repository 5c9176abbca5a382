#pragma once
// Reads a player's pull counters for the odds tool without touching the
// save: the file holding the counters ("314", and an earlier build's
// preference file while it is still there) is copied to a private temp
// folder and opened there, so even a failed open (which sets an unreadable
// file aside) or an import can never move or change the player's own files.

#include <string>

#include "game/wish/PullCore.h"
#include "platform/storage/StorageSettings.h"

namespace game::odds {

// dataDir empty: the game's own data folder. False with `error` when there
// is no save there or it cannot be opened with the game's password.
// kdfIterations must be what the save was written with (tests write theirs
// with fewer rounds; the game always uses the default).
bool ReadPullStateFromSave(const std::string& dataDir, pulls::BannerKind kind, float latestBanner,
                           pulls::PullState& state, std::string& error,
                           int kdfIterations = platform::storage::kDefaultKdfIterations);

}  // namespace game::odds
