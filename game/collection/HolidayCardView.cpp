/*
 * Fills and shows a greeting card, lets the player retype its greeting, and turns the card into a
 * shared picture. Edit lays the input field over the greeting and endEdit copies the typed text
 * back into the label, so the label is what gets captured. Share closes a field that is still
 * showing, then starts a routine that waits for the card's pictures before it captures.
 */
#include "game/collection/HolidayCardView.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/collection/ShareCapture.h"

namespace game {

namespace {
template <typename T>
void ShowOf(const engine::Handle<T>& c, bool shown) {
    if (T* t = c.get()) t->gameObject().SetActive(shown);
}
void SetText(const engine::Handle<engine::Text>& t, const std::string& text) {
    if (engine::Text* label = t.get()) label->text = text;
}
}  // namespace

void HolidayCardView::Start() {
    if (wired_) return;
    wired_ = true;
    // The listeners hold a handle instead of a bare pointer, so a click that comes after the card
    // is gone does nothing.
    engine::Handle<HolidayCardView> self(this);
    if (auto* b = editDesc.get()) b->onClick.AddListener([self] { if (self) self->Edit(); });
    if (auto* b = doShare.get()) b->onClick.AddListener([self] { if (self) self->Share(); });
}

bool HolidayCardView::FieldShowing() const {
    const engine::InputField* f = EditDescInput.get();
    return f && f->gameObject().activeSelf();
}

void HolidayCardView::SetInfo(const std::string& to, const std::string& from, const std::string& desc) {
    SetText(ToTxt, to);
    SetText(FromTxt, from);
    SetText(DescTxt, desc);
    ShowOf(EditDescInput, false);
    gameObject().SetActive(true);
    ShowOf(editDesc, true);
}

void HolidayCardView::Edit() {
    if (FieldShowing()) {
        endEdit();
        return;
    }
    if (auto* f = EditDescInput.get()) {
        const engine::Text* desc = DescTxt.get();
        f->SetTextWithoutNotify(desc ? desc->text : std::string());
        f->gameObject().SetActive(true);
    }
}

void HolidayCardView::endEdit() {
    // Hiding the button here is what limits the player to one edit; SetInfo shows it again for the
    // next card.
    ShowOf(editDesc, false);
    const engine::InputField* f = EditDescInput.get();
    const std::string typed = f ? f->text() : std::string();
    ShowOf(EditDescInput, false);
    SetText(DescTxt, typed);
}

void HolidayCardView::Share() {
    // The typed greeting goes on the picture, not the field over it.
    if (FieldShowing()) endEdit();
    ShowOf(editDesc, false);
    engine::Log::Line("share holiday card");
    StartRoutine(takePicAndShare());
}

void HolidayCardView::CloseNext() {
    // With the field open, the first close only ends the edit and keeps the text; the next one
    // hides the card.
    if (FieldShowing()) endEdit();
    else gameObject().SetActive(false);
}

engine::Routine HolidayCardView::takePicAndShare() {
    sharing_ = true;
    co_await engine::WaitUntil{[this, frames = 0]() mutable {
        // The count ends the wait when a picture never comes: at 120 frames, the 121st check
        // passes regardless.
        return CardPicturesArrived(&gameObject()) || ++frames > pictureWaitFrames;
    }};
    co_await CaptureAndShare(kFileName, [this](bool, const std::string& path) {
        if (!path.empty()) lastSharePath_ = path;
    });
    sharing_ = false;
}

}  // namespace game
