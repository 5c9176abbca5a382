#pragma once
// The analytics service: initialise, ask for tracking authorisation where the
// platform wants it (with a listener that gets one of four answers), and
// design events with a name and a float value.
//
// The desktop implementation appends one JSON object per line to a file in
// the data folder; events sent before Initialize are queued and written when
// it runs. Tests install RecordingAnalytics.

#include <memory>
#include <string>
#include <vector>

namespace platform::analytics {

class TrackingAuthorizationListener {
public:
    virtual ~TrackingAuthorizationListener() = default;
    virtual void GameAnalyticsATTListenerNotDetermined() = 0;
    virtual void GameAnalyticsATTListenerRestricted() = 0;
    virtual void GameAnalyticsATTListenerDenied() = 0;
    virtual void GameAnalyticsATTListenerAuthorized() = 0;
};

struct DesignEvent {
    std::string name;
    float value = 0.0f;
    bool operator==(const DesignEvent&) const = default;
};

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    // Whether the platform asks the user before tracking (phones of one maker).
    virtual bool NeedsTrackingAuthorization() const = 0;
    virtual void RequestTrackingAuthorization(TrackingAuthorizationListener& listener) = 0;
    virtual void Initialize() = 0;
    virtual bool initialized() const = 0;
    virtual void NewDesignEvent(const std::string& name, float value) = 0;
};

// Appends {"type":"design","name":...,"value":...,"time":<ms since 1970>}
// lines to `path` (created with its folder when missing).
class JsonLinesAnalytics final : public AnalyticsService {
public:
    explicit JsonLinesAnalytics(std::string path) : path_(std::move(path)) {}

    bool NeedsTrackingAuthorization() const override { return false; }
    void RequestTrackingAuthorization(TrackingAuthorizationListener& listener) override;
    void Initialize() override;
    bool initialized() const override { return initialized_; }
    void NewDesignEvent(const std::string& name, float value) override;

    const std::string& path() const { return path_; }
    // The file could not be written (the reason is logged once).
    bool failed() const { return failed_; }

private:
    void Append(const DesignEvent& event);

    std::string path_;
    std::vector<DesignEvent> queued_;
    bool initialized_ = false;
    bool failed_ = false;
};

// Remembers everything, for tests.
class RecordingAnalytics final : public AnalyticsService {
public:
    bool needsAuthorization = false;
    int initializeCalls = 0;
    int authorizationRequests = 0;
    TrackingAuthorizationListener* lastListener = nullptr;
    std::vector<DesignEvent> events;

    bool NeedsTrackingAuthorization() const override { return needsAuthorization; }
    void RequestTrackingAuthorization(TrackingAuthorizationListener& listener) override {
        ++authorizationRequests;
        lastListener = &listener;
    }
    void Initialize() override { ++initializeCalls; }
    bool initialized() const override { return initializeCalls > 0; }
    void NewDesignEvent(const std::string& name, float value) override { events.push_back({name, value}); }
};

// The game's service (a RecordingAnalytics until one is installed).
AnalyticsService& Service();
std::shared_ptr<AnalyticsService> SetService(std::shared_ptr<AnalyticsService> service);

// "<data dir>/analytics.jsonl".
std::string DefaultEventFile(const std::string& dataDir);

}  // namespace platform::analytics
