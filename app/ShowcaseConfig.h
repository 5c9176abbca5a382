#pragma once
// The showcase lookup's settings, from (first one set wins):
//   the --showcase-url flag, the GLIMMER_SHOWCASE_* environment variables,
//   and "showcase.json" in the data folder:
//     {"baseUrl": "https://...", "displayName": "...", "defaultUid": "512345678",
//      "timeoutSeconds": 15}
// An address that cannot be used (plain http to another machine, a typo)
// is not an error at start: showcase mode says what is wrong and how to fix
// it, and no request is sent.

#include <string>

#include "game/showcase/ShowcaseSettings.h"

namespace app {

struct Settings;

inline constexpr const char* kShowcaseSettingsFileName = "showcase.json";

game::ShowcaseSettings ResolveShowcaseSettings(const Settings& settings, const std::string& dataDir);

}  // namespace app
