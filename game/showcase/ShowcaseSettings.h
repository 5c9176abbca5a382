#pragma once
// Where the showcase lookup goes and how it behaves: filled by the app from
// the command line, the environment and the data folder's settings file.

#include <cstddef>
#include <string>

namespace game {

struct ShowcaseSettings {
    // Checked already (https, or http for this computer), no trailing '/'.
    // Empty when none is set or the one set cannot be used (see `problem`).
    std::string baseUrl;
    // Why `baseUrl` is empty: none set, or what is wrong with the one set.
    std::string problem;
    // The service's name on the showcase mode button.
    std::string displayName = "Showcase";
    // Looked up when an id below 100 reaches the request; empty: none.
    std::string defaultUid;
    double timeoutSeconds = 15.0;
    std::size_t maxReplyBytes = 4u * 1024u * 1024u;
    std::string userAgent = "Glimmerfold";
    // A PEM file trusted instead of the system's authorities (a private
    // service with its own certificate); empty: the system's.
    std::string trustedCertificatesFile;
};

// The plain sentence showcase mode shows when no usable address is set.
std::string ShowcaseNotSetMessage(const ShowcaseSettings& settings, const std::string& settingsFile);

}  // namespace game
