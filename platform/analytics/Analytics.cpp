/*
 * Writes design events to a file as JSON lines and holds the service the game uses. NewDesignEvent
 * queues until Initialize has run, then hands each event to Append, which opens the file, adds one
 * line and closes it again.
 */
#include "platform/analytics/Analytics.h"

#include <chrono>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "platform/clock/Clock.h"

namespace platform::analytics {

namespace {
std::shared_ptr<AnalyticsService>& Slot() {
    static std::shared_ptr<AnalyticsService> service = std::make_shared<RecordingAnalytics>();
    return service;
}
}  // namespace

AnalyticsService& Service() { return *Slot(); }

std::shared_ptr<AnalyticsService> SetService(std::shared_ptr<AnalyticsService> service) {
    // A null goes back to an in-memory RecordingAnalytics, so Service() can still be dereferenced.
    if (!service) service = std::make_shared<RecordingAnalytics>();
    auto previous = Slot();
    Slot() = std::move(service);
    return previous;
}

std::string DefaultEventFile(const std::string& dataDir) {
    return (std::filesystem::path(dataDir) / "analytics.jsonl").string();
}

void JsonLinesAnalytics::RequestTrackingAuthorization(TrackingAuthorizationListener& listener) {
    // The desktop has no authorisation prompt: the answer is always yes.
    listener.GameAnalyticsATTListenerAuthorized();
}

void JsonLinesAnalytics::Initialize() {
    // A second call must not write the queue again.
    if (initialized_) return;
    initialized_ = true;
    for (const auto& e : queued_) Append(e);
    queued_.clear();
}

void JsonLinesAnalytics::NewDesignEvent(const std::string& name, float value) {
    if (!initialized_) {
        queued_.push_back({name, value});
        return;
    }
    Append({name, value});
}

void JsonLinesAnalytics::Append(const DesignEvent& event) {
    if (failed_) return;
    std::error_code ec;
    const auto folder = std::filesystem::path(path_).parent_path();
    // A bare file name has no parent folder to create. An error here is ignored because the open
    // below fails too if the folder is missing.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    std::ofstream out(path_, std::ios::app | std::ios::binary);
    if (!out) {
        // Stays set, so one failed open ends writing for this object.
        failed_ = true;
        engine::Log::Warn("analytics: cannot write ", path_, ", events are dropped");
        return;
    }
    // Read at writing time, so queued events carry the time of Initialize.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(clock::Now().time_since_epoch()).count();
    nlohmann::json line{{"type", "design"}, {"name", event.name}, {"value", event.value}, {"time", ms}};
    out << line.dump() << '\n';
}

}  // namespace platform::analytics
