#pragma once
// A one-line text box. A press focuses it; typed text and Backspace reach it
// through the event system; Enter submits. Like a phone's field, focusing
// selects what is there, so the first keystroke replaces it.

#include <string>

#include "engine/core/Event.h"
#include "engine/input/EventSystem.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

class InputField final : public Selectable {
public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Password };

    Handle<Text> textComponent;
    Handle<GameObject> placeholder;  // shown while the text is empty
    int characterLimit = 0;          // in characters; 0 = no limit
    ContentType contentType = ContentType::Standard;

    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;  // focus left (Enter, a press elsewhere)
    Event<const std::string&> onSubmit;   // Enter

    const std::string& text() const { return text_; }
    // Filtered and cut to the limit like typed text; notifies when it changed.
    void SetText(const std::string& value);
    void SetTextWithoutNotify(const std::string& value);
    bool isFocused() const { return focused_; }
    // The next typed text replaces everything (focusing does this too).
    void SelectAll() { replaceOnType_ = focused_ && !text_.empty(); }

    void HandleText(std::string_view utf8);
    void HandleKey(Key key);

    bool TakesFocus() const override { return IsInteractable(); }
    void OnSelect() override;
    void OnDeselect() override;

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    std::string Filter(std::string_view utf8, const std::string& existing) const;
    void Changed();

    std::string text_;
    bool focused_ = false;
    bool replaceOnType_ = false;
};

}  // namespace engine
