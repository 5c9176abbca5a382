/*
 * Drives the player's dealings with the save: writing it to a file, choosing a file to import,
 * answering which of two saves to play, and the backup for each UTC day of play. Storage is read
 * and replaced on the main loop, while Run passes exports, daily backups and file reads to one
 * worker, whose result Update hands to the member function kept in then_. An import goes from
 * OnImportList through OnFilePicked and FileRead to Ask, and ends in OnYes or OnNo. asking_ tells
 * those two which question is open, and pending_ holds the archive awaiting the answer. A
 * successful replacement reloads the scene.
 */
#include "game/persistence/SaveDataView.h"

#include <ctime>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/persistence/DBLocal.h"
#include "platform/clock/Clock.h"
#include "platform/localization/Localization.h"
#include "platform/storage/SaveContent.h"
#include "platform/storage/Storage.h"

namespace game {

namespace sf = savefile;
namespace fs = std::filesystem;

namespace {

constexpr const char* kExportKind = "export";
// The save a player set aside by bringing an earlier one back: never pruned.
constexpr const char* kSetAsideKind = "set-aside";

std::string Tx(const char* key, const char* english) { return platform::Loc().Get(key, english); }

platform::storage::Storage* Store() { return platform::storage::Shared(); }

// gmtime_r fills a local tm instead of the shared one behind gmtime, and gives UTC whatever the
// device's zone, as the backup days do. A result such as "2026-12-25 07:34 UTC" takes 20 of the 32
// characters.
std::string DateText(sf::TimePoint t) {
    const std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    gmtime_r(&tt, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M UTC", &tm);
    return buf;
}

// A kind that matches no branch reads as an export, so a new backup kind needs its own branch here
// to be labelled as what it is.
std::string KindText(const std::string& kind) {
    if (kind == sf::kDailyKind) return Tx("SaveKindDaily", "Daily backup");
    if (kind == sf::kBeforeImportKind) return Tx("SaveKindBeforeImport", "Before an import");
    if (kind == kSetAsideKind) return Tx("SaveKindSetAside", "Set aside");
    return Tx("SaveKindExport", "Export");
}

// A handle with nothing behind it is skipped, so a panel may lack some of its texts.
void SetText(const engine::Handle<engine::Text>& t, const std::string& text) {
    if (auto* p = t.get()) p->text = text;
}

// The offer's sections, and the current files' where a file was not set aside.
platform::storage::Json OfferedSave(const platform::storage::SetAsideOffer& offer, const platform::storage::Json& current) {
    platform::storage::Json out = current;
    // Sections are swapped whole, not merged: an offer holding just "general" replaces that one
    // and leaves "preferences" and "persistent" as the current game has them.
    for (const auto& [section, value] : offer.content.items()) out[section] = value;
    return out;
}

}  // namespace

void SaveDataView::Start() {
    ShowPage(nullptr);
    if (auto* p = Panel.get()) p->SetActive(false);
    // Has to follow the hiding above, because an offer opens the panel again through Ask.
    OfferSetAside();
}

void SaveDataView::Update() {
    // A wait of zero seconds is a poll, so unfinished work does not hold up the frame.
    if (work_.valid() && work_.wait_for(std::chrono::seconds{0}) == std::future_status::ready) {
        // get() empties work_, so WorkerBusy is already false when the callback runs. then_ is
        // copied and cleared before the call too, so a callback may start new work without its own
        // entry being wiped afterwards.
        WorkResult r = work_.get();
        const Done then = then_;
        then_ = nullptr;
        if (then) (this->*then)(r);
    }
    DailyBackupIfDue();
}

bool SaveDataView::WaitForWorker(std::chrono::steady_clock::duration limit) const {
    return !work_.valid() || work_.wait_for(limit) == std::future_status::ready;
}

// Callers check WorkerBusy first: there is room for one callback, and assigning over an unfinished
// std::async future blocks until that work ends. launch::async is required, since a deferred task
// would never report ready to the poll in Update. The work runs on another thread, so it is given
// copies and must not touch the view or the storage connection.
void SaveDataView::Run(std::function<WorkResult()> work, Done then) {
    then_ = then;
    work_ = std::async(std::launch::async, std::move(work));
}

// ---- pages -------------------------------------------------------------------

void SaveDataView::ShowPage(engine::GameObject* page) {
    // A null page equals none of the three, so ShowPage(nullptr) hides them all.
    for (auto* p : {MenuPage.get(), ListPage.get(), QuestionPage.get()})
        if (p) p->SetActive(p == page);
}

void SaveDataView::SetStatus(const std::string& text) { SetText(StatusTxt, text); }

void SaveDataView::Open() {
    if (asking_ == Asking::SetAside) return;  // the start's question comes first
    if (auto* p = Panel.get()) p->SetActive(true);
    ShowPage(MenuPage.get());
    SetStatus("");
}

void SaveDataView::Close() {
    // The start's question waits for an answer: closing is keeping.
    if (asking_ == Asking::SetAside) {
        OnNo();
        return;
    }
    asking_ = Asking::None;
    pending_.reset();
    if (auto* p = Panel.get()) p->SetActive(false);
}

void SaveDataView::Ask(const std::string& title, const std::string& desc, const std::string& leftHead,
                       const std::string& rightHead, const sf::Summary& left, const sf::Summary& right,
                       const std::string& yes, const std::string& no) {
    SetText(QuestionTitle, title);
    SetText(QuestionDesc, desc);
    SetText(LeftHead, leftHead);
    SetText(RightHead, rightHead);
    const std::string labels[kSummaryRows] = {
        Tx("SaveRowPrimos", "Glimmerstones"),    Tx("SaveRowFates", "Pink fates"),
        Tx("SaveRowFatesBlue", "Blue fates"),    Tx("SaveRowStarglitter", "Starglitter"),
        Tx("SaveRowOwned", "Characters and weapons"), Tx("SaveRowBred", "Bred characters"),
        Tx("SaveRowPulls", "Wishes made")};
    // One index picks both the label and the number, so this order must match the labels above:
    // index 3 is Starglitter in both. A new row needs a label, a value here and a larger
    // kSummaryRows together; raising the constant alone would read past the end of these vectors.
    auto values = [](const sf::Summary& s) {
        return std::vector<long long>{s.primos, s.fates, s.fatesBlue, s.starglitter, s.owned, s.bred, s.pulls};
    };
    const auto l = values(left), r = values(right);
    for (int i = 0; i < kSummaryRows; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (at < RowLabels.size()) SetText(RowLabels[at], labels[i]);
        if (at < LeftValues.size()) SetText(LeftValues[at], std::to_string(l[at]));
        if (at < RightValues.size()) SetText(RightValues[at], std::to_string(r[at]));
    }
    SetText(YesTxt, yes);
    SetText(NoTxt, no);
    // The start's question comes while the panel is hidden, so asking also opens it.
    if (auto* p = Panel.get()) p->SetActive(true);
    ShowPage(QuestionPage.get());
}

// ---- export ------------------------------------------------------------------

void SaveDataView::OnExport() {
    platform::storage::Storage* st = Store();
    if (!st || WorkerBusy()) return;
    // The snapshot needs the connection, so it is taken here; turning it into
    // text, hashing and writing it happen beside the frames.
    auto content = platform::storage::ReadSaveContent(*st);
    const std::string folder = sf::ExportsFolder(st->DataDir());
    const auto now = platform::clock::Now();
    SetStatus(Tx("SaveExporting", "Exporting..."));
    Run(
        [content = std::move(content), folder, now, version = gameVersion]() {
            WorkResult r;
            std::error_code ec;
            fs::create_directories(folder, ec);
            // The path is filled in before the write, so having one does not mean success;
            // ExportWritten goes by an empty error.
            r.path = (fs::path(folder) / sf::StampedName(kExportKind, now)).string();
            // An exception that escaped here would be rethrown by work_.get() in Update, on the
            // main loop; caught, it becomes an ordinary failure message.
            try {
                platform::storage::WriteFileAtomically(r.path, sf::ArchiveText(content, version, now), r.error);
            } catch (const std::exception& e) {
                r.error = e.what();
            }
            return r;
        },
        &SaveDataView::ExportWritten);
}

void SaveDataView::ExportWritten(WorkResult& r) {
    if (!r.error.empty()) {
        engine::Log::Warn("save file: the export failed: ", r.error);
        SetStatus(Tx("SaveExportFailed", "The save could not be written to a file."));
        return;
    }
    lastWritten_ = r.path;
    SetStatus(platform::Loc().Format("SaveExported", {r.path}));
}

// ---- daily backup ------------------------------------------------------------

void SaveDataView::DailyBackupIfDue() {
    platform::storage::Storage* st = Store();
    if (!st || WorkerBusy()) return;
    const auto now = platform::clock::Now();
    const auto today = std::chrono::floor<std::chrono::days>(now);
    // Keeps the folder from being listed on every frame. Missing storage or a busy worker returns
    // above before the day is marked, so the check is merely put off to a later frame. Once the
    // day is marked, this view leaves it alone, whatever becomes of the write.
    if (backupCheckedOn_ == today) return;
    backupCheckedOn_ = today;
    // The marker above lives only as long as this view; the dated files tell a restarted game that
    // today's backup exists.
    if (!sf::DailyBackupDue(st->DataDir(), now)) return;
    auto content = platform::storage::ReadSaveContent(*st);
    Run(
        [content = std::move(content), dir = st->DataDir(), now, version = gameVersion]() {
            WorkResult r;
            try {
                r.path = sf::WriteBackup(dir, sf::kDailyKind, now, sf::ArchiveText(content, version, now), r.error);
            } catch (const std::exception& e) {
                r.error = e.what();
            }
            return r;
        },
        &SaveDataView::BackupWritten);
}

void SaveDataView::BackupWritten(WorkResult& r) {
    if (!r.error.empty()) {
        engine::Log::Warn("save file: the daily backup failed: ", r.error);
        return;
    }
    lastWritten_ = r.path;
    engine::Log::Line("save file: daily backup ", r.path);
}

// ---- import ------------------------------------------------------------------

void SaveDataView::OnImportList() {
    platform::storage::Storage* st = Store();
    if (!st) return;
    listed_ = sf::ListSaveFiles(st->DataDir());
    // The list is sorted newest first, so the cut drops the oldest files. A position in listed_ is
    // also what OnFilePicked takes as its row: with three files, rows 0 to 2 are shown and the
    // others hidden.
    if (listed_.size() > static_cast<std::size_t>(kListedFiles)) listed_.resize(kListedFiles);
    for (std::size_t i = 0; i < FileRows.size(); ++i) {
        auto* row = FileRows[i].get();
        if (!row) continue;
        row->gameObject().SetActive(i < listed_.size());
        if (i < listed_.size() && i < FileRowTxts.size())
            SetText(FileRowTxts[i], DateText(listed_[i].when) + "  ·  " + KindText(listed_[i].kind));
    }
    SetText(ListHintTxt, listed_.empty() ? Tx("SaveNoFiles", "No backups or exported files yet.")
                                         : platform::Loc().Format("SaveFilesHint", {sf::ExportsFolder(st->DataDir())}));
    SetStatus("");
    ShowPage(ListPage.get());
}

void SaveDataView::OnFilePicked(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= listed_.size() || WorkerBusy()) return;
    SetStatus(Tx("SaveReading", "Reading..."));
    // The path is copied into the work, so listed_ can be rebuilt while the worker is still
    // reading.
    Run(
        [path = listed_[static_cast<std::size_t>(row)].path]() {
            WorkResult r;
            r.path = path;
            r.read = sf::ReadArchiveFile(path);
            return r;
        },
        &SaveDataView::FileRead);
}

void SaveDataView::FileRead(WorkResult& r) {
    platform::storage::Storage* st = Store();
    if (!st) return;
    if (!r.read.archive) {
        engine::Log::Line("save file: refused ", r.path, ": ", r.read.detail);
        SetStatus(Tx(sf::RefusalKey(r.read.refusal), sf::RefusalText(r.read.refusal)));
        return;
    }
    // Must be set before Ask, whose right-hand figures are summed up from it. The save itself
    // stays untouched until OnYes.
    pending_ = std::move(r.read.archive);
    asking_ = Asking::Import;
    SetStatus("");
    Ask(Tx("SaveQuestionTitle", "Replace your save?"),
        Tx("SaveQuestionDesc", "Your whole save is replaced by the file's. The one you have now goes to the backups first."),
        Tx("SaveColumnNow", "Now"), Tx("SaveColumnFile", "In the file"),
        sf::Summarize(platform::storage::ReadSaveContent(*st)), sf::Summarize(pending_->content),
        Tx("SaveReplace", "Replace"), Tx("SaveKeep", "Keep mine"));
}

// Both branches write the current save to a backup before replacing it, and replace nothing if
// that copy fails. This runs on the main loop, because reading and replacing the content need the
// storage connection. With no question open it does nothing.
void SaveDataView::OnYes() {
    platform::storage::Storage* st = Store();
    if (!st || WorkerBusy()) return;
    std::string error;
    if (asking_ == Asking::Import && pending_) {
        if (!sf::ImportSave(*st, *pending_, gameVersion, error)) {
            engine::Log::Error("save file: the import failed: ", error);
            ShowPage(MenuPage.get());
            SetStatus(Tx("SaveImportFailed", "The save could not be replaced; nothing was changed."));
            asking_ = Asking::None;
            return;
        }
        AfterReplace("SaveImported");
        return;
    }
    if (asking_ == Asking::SetAside && st->Offered()) {
        const auto current = platform::storage::ReadSaveContent(*st);
        const auto now = platform::clock::Now();
        // The game being played stays too, as a save file the import list shows.
        std::string kept;
        try {
            kept = sf::WriteBackup(st->DataDir(), kSetAsideKind, now, sf::ArchiveText(current, gameVersion, now), error,
                                   /*prune=*/false);
        } catch (const std::exception& e) {
            error = e.what();
        }
        // An empty kept means the copy was not written, and the || then stops before the
        // replacement. On either failure asking_ and the offer stay as they are, so the question
        // can be answered again.
        if (kept.empty() || !platform::storage::ReplaceSaveContent(*st, OfferedSave(*st->Offered(), current), error)) {
            engine::Log::Error("storage: the set-aside save could not be brought back: ", error);
            SetStatus(Tx("SaveImportFailed", "The save could not be replaced; nothing was changed."));
            return;
        }
        engine::Log::Line("storage: the set-aside save was brought back; the game played before is in ", kept);
        // Settled only once the content is in place, since OfferedSave above still reads from the
        // offer.
        st->SettleOffer(true);
        AfterReplace("SetAsideBroughtBack");
    }
}

// Declining the start's offer settles it in favour of the current save and closes the panel.
// Declining an import drops the archive and returns to a freshly read file list.
void SaveDataView::OnNo() {
    if (asking_ == Asking::SetAside) {
        if (auto* st = Store()) st->SettleOffer(false);
        asking_ = Asking::None;
        if (auto* p = Panel.get()) p->SetActive(false);
        return;
    }
    asking_ = Asking::None;
    pending_.reset();
    OnImportList();
}

// ---- a save set aside at an earlier start ------------------------------------

void SaveDataView::OfferSetAside() {
    platform::storage::Storage* st = Store();
    if (!st || !st->Offered()) return;
    const auto current = platform::storage::ReadSaveContent(*st);
    asking_ = Asking::SetAside;
    // The earlier save is summed up after the same merge that OnYes writes, so a section the offer
    // lacks shows the current figures on both sides.
    Ask(Tx("SetAsideTitle", "An earlier save opens again"),
        Tx("SetAsideDesc",
           "A save set aside at an earlier start can be read again. Which one do you want to play? The other one stays set "
           "aside."),
        Tx("SetAsideColumnCurrent", "Current save"), Tx("SetAsideColumnEarlier", "Earlier save"), sf::Summarize(current),
        sf::Summarize(OfferedSave(*st->Offered(), current)), Tx("SetAsideBringBack", "Bring it back"),
        Tx("SetAsideKeepCurrent", "Keep current"));
}

void SaveDataView::AfterReplace(const char* noticeKey) {
    asking_ = Asking::None;
    pending_.reset();
    DBLocal& db = DBLocal::Instance();
    // A save of an earlier build may hold the collections it migrates from:
    // the rebuilt screen runs the migrations again over what was imported.
    db.didInit = false;
    // The notice is left with DBLocal and not in this view's status line, because the reload below
    // rebuilds the screen.
    db.QueueStorageNotice(noticeKey);
    ReloadScene();
}

void SaveDataView::ReloadScene() {
    if (scene().inFrame()) {
        scene().Reload();
        return;
    }
    // Outside a frame the reload waits for the next one. The view is passed as a parameter because
    // a coroutine keeps its parameters in its own frame, while captures live in the lambda object,
    // which is gone once this statement ends and before the routine resumes.
    StartRoutine([](SaveDataView* self) -> engine::Routine {
        co_await engine::NextFrame();
        self->scene().Reload();
    }(this));
}

}  // namespace game
