#pragma once
// Moves the pull rules' counters between the preference store and the
// PullState the rules work on. The pull engine and the odds tool's
// --from-save read the same keys through here.

#include <string>
#include <string_view>

#include "game/wish/PullCore.h"

namespace platform::storage {
class PrefStore;
}

namespace game {

// "limited", "weapon", "standard"; empty for an unknown kind name.
std::string_view BannerTypeName(pulls::BannerKind kind);
// false for any other text.
bool BannerKindOf(std::string_view bannerType, pulls::BannerKind& kind);

// Every counter a pull on `kind` reads, including the stored pities.
pulls::PullState ReadPullState(const platform::storage::PrefStore& prefs, pulls::BannerKind kind, float latestBanner);

// Writes the keys whose value differs between `before` and `after`: a key
// nobody changed keeps its absent-or-stored state.
void WritePullState(platform::storage::PrefStore& prefs, pulls::BannerKind kind, float latestBanner,
                    const pulls::PullState& before, const pulls::PullState& after);

}  // namespace game
