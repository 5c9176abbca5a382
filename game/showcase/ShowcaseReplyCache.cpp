/*
 * Keeps one document per user id in a document collection and judges its age on reading. Keep
 * stores the arrival time and lifetime that Fresh later compares with the caller's clock. Fresh
 * leaves a stale document in place.
 */
#include "game/showcase/ShowcaseReplyCache.h"

#include <cmath>

#include "game/persistence/DBLocal.h"
#include "platform/storage/DocumentDb.h"

namespace game {

namespace {
// With no persistent database this is an invalid collection, which Fresh takes as a miss and the
// writers as nothing to do.
platform::storage::Collection Replies() {
    auto* db = DBLocal::Instance().PersistentDB;
    return db ? db->GetCollection(ShowcaseReplyCache::kCollection) : platform::storage::Collection{};
}
}  // namespace

std::optional<std::string> ShowcaseReplyCache::Fresh(const std::string& uid, std::int64_t nowMs) {
    auto replies = Replies();
    if (!replies.Valid()) return std::nullopt;
    const auto doc = replies.FindById(uid);
    if (!doc) return std::nullopt;
    auto body = doc->find("body");
    auto at = doc->find("receivedAt");
    auto ttl = doc->find("ttl");
    if (body == doc->end() || at == doc->end() || ttl == doc->end() || !body->is_string() ||
        !at->is_number_integer() || !ttl->is_number())
        return std::nullopt;
    const std::int64_t receivedAt = at->get<std::int64_t>();
    // Seconds to milliseconds: with a ttl of 60 the reply is fresh at 59,999 ms and stale at
    // 60,000.
    const double ttlMs = ttl->get<double>() * 1000.0;
    // A clock set back before the reply arrived makes it stale too.
    if (nowMs < receivedAt || !(static_cast<double>(nowMs - receivedAt) < ttlMs)) return std::nullopt;
    return body->get<std::string>();
}

void ShowcaseReplyCache::Keep(const std::string& uid, const std::string& body, std::int64_t nowMs,
                              std::optional<double> ttlSeconds) {
    auto replies = Replies();
    if (!replies.Valid()) return;
    // A ttl of zero or below is stored as it is and counts as stale at once.
    const double ttl = ttlSeconds && std::isfinite(*ttlSeconds) ? *ttlSeconds : kDefaultTtlSeconds;
    replies.Upsert(platform::storage::Json{{"_id", uid}, {"body", body}, {"receivedAt", nowMs}, {"ttl", ttl}});
}

void ShowcaseReplyCache::ClearAll() {
    auto replies = Replies();
    if (replies.Valid()) replies.DeleteAll();
}

}  // namespace game
