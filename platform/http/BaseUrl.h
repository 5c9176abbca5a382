#pragma once
// Checking the address of a web service the player or a build points the
// game at, before any request goes there: http or https, a host, an optional
// port and path, nothing else (no user name, query or fragment). Plain http
// is accepted only for a loopback host (this computer: a local replay
// server), since anything on it can be read and changed on the way.

#include <string>

namespace platform::http {

// True when `url` is usable; `normalized` gets it with the scheme in lower
// case and without a trailing '/'. False with a one-line English reason.
bool CheckServiceBaseUrl(const std::string& url, std::string& normalized, std::string& error);

// "localhost", 127.0.0.0/8 or [::1].
bool IsLoopbackHost(const std::string& host);

}  // namespace platform::http
