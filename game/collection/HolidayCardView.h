#pragma once
// The holiday greeting card, filled by the party hub in holiday mode: to,
// from and a greeting the player may edit once before sharing the card as a
// picture.

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"

namespace engine {
class Button;
class InputField;
class Text;
}  // namespace engine

namespace game {

class HolidayCardView final : public engine::Component {
public:
    static constexpr const char* kFileName = "glimmerfold_greetings.png";
    int pictureWaitFrames = 120;

    // --- Set in the scene -------------------------------------------------
    engine::Handle<engine::Button> doShare, editDesc;
    engine::Handle<engine::InputField> EditDescInput;
    engine::Handle<engine::Text> DescTxt, ToTxt, FromTxt;

    void SetInfo(const std::string& to, const std::string& from, const std::string& desc);
    void Edit();
    void endEdit();
    void Share();
    void CloseNext();
    engine::Routine takePicAndShare();

    const std::string& lastSharePath() const { return lastSharePath_; }
    bool shareInFlight() const { return sharing_; }

protected:
    void Start() override;

private:
    bool FieldShowing() const;

    bool wired_ = false;
    bool sharing_ = false;
    std::string lastSharePath_;
};

}  // namespace game
