#include "game/presentation/WishResultController.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/presentation/WishDisplayCardItem.h"
#include "game/audio/AudioManager.h"
#include "platform/assets/AssetSystem.h"
#include "platform/paths/Paths.h"
#include "platform/share/ScreenCapture.h"
#include "platform/share/ShareFolder.h"
#include "platform/share/ShareSheet.h"

namespace game {

namespace {
void Show(const engine::Handle<engine::GameObject>& o, bool shown) {
    if (engine::GameObject* g = o.get()) g->SetActive(shown);
}
template <typename T>
void ShowOf(const engine::Handle<T>& c, bool shown) {
    if (T* t = c.get()) t->gameObject().SetActive(shown);
}
void ShowAll(const std::vector<engine::Handle<engine::GameObject>>& list, bool shown) {
    for (const auto& o : list) Show(o, shown);
}

// A picture named by address is fetched only once it is first shown and
// arrives some frames later. True when every shown picture under `o` is
// there, or when there is nothing that could still bring one.
bool PicturesArrived(const engine::Handle<engine::GameObject>& o) {
    const engine::GameObject* g = o.get();
    if (!g || !platform::assets::Shared().HasFiles()) return true;
    for (const engine::Image* image : g->GetComponentsInChildren<engine::Image>()) {
        const auto& sprite = image->sprite;
        if (sprite && !sprite->texture && !sprite->address.empty()) return false;
    }
    return true;
}

// A condition that also gives up once `limit` of wall time has passed from
// now; `timedOut` says which of the two ended the wait.
std::function<bool()> UntilOrAfter(std::function<bool()> done, std::chrono::steady_clock::duration limit,
                                   bool& timedOut) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    timedOut = false;
    return [done = std::move(done), deadline, &timedOut] {
        if (done()) return true;
        timedOut = std::chrono::steady_clock::now() >= deadline;
        return timedOut;
    };
}
}  // namespace

void WishResultController::Start() {
    engine::Handle<WishResultController> self(this);
    if (auto* own = gameObject().GetComponent<engine::Button>())
        own->onClick.AddListener([self] { if (self) self->showNextChar(); });
    if (auto* b = SkipBtn.get()) b->onClick.AddListener([self] { if (self) self->finishResultView(); });
    if (auto* b = CloseBtn.get()) b->onClick.AddListener([self] { if (self) self->ExitView(); });
    if (auto* b = doShare.get()) b->onClick.AddListener([self] { if (self) self->DoShare(); });
    if (auto* b = doneShare.get()) b->onClick.AddListener([self] { if (self) self->DoneShare(); });
}

void WishResultController::SetCharacters(const std::vector<CharacterPtr>& chars) {
    gameObject().SetActive(true);
    didPlayResultAnim = false;
    charList = chars;
    currChar = 0;
    showNextChar();
    if (charList.size() == 10) {
        ShowOf(SkipBtn, true);
    } else {
        ShowOf(SkipBtn, false);
        StartRoutine(showCloseIfSingle());
    }
    ShowOf(doShare, false);
    Show(Logo, false);
    ShowOf(doneShare, false);
    Show(shareDoneHint, false);
    ShowOf(CloseBtn, false);
    ShowOf(CardAnim, false);
    ShowOf(SplashAnim, true);
    setupWishDisplayCard();
}

void WishResultController::showNextChar() {
    AudioManager& audio = AudioManager::Instance(scene());
    audio.StopEffects();
    // Once the grid shows (after a skip too), taps reveal nothing more: the
    // splash card is gone and its jingle would play for a card nobody sees.
    if (didPlayResultAnim || currChar >= static_cast<std::int32_t>(charList.size())) {
        finishResultView();
        return;
    }
    if (auto* a = SplashAnim.get()) a->Play("SplashReveal", 0.0f);
    const CharacterPtr& ch = charList[static_cast<std::size_t>(currChar)];
    if (ch) {
        if (auto* img = SplashImg.get()) img->sprite = ch->Splash;
        if (auto* name = SplashName.get()) name->text = ch->Nickname();
        for (std::size_t i = 0; i < Stars.size(); ++i) Show(Stars[i], static_cast<int>(i) < ch->Rarity);
        if (auto* e = Element.get()) {
            e->sprite = ItemMarkSprite(MainVC.get(), WeaponTypeSprites, *ch);
            e->gameObject().SetActive(e->sprite != nullptr);
        }
        audio.PlayRaritySound(ch->Rarity);
        ShowAll(Sparkle3, ch->Rarity < 4);
        ShowAll(Sparkle4, ch->Rarity == 4);
        ShowAll(Sparkle5, ch->Rarity == 5);
        // The name plate sizes itself to the name; lay it out now so this
        // frame already shows the new width.
        if (auto* name = SplashName.get())
            if (engine::GameObject* plate = name->gameObject().parent())
                engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*plate);
    }
    ++currChar;
}

