/*
 * Shows a bred character as a card with its family and turns that card into a shared picture.
 * SetChars fills the card and puts it in its resting layout; DoShare switches to the sharing
 * layout and starts the routine that waits for pictures and captures; DoneShare restores the
 * resting layout.
 */
#include "game/collection/CharShareView.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/collection/CharacterPortraitItem.h"
#include "game/collection/ShareCapture.h"
#include "game/host/DollView.h"

namespace game {

namespace {
// A handle that yields null is skipped, so an absent piece does not stop the rest.
void Show(const engine::Handle<engine::GameObject>& o, bool shown) {
    if (engine::GameObject* g = o.get()) g->SetActive(shown);
}
template <typename T>
void ShowOf(const engine::Handle<T>& c, bool shown) {
    if (T* t = c.get()) t->gameObject().SetActive(shown);
}
}  // namespace

void CharShareView::Start() {
    // A second run would add the listeners again, and one click would then share twice.
    if (wired_) return;
    wired_ = true;
    engine::Handle<CharShareView> self(this);
    if (auto* b = doShare.get()) b->onClick.AddListener([self] { if (self) self->DoShare(); });
    if (auto* b = doneShare.get()) b->onClick.AddListener([self] { if (self) self->DoneShare(); });
}

void CharShareView::SetChars(const std::vector<CharacterPtr>& familyTree, const CharacterPtr& saveChar) {
    gameObject().SetActive(true);
    // A card left in its sharing layout (the panel closed mid-share) comes
    // back ready.
    if (LeftEdge() != kLeftEdgeResting) DoneShare();
    ShowOf(doneShare, false);
    ShowOf(doShare, true);
    Show(Logo, false);
    if (auto* doll = charToShare.get()) doll->SetDoll(saveChar);
    // Walks the tiles, not the family, so tiles left over from a larger family are hidden and
    // relatives beyond the last tile are not shown.
    for (std::size_t i = 0; i < famPortraits.size(); ++i) {
        CharacterPortraitItem* tile = famPortraits[i].get();
        if (!tile) continue;
        if (i < familyTree.size() && familyTree[i]) {
            tile->gameObject().SetActive(true);
            tile->SetPortrait(familyTree[i], "none");
        } else {
            tile->gameObject().SetActive(false);
        }
    }
    const std::string nickname = saveChar ? saveChar->Nickname() : std::string();
    if (auto* t = charNameTxt.get()) t->text = nickname;
    fileName = "_" + nickname;
}

// The nickname may be a player's own text, so the assembled name goes through FileNameSafe.
std::string CharShareView::ShareFileName() const { return FileNameSafe(std::string(kShareAppName) + fileName + ".png"); }

float CharShareView::LeftEdge() const {
    const auto& rt = gameObject().rect();
    return rt.anchoredPosition.x - rt.sizeDelta.x * rt.pivot.x;
}

// Moves the left edge and keeps the right one. With x 100, width 400 and pivot 0.5 the edges are
// -100 and 300; offset 0 gives width 300 and x 150.
void CharShareView::SetLeftEdge(float offset) {
    auto& rt = gameObject().rect();
    const float right = rt.anchoredPosition.x + rt.sizeDelta.x * (1.0f - rt.pivot.x);
    rt.sizeDelta.x = right - offset;
    rt.anchoredPosition.x = offset + rt.sizeDelta.x * rt.pivot.x;
}

// The layout changes before the routine starts, so the capture sees the logo and not the hidden
// controls.
void CharShareView::DoShare() {
    for (const auto& o : hideStuff) Show(o, false);
    Show(Logo, true);
    ShowOf(doShare, false);
    ShowOf(doneShare, true);
    SetLeftEdge(kLeftEdgeSharing);
    engine::Log::Line("share bred character card");
    StartRoutine(takePicAndShare());
}

void CharShareView::DoneShare() {
    for (const auto& o : hideStuff) Show(o, true);
    Show(Logo, false);
    ShowOf(doShare, true);
    ShowOf(doneShare, false);
    SetLeftEdge(kLeftEdgeResting);
}

engine::Routine CharShareView::takePicAndShare() {
    sharing_ = true;
    // The logo and the doll's parts may still be on their way.
    co_await engine::WaitUntil{[this, frames = 0]() mutable {
        // The frame count bounds the wait, so a picture that never arrives cannot hold up the
        // share for good.
        return CardPicturesArrived(&gameObject()) || ++frames > pictureWaitFrames;
    }};
    co_await CaptureAndShare(ShareFileName(), [this](bool, const std::string& path) {
        // An empty path leaves the last one in place.
        if (!path.empty()) lastSharePath_ = path;
    });
    sharing_ = false;
}

}  // namespace game
