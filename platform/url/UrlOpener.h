#pragma once
// Opening an external address (store page, chat invite) in the system's
// browser or store. The real one hands the address to the system's opener
// program as one argument, never through a shell, and watches how that
// program ends: an address nothing could open is reported, not lost.

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform::url {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False when the address was refused or could not be handed over.
    virtual bool Open(const std::string& address) = 0;
    // Addresses handed over earlier that turned out not to open (the
    // system's opener found no browser). Each is reported once; called
    // every frame.
    virtual std::vector<std::string> TakeFailures() { return {}; }
};

class SystemUrlOpener final : public UrlOpener {
public:
    // `program`: the opener looked up on PATH (xdg-open on Linux).
    explicit SystemUrlOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
    ~SystemUrlOpener() override;
    bool Open(const std::string& address) override;
    std::vector<std::string> TakeFailures() override;
    // Openers started and not yet seen to end.
    std::size_t Watching() const { return pending_.size(); }

    // An opener that fails does so at once; one that ends with an error
    // later than this (a browser it ran in the foreground, closed by the
    // player) had opened the address.
    static constexpr std::chrono::seconds kAnswerTime{30};

private:
    struct Pending {
        int pid;
        std::string address;
        std::chrono::steady_clock::time_point started;
    };
    std::string program_;
    std::vector<Pending> pending_;
};

class RecordingUrlOpener final : public UrlOpener {
public:
    std::vector<std::string> opened;
    // What the next addresses do: opened, refused at once, or failing
    // after being handed over.
    enum class Outcome { Opens, Refused, FailsLater };
    Outcome outcome = Outcome::Opens;
    std::vector<std::string> failing;

    bool Open(const std::string& address) override {
        opened.push_back(address);
        if (outcome == Outcome::FailsLater) failing.push_back(address);
        return outcome != Outcome::Refused;
    }
    std::vector<std::string> TakeFailures() override { return std::exchange(failing, {}); }
};

// Only addresses a browser or store would take: https, http and market
// addresses without spaces or control characters.
bool Acceptable(const std::string& address);

// The game's opener (a RecordingUrlOpener until one is installed).
UrlOpener& Opener();
std::shared_ptr<UrlOpener> SetOpener(std::shared_ptr<UrlOpener> opener);
// Shorthand for Opener().Open(address).
bool OpenURL(const std::string& address);

}  // namespace platform::url