engine::Routine WishResultController::showCloseIfSingle() {
    co_await engine::WaitSeconds{1.0f};
    ShowOf(CloseBtn, true);
}

void WishResultController::finishResultView() {
    if (charList.size() != 10 || didPlayResultAnim) return;
    AudioManager::Instance(scene()).StopEffects();
    didPlayResultAnim = true;
    ShowOf(SplashAnim, false);
    ShowOf(SkipBtn, false);
    ShowOf(CloseBtn, true);
    ShowOf(CardAnim, true);
    if (auto* a = CardAnim.get()) a->Play("WishResultCards", 0.0f);
    ShowOf(doShare, true);
}

void WishResultController::ExitView() {
    AudioManager::Instance(scene()).ResumeMusic();
    gameObject().SetActive(false);
}

void WishResultController::setupWishDisplayCard() {
    if (charList.size() != 10) return;
    const std::vector<GridEntry> order = WishGridOrder(charList);
    for (std::size_t i = 0; i < order.size() && i < WishDisplayCardObjs.size(); ++i) {
        engine::GameObject* card = WishDisplayCardObjs[i].get();
        if (!card) continue;
        if (auto* item = card->GetComponent<WishDisplayCardItem>()) item->SetItem(order[i].item, order[i].isNew);
    }
}

void WishResultController::DoShare() {
    ShowAll(hideStuff, false);
    Show(Logo, true);
    ShowOf(doShare, false);
    ShowOf(doneShare, true);
    Show(shareDoneHint, false);
    engine::Log::Line("DO SHARE");
    StartRoutine(shareRoutine());
}

void WishResultController::DoneShare() {
    ShowAll(hideStuff, true);
    engine::Log::Line("done share");
    Show(Logo, false);
    ShowOf(doShare, true);
    ShowOf(doneShare, false);
    Show(shareDoneHint, false);
}

bool WishResultController::inShareView() const {
    const engine::Button* done = doneShare.get();
    return done && done->gameObject().activeSelf();
}

void WishResultController::shareFinished(bool handedOver) {
    sharing_ = false;
    if (!inShareView()) return;  // the player already went back
    // A picture that never reached the share sheet leaves nothing to wait
    // for: the controls come back at once.
    if (handedOver) Show(shareDoneHint, true);
    else DoneShare();
}

engine::Routine WishResultController::shareRoutine() {
    sharing_ = true;
    // The logo shows only on the picture, so on the first share of a run its
    // picture is still on its way: the capture waits for it.
    // The waits are named before they are awaited: g++ 12 destroys some
    // temporaries of a co_await expression twice.
    bool timedOut = false;
    engine::WaitUntil logoArrived{UntilOrAfter([this] { return PicturesArrived(Logo); }, logoWait, timedOut)};
    co_await std::move(logoArrived);
    if (timedOut) engine::Log::Warn("share: the logo's picture did not come; capturing without it");
    if (!inShareView()) {  // went back while waiting: nothing to capture
        shareFinished(false);
        co_return;
    }
    // This frame's picture: the grid with the logo, without the controls.
    co_await engine::EndOfFrame{};
    platform::share::CapturedImage picture;
    std::string error;
    if (!platform::share::CaptureScreen(picture, error)) {
        engine::Log::Warn("share capture failed: ", error);
        shareFinished(false);
        co_return;
    }
    co_await engine::EndOfFrame{};
    const std::string dir = platform::paths::CacheDir();
    if (dir.empty()) {
        engine::Log::Warn("share failed: no cache folder");
        shareFinished(false);
        co_return;
    }
    const std::string path = (std::filesystem::path(dir) / kShareFileName).string();
    // Encoding a full-screen PNG takes longer than a frame: it runs beside
    // the main loop, which keeps drawing the grid meanwhile.
    auto written = platform::share::WritePngInBackground(std::move(picture), path);
    engine::WaitUntil pictureWritten{UntilOrAfter(
        [&written] { return written.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
        shareWriteWait, timedOut)};
    co_await std::move(pictureWritten);
    const std::string writeError = timedOut ? std::string("the picture took too long to write") : written.get();
    if (!writeError.empty()) {
        engine::Log::Warn("share write failed: ", writeError);
        shareFinished(false);
        co_return;
    }
    lastSharePath_ = path;
    platform::share::PruneSharePictures(dir, kKeptSharePictures);
    const bool handedOver = platform::share::Shared().ShareFile(path, "image/png", error);
    if (!handedOver) engine::Log::Warn("share failed: ", error);
    shareFinished(handedOver);
}

}  // namespace game
