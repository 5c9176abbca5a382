#pragma once
// The "Save data" panel of the main screen, and the daily backup.
//
//   menu      Export (the whole save to a file in the exports folder) and
//             Import (the list below)
//   list      backups and exports by date, newest first; a tap reads the
//             file and asks
//   question  both saves side by side (balances, owned and bred characters,
//             wishes made) with Replace / Keep; also asked at start when a
//             save set aside by an earlier start opens again while the
//             current game has progress (bring it back / keep current)
//
// Writing a file (JSON, a checksum, a sync) happens on a worker so frames
// keep their pace; only the snapshot of the save, which needs the storage's
// connection, is taken on the main loop. The component sits on an object
// that is always active, so the daily backup is written whether the panel
// is open or not: on the first frame of every UTC day of play.

#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "game/persistence/SaveFile.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class SaveDataView : public engine::Component {
public:
    static constexpr int kListedFiles = 7;
    static constexpr int kSummaryRows = 7;

    std::string gameVersion;
    engine::Handle<engine::GameObject> Panel;  // the dimmed panel; hidden while closed
    engine::Handle<engine::GameObject> MenuPage, ListPage, QuestionPage;
    engine::Handle<engine::Text> StatusTxt;
    engine::Handle<engine::Text> ListHintTxt;
    std::vector<engine::Handle<engine::Button>> FileRows;
    std::vector<engine::Handle<engine::Text>> FileRowTxts;
    engine::Handle<engine::Text> QuestionTitle, QuestionDesc, LeftHead, RightHead;
    std::vector<engine::Handle<engine::Text>> RowLabels, LeftValues, RightValues;
    engine::Handle<engine::Button> ExportBtn, ImportBtn, YesBtn, NoBtn, CloseBtn, BackBtn;
    engine::Handle<engine::Text> YesTxt, NoTxt;

    void Open();
    void Close();
    void OnExport();
    void OnImportList();
    void OnFilePicked(int row);
    void OnYes();
    void OnNo();

    // A file is being written or read beside the main loop.
    bool WorkerBusy() const { return work_.valid(); }
    // Blocks until the worker has finished (its result is handed over on the
    // next frame), or `limit` has passed. True when it finished.
    bool WaitForWorker(std::chrono::steady_clock::duration limit) const;
    const std::vector<savefile::SaveFileEntry>& ListedFiles() const { return listed_; }
    const std::string& LastWrittenFile() const { return lastWritten_; }

protected:
    void Start() override;
    void Update() override;

private:
    struct WorkResult {
        std::string path;   // written, or read
        std::string error;  // empty on success
        savefile::ReadResult read;
    };
    using Done = void (SaveDataView::*)(WorkResult&);
    void Run(std::function<WorkResult()> work, Done then);
    void ShowPage(engine::GameObject* page);
    void SetStatus(const std::string& text);
    void Ask(const std::string& title, const std::string& desc, const std::string& leftHead, const std::string& rightHead,
             const savefile::Summary& left, const savefile::Summary& right, const std::string& yes, const std::string& no);
    void ExportWritten(WorkResult& r);
    void BackupWritten(WorkResult& r);
    void FileRead(WorkResult& r);
    void DailyBackupIfDue();
    void OfferSetAside();
    void AfterReplace(const char* noticeKey);
    void ReloadScene();

    enum class Asking { None, Import, SetAside };
    Asking asking_ = Asking::None;
    std::future<WorkResult> work_;
    Done then_ = nullptr;
    std::vector<savefile::SaveFileEntry> listed_;
    std::optional<savefile::Archive> pending_;
    std::string lastWritten_;
    std::optional<std::chrono::sys_days> backupCheckedOn_;
};

}  // namespace game
