/*
 * Validates a service address in one pass from left to right: characters, scheme, forbidden parts,
 * port, host, then the rule for plain http. The first failed check sets the error and returns,
 * leaving the normalized output untouched. The helpers classify the host by its text alone, so no
 * name lookup takes place.
 */
#include "platform/http/BaseUrl.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace platform::http {

namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Splits at the dots and needs four numeric pieces, so "127.1" fails. The first number may be
// written even when the result is false, so callers must test the result first.
bool DottedQuad(const std::string& host, int& first) {
    int parts = 0;
    std::size_t i = 0;
    // The bound includes size() so that a trailing dot yields one more, empty piece, which is
    // refused: "127.0.0." fails.
    while (i <= host.size()) {
        const std::size_t dot = std::min(host.find('.', i), host.size());
        const std::string piece = host.substr(i, dot - i);
        int v = -1;
        const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), v);
        if (piece.empty() || piece.size() > 3 || ec != std::errc() || end != piece.data() + piece.size() || v > 255)
            return false;
        if (parts == 0) first = v;
        ++parts;
        i = dot + 1;
        if (dot == host.size()) break;
    }
    return parts == 4;
}

bool HostCharsOk(const std::string& host) {
    if (host.empty()) return false;
    if (host.front() == '[') {
        if (host.back() != ']' || host.size() < 3) return false;
        return std::all_of(host.begin() + 1, host.end() - 1,
                           [](unsigned char c) { return std::isxdigit(c) || c == ':' || c == '.'; });
    }
    return std::all_of(host.begin(), host.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '.'; });
}

}  // namespace

bool IsLoopbackHost(const std::string& hostIn) {
    const std::string host = Lower(hostIn);
    if (host == "localhost" || host == "[::1]") return true;
    int first = -1;
    return DottedQuad(host, first) && first == 127;
}

bool CheckServiceBaseUrl(const std::string& url, std::string& normalized, std::string& error) {
    // Running this first means the error texts below quote printable ASCII only. Bytes are read as
    // unsigned so that UTF-8 bytes land above 0x7f.
    for (unsigned char c : url) {
        if (c <= 0x20 || c >= 0x7f) {
            error = "the address may not hold spaces or other special characters";
            return false;
        }
    }
    const std::size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos) {
        error = "the address must start with https://";
        return false;
    }
    const std::string scheme = Lower(url.substr(0, schemeEnd));
    if (scheme != "https" && scheme != "http") {
        error = "the address must start with https://, not " + url.substr(0, schemeEnd) + "://";
        return false;
    }
    std::string rest = url.substr(schemeEnd + 3);
    if (rest.find_first_of("?#") != std::string::npos) {
        error = "the address may not carry a query or a fragment (? or #)";
        return false;
    }
    const std::size_t slash = rest.find('/');
    const std::string authority = rest.substr(0, slash);
    std::string path = slash == std::string::npos ? std::string() : rest.substr(slash);
    if (authority.find('@') != std::string::npos) {
        error = "the address may not carry a user name or password";
        return false;
    }
    std::string host = authority;
    const std::size_t close = authority.rfind(']');
    const std::size_t colon = authority.rfind(':');
    // A colon counts as the port separator only after a closing bracket, if there is one. In
    // "[::1]:8080" the bracket is at 4 and the last colon at 5, giving port 8080; in "[::1]" the
    // last colon is at 2, so there is no port.
    if (colon != std::string::npos && (close == std::string::npos || colon > close)) {
        host = authority.substr(0, colon);
        const std::string port = authority.substr(colon + 1);
        int p = 0;
        const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), p);
        // The end check refuses trailing text: "80a" parses as 80 but stops before the "a".
        if (port.empty() || ec != std::errc() || end != port.data() + port.size() || p < 1 || p > 65535) {
            error = "the address has a bad port \"" + port + "\"";
            return false;
        }
    }
    if (!HostCharsOk(host)) {
        error = "the address has no usable host name";
        return false;
    }
    if (scheme == "http" && !IsLoopbackHost(host)) {
        error = "plain http:// is only allowed for this computer (127.0.0.1, localhost); use https://";
        return false;
    }
    while (!path.empty() && path.back() == '/') path.pop_back();
    normalized = scheme + "://" + authority + path;
    return true;
}

}  // namespace platform::http
