/*
 * Merges the command line and environment values held in Settings with showcase.json into the
 * settings of the showcase lookup. The file is read first and becomes an empty object when
 * unusable, so the later steps can query it without checks. The values are then settled one by
 * one, so the name may come from the file while the address comes from the flag.
 */
#include "app/ShowcaseConfig.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/Settings.h"
#include "engine/core/Log.h"
#include "platform/http/BaseUrl.h"

namespace app {

namespace {

std::string Text(const nlohmann::json& file, const char* key) {
    auto it = file.find(key);
    // A missing key and a value of another type both give an empty string, which the caller treats
    // as not set.
    return it != file.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

game::ShowcaseSettings ResolveShowcaseSettings(const Settings& settings, const std::string& dataDir) {
    game::ShowcaseSettings out;
#ifdef GLIMMER_VERSION
    out.userAgent = std::string("Glimmerfold/") + GLIMMER_VERSION + " (wish simulator; showcase lookup)";
#endif

    nlohmann::json file = nlohmann::json::object();
    std::string fileProblem;
    const std::filesystem::path path = std::filesystem::path(dataDir) / kShowcaseSettingsFileName;
    if (!dataDir.empty() && std::filesystem::exists(path)) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        // With exceptions off, broken text yields a discarded value instead of a throw.
        file = nlohmann::json::parse(text.str(), nullptr, false);
        if (file.is_discarded() || !file.is_object()) {
            fileProblem = path.string() + " is not a JSON object";
            engine::Log::Warn("showcase settings: ", fileProblem);
            file = nlohmann::json::object();
        }
    }

    std::string url, source;
    // The first non-empty source is final: if its address fails the check below, no other is
    // tried.
    if (!settings.showcaseUrlFlag.empty()) {
        url = settings.showcaseUrlFlag;
        source = "--showcase-url";
    } else if (!settings.showcaseUrlEnv.empty()) {
        url = settings.showcaseUrlEnv;
        source = "GLIMMER_SHOWCASE_URL";
    } else if (const std::string f = Text(file, "baseUrl"); !f.empty()) {
        url = f;
        source = "\"baseUrl\" in " + path.string();
    }
    if (url.empty()) {
        // A broken file becomes the reported problem just when no address was given elsewhere.
        out.problem = fileProblem;
    } else {
        std::string normalized, why;
        if (platform::http::CheckServiceBaseUrl(url, normalized, why)) out.baseUrl = normalized;
        else out.problem = source + ": " + why;
    }

    if (!settings.showcaseName.empty()) out.displayName = settings.showcaseName;
    else if (const std::string f = Text(file, "displayName"); !f.empty()) out.displayName = f;
    if (!settings.showcaseDefaultUid.empty()) out.defaultUid = settings.showcaseDefaultUid;
    else out.defaultUid = Text(file, "defaultUid");
    if (settings.showcaseTimeoutSeconds) {
        out.timeoutSeconds = *settings.showcaseTimeoutSeconds;
    } else if (auto it = file.find("timeoutSeconds"); it != file.end() && it->is_number()) {
        const double t = it->get<double>();
        // An out-of-range 300 is logged and the default stays.
        if (t >= 1.0 && t <= 120.0) out.timeoutSeconds = t;
        else engine::Log::Warn("showcase settings: timeoutSeconds must be from 1 to 120; keeping ", out.timeoutSeconds);
    }
    return out;
}

}  // namespace app
