#pragma once
// Replies kept for a while after they arrive, so a second look at the same
// player within the reply's own "ttl" (a minute when it has none) asks the
// service nothing. Kept in the persistent database's "ShowcaseReplies":
// _id = the user id, "body" = the reply as received, "receivedAt" =
// milliseconds since 1970 (UTC), "ttl" = seconds.

#include <cstdint>
#include <optional>
#include <string>

namespace game {

class ShowcaseReplyCache {
public:
    static constexpr const char* kCollection = "ShowcaseReplies";
    static constexpr double kDefaultTtlSeconds = 60.0;

    // The kept body for `uid` when it is still fresh at `nowMs`.
    static std::optional<std::string> Fresh(const std::string& uid, std::int64_t nowMs);
    static void Keep(const std::string& uid, const std::string& body, std::int64_t nowMs, std::optional<double> ttlSeconds);
    static void ClearAll();
};

}  // namespace game
