#pragma once
// The showcase lookup: a typed user id becomes one GET of the service's
// "/api/uid/<id>", whose reply fills the player card. Successful lookups are
// remembered (id and latest nickname) and offered again in a drop-down.
//
// The party chooser's showcase mode drives it: its start button calls
// GetPlayerInfo() (or LookUp(text) with the typed id), and entering the mode
// calls BuildSavedUidDropdown(). The widgets below are the chooser's own
// input field, drop-down and error line, or this panel's when it stands
// alone.
//
// While a lookup runs the main screen's input blocker is up; every way out
// (answer, failure, time-out, the panel hidden) takes it down again.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/showcase/KestoPlayerObject.h"
#include "game/showcase/ShowcaseSettings.h"

namespace engine {
class Dropdown;
class InputField;
class Text;
class GameObject;
}  // namespace engine
namespace platform::http {
class PendingRequest;
}

namespace game {

class PanelHost;
class PlayerCardView;

class ShowcaseLookup : public engine::Component {
public:
    static constexpr const char* kBadUid = "Bad Uid";
    static constexpr const char* kPreviousHeader = "Select previous UIDs...";
    static constexpr const char* kClearAll = "Clear All";

    engine::Handle<PanelHost> MainVC;  // its input blocker
    engine::Handle<engine::InputField> inputUid;
    engine::Handle<engine::Dropdown> savedUid;
    engine::Handle<engine::Text> ServiceErr;
    engine::Handle<PlayerCardView> playerCardView;
    ShowcaseSettings settings;
    std::string settingsFile;  // named in the "not set" message

    // The start button: parses the field and, for an id of 100 or more,
    // starts one lookup; otherwise the field reads "Bad Uid".
    void GetPlayerInfo();
    // The entry point for other screens: puts `typedUid` into the field and
    // runs GetPlayerInfo().
    void LookUp(const std::string& typedUid);
    // One lookup of `playerID` (the default id below 100).
    engine::Routine MakeRequest(std::int32_t playerID);
    // Entering showcase mode: the remembered ids as drop-down options (the
    // drop-down hidden when there are none), and the "not set" line when no
    // service address is usable.
    void BuildSavedUidDropdown();
    void OnSavedUidChosen(int option);
    // The same for any drop-down and id field (the party chooser's own):
    // the remembered ids as options, the drop-down hidden when there are
    // none; a chosen option's id into the field, or every id forgotten.
    static void FillSavedUids(engine::Dropdown& drop);
    static void ApplySavedUid(engine::Dropdown& drop, engine::InputField* field, int option);

    bool busy() const { return busy_; }
    // Requests sent to the service in this run (kept replies are not).
    int requestsSent() const { return requestsSent_; }

    // "  +512345678 " -> 512345678: a 32-bit decimal, white space around it
    // and a leading sign allowed.
    static std::optional<std::int32_t> ParseUid(const std::string& text);
    // Nine digits, the first 1, 2 or 5 to 9.
    static bool UidPatternOk(const std::string& uid);

protected:
    void Start() override;
    void OnDisable() override;

private:
    void SetBlocker(bool shown);
    void SetError(const std::string& key);
    void ShowReply(const std::string& uid, const KestoPlayerObject& reply);

    std::shared_ptr<platform::http::PendingRequest> request_;
    bool busy_ = false;
    int requestsSent_ = 0;
};

}  // namespace game
