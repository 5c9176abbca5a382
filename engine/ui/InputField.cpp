/*
 * Holds a line of text that is edited only at its end. Typed text and SetText both pass through
 * Filter, which applies the content type and the character limit. OnSelect and OnDeselect open and
 * close an editing session, outside which HandleText and HandleKey do nothing, and LateUpdate
 * carries the state over to the Text component and the placeholder.
 */
#include "engine/ui/InputField.h"

#include <SDL.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/TextLayout.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

// Judges one character against the text accepted before it, so an integer field turns "1-2" into
// "12" and a decimal one turns "1.2.3" into "1.23". An unfinished number such as "-" alone passes,
// and listeners have to cope with it.
bool Allowed(InputField::ContentType type, char32_t cp, const std::string& sofar) {
    if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0)) return false;  // one line, no controls
    switch (type) {
        case InputField::ContentType::IntegerNumber:
            return (cp >= '0' && cp <= '9') || (cp == '-' && sofar.empty());
        case InputField::ContentType::DecimalNumber:
            return (cp >= '0' && cp <= '9') || (cp == '-' && sofar.empty()) ||
                   (cp == '.' && sofar.find('.') == std::string::npos);
        case InputField::ContentType::Alphanumeric:
            return (cp >= '0' && cp <= '9') || (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z');
        case InputField::ContentType::Standard:
        case InputField::ContentType::Password:
            return true;
    }
    return true;
}

}  // namespace

std::string InputField::Filter(std::string_view utf8, const std::string& existing) const {
    // The existing text is not tested again but counts towards the limit, in characters rather
    // than bytes: with a limit of 5, "abc" plus "defg" gives "abcde". A limit of 0 or less means
    // none.
    std::string out = existing;
    std::size_t count = Utf8Length(out);
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t cp = DecodeUtf8(utf8, i);
        if (characterLimit > 0 && count >= static_cast<std::size_t>(characterLimit)) break;
        if (!Allowed(contentType, cp, out)) continue;
        AppendUtf8(out, cp);
        ++count;
    }
    return out;
}

void InputField::SetTextWithoutNotify(const std::string& value) { text_ = Filter(value, {}); }

void InputField::SetText(const std::string& value) {
    const std::string before = text_;
    SetTextWithoutNotify(value);
    if (text_ != before) Changed();
}

void InputField::Changed() { onValueChanged.Invoke(text_); }

void InputField::HandleText(std::string_view utf8) {
    if (!focused_ || !IsInteractable()) return;
    const std::string before = text_;
    // The first input after focus replaces the old text: "12" becomes "7" when 7 is typed, and a
    // following 5 makes "75".
    text_ = Filter(utf8, replaceOnType_ ? std::string() : text_);
    replaceOnType_ = false;
    if (text_ != before) Changed();
}

void InputField::HandleKey(Key key) {
    if (!focused_ || !IsInteractable()) return;
    switch (key) {
        case Key::Backspace:
        case Key::Delete:
            if (replaceOnType_) text_.clear();
            else PopUtf8(text_);
            replaceOnType_ = false;
            Changed();
            break;
        case Key::Enter: {
            const std::string submitted = text_;
            // Listeners run before the session ends, so if one of them clears the field, onEndEdit
            // receives the cleared text.
            onSubmit.Invoke(submitted);
            OnDeselect();
            break;
        }
        default:
            break;
    }
}

void InputField::OnSelect() {
    if (focused_ || !IsInteractable()) return;
    focused_ = true;
    replaceOnType_ = !text_.empty();
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_StartTextInput();
}

void InputField::OnDeselect() {
    // Enter, losing the selection and being disabled can all lead here; the guard keeps onEndEdit
    // to once per session. The flags are reset before the listeners run, so one of them may select
    // the field again.
    if (!focused_) return;
    focused_ = false;
    replaceOnType_ = false;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_StopTextInput();
    const std::string ended = text_;
    onEndEdit.Invoke(ended);
}

void InputField::OnDisable() {
    OnDeselect();
    Selectable::OnDisable();
}

void InputField::LateUpdate() {
    Selectable::LateUpdate();
    if (Text* t = textComponent.get()) {
        t->richText = false;  // a player's "<b>" stays as typed
        std::string shown;
        // One star per character, not per byte: "é" takes two bytes in UTF-8 but shows a single
        // star.
        if (contentType == ContentType::Password) shown.assign(Utf8Length(text_), '*');
        else shown = text_;
        // A blinking caret at the end while focused.
        const bool caretOn = focused_ && std::fmod(Time::UnscaledElapsed(), 1.0) < 0.5;
        // Added to the shown copy only, never to text_. At 12.3 seconds the remainder is 0.3 and
        // the caret shows; at 12.7 it is hidden.
        if (caretOn) shown += '|';
        if (t->text != shown) t->text = std::move(shown);
    }
    if (GameObject* p = placeholder.get()) {
        const bool show = text_.empty() && !focused_;
        if (p->activeSelf() != show) p->SetActive(show);
    }
}

}  // namespace engine
