#pragma once
// Every setting of the build in one place. Each has a built-in value that an
// environment variable may override (tests, a player moving their saves);
// the command line overrides both where it has a flag.
//
//   GLIMMER_DATA_DIR   per-user data folder (saves)        --data-dir DIR
//   GLIMMER_SEED       seed of every random draw           --seed S
//   GLIMMER_SHOWCASE_URL  the showcase service's address    --showcase-url URL
//   GLIMMER_SHOWCASE_NAME, GLIMMER_SHOWCASE_DEFAULT_UID, GLIMMER_SHOWCASE_TIMEOUT
//                      its display name, default id, time-out in seconds
//   (and after both, showcase.json in the data folder: ShowcaseConfig.h)
//
// Secrets added here must never be logged or shown.

#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Settings {
    std::string dataDir;                 // empty: the platform's per-user folder
    std::optional<std::uint64_t> seed;   // empty: seeded from the clock
    int windowWidth = 1280;
    int windowHeight = 720;

    // Main screen links and the ad network (GLIMMER_ADS_AVAILABLE=0 turns the
    // rewarded-video stand-in off, as a network without inventory would be).
    std::string chatInviteLink = "https://chat.glimmerfold.example/invite/wishers";
    std::string siblingAppPage = "https://store.glimmerfold.example/app/burrow-charm";
    std::string appIdentifier = "com.glimmerfold.wishsim";
    std::string adAppKey = "9f3c1a7e2";  // the network's 9-character application key
    bool adsAvailable = true;
    float adVideoSeconds = 5.0f;

    // The player showcase. No address is built in: the service is the
    // player's choice (or a local replay server's).
    std::string showcaseUrlFlag;
    std::string showcaseUrlEnv;
    std::string showcaseName;
    std::string showcaseDefaultUid;
    std::optional<double> showcaseTimeoutSeconds;

    // Built-in values, overridden by the environment variables above.
    // A malformed value is an error naming the variable, never ignored.
    static bool FromEnvironment(Settings& out, std::string& error);
};

}  // namespace app
