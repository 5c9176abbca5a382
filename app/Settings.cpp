/*
 * Turns the GLIMMER_* environment variables into a Settings object that starts from the built-in
 * values. FromEnvironment reads through Env, checks the seed with ParseSeed and the other
 * restricted values itself, and stops at the first bad one with a message naming the variable.
 */
#include "app/Settings.h"

#include <charconv>
#include <cstdlib>

namespace app {

namespace {

const char* Env(const char* name) {
    const char* v = std::getenv(name);
    // Set but empty counts as not set, so an empty GLIMMER_SEED keeps the built-in value.
    return v != nullptr && *v != '\0' ? v : nullptr;
}

}  // namespace

bool ParseSeed(const std::string& text, std::uint64_t& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text must be the number: "12x" stops early and is refused, though out already
    // holds 12, so use out just on success.
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

bool Settings::FromEnvironment(Settings& out, std::string& error) {
    out = Settings{};
    if (const char* dir = Env("GLIMMER_DATA_DIR")) out.dataDir = dir;
    if (const char* seed = Env("GLIMMER_SEED")) {
        std::uint64_t s = 0;
        if (!ParseSeed(seed, s)) {
            error = std::string("GLIMMER_SEED must be a whole number from 0 to 18446744073709551615, not \"") + seed + "\"";
            return false;
        }
        out.seed = s;
    }
    if (const char* ads = Env("GLIMMER_ADS_AVAILABLE")) {
        const std::string v = ads;
        if (v != "0" && v != "1") {
            error = "GLIMMER_ADS_AVAILABLE must be 0 or 1, not \"" + v + "\"";
            return false;
        }
        out.adsAvailable = v == "1";
    }
    if (const char* key = Env("GLIMMER_AD_APP_KEY")) out.adAppKey = key;
    if (const char* url = Env("GLIMMER_SHOWCASE_URL")) out.showcaseUrlEnv = url;
    if (const char* name = Env("GLIMMER_SHOWCASE_NAME")) out.showcaseName = name;
    if (const char* uid = Env("GLIMMER_SHOWCASE_DEFAULT_UID")) out.showcaseDefaultUid = uid;
    if (const char* t = Env("GLIMMER_SHOWCASE_TIMEOUT")) {
        double seconds = 0;
        const std::string v = t;
        const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seconds);
        // Written as a negated range so that "nan", which from_chars accepts, is refused too.
        if (ec != std::errc() || end != v.data() + v.size() || !(seconds >= 1.0 && seconds <= 120.0)) {
            error = "GLIMMER_SHOWCASE_TIMEOUT must be a number of seconds from 1 to 120, not \"" + v + "\"";
            return false;
        }
        out.showcaseTimeoutSeconds = seconds;
    }
    return true;
}

}  // namespace app
