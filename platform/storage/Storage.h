#pragma once
// The save files, on one encrypted connection.
//
//   "314"    general document database (what a game reset wipes) and the
//            preference store (table prefs), schema main
//   "123"    persistent document database (survives a reset), schema persist
//
// All writes of a frame go into one transaction that CommitFrame() commits at
// the end of the frame. Each file keeps a write-ahead log ("314-wal",
// "123-wal", with its index "-shm") and synchronous=FULL: a commit appends
// the frame's pages to the log and syncs it once, and is durable when that
// sync returns. A frame that writes one file costs one sync; one that writes
// both costs two, one per log. Logs are not atomic across files, so a frame
// that writes both keeps itself whole another way: "314" commits first and
// carries, besides its own half, a copy of the frame's "123" half (the new
// state of every document the frame wrote there, and the list of
// collections and indexes "123" has) under the frame's number; "123" then
// commits and records that number. When "314" holds a number "123" lacks
// (the game was killed, or the disk failed, between the two commits), the
// copy is written into "123" at the next open, or at once while the game
// runs when the disk takes it: the frame is then whole. Triggers of this
// connection only (temp, never stored) note which "123" documents a frame
// touches.
//
// The logs are copied back into their files (checkpointed) by a worker
// thread on connections of its own, once a log passes
// StorageSettings::checkpointPages, so the frame's thread never waits for
// those syncs. The worker then starts the log over with a small write of
// its own, whose extra sync (of the fresh log's header) would otherwise fall
// on the next frame; frames and that write take turns (a frame that begins
// meanwhile waits for it: two syncs, four when frames were committed during
// the copy and their pages are copied first). Opening a file, and closing
// the last connection to it, checkpoints its whole log as well.
//
// Earlier builds kept the preferences in a file of their own, "prefs". When
// one is found at open, its keys are copied into "314" in the transaction
// that creates the preference table there (so only once), and the file is
// then renamed "prefs.imported-<UTC time>", never deleted.
//
// One copy of the game owns a data folder: Open takes an exclusive lock on
// the file "game.lock" there and holds it until the storage closes, and a
// second copy is refused at once (two copies on one folder would each
// commit over the other's frames). The lock is a file of its own, not the
// engine's: those are taken per frame. Readers that work on a copy of the
// files (the odds tool) are not affected.
//
// A file that cannot be read (wrong password, not a database, truncated,
// damaged, or empty beside a file that is not) is never written to: it is
// renamed aside with a timestamp, a fresh one takes its place, and
// Recovered() lists what happened so the game can tell the player. When the
// game in the folder holds no documents and a set-aside save opens with the
// password of this start, that save is brought back (Restored()): a start
// with a wrong password must not cost the save. When the game in the folder
// has progress, the set-aside save is offered instead (Offered()): the
// player chooses, and SettleOffer renames the set-aside copies so they are
// not offered again; nothing is deleted either way. Anything under a save's
// name that is not a regular file (a FIFO, a device, a folder) stops the
// start: it cannot be a save, and reading it could hang.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/storage/StorageSettings.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform::storage {

class Checkpointer;
class DocumentDb;
class PrefStore;
class Storage;

inline constexpr const char* kGeneralFile = "314";
inline constexpr const char* kPersistentFile = "123";
// Where earlier builds kept the preferences; read once, to import them.
inline constexpr const char* kLegacyPrefsFile = "prefs";
// Held (an exclusive advisory lock on it) by the copy of the game that has
// the folder open, for as long as it has it open.
inline constexpr const char* kLockFile = "game.lock";

struct RecoveredFile {
    std::string fileName;   // "314", "123" or "prefs" (an earlier build's preferences)
    std::string movedTo;    // full path of the set-aside copy
    std::string reason;     // the engine's error text, for the log
    // The key opened it but its content is broken, or it is cut short or
    // empty; otherwise the file does not open with this password (another
    // password, or not a save at all).
    bool damaged = false;
};

// A set-aside save that opens with this start's password, brought back in
// place of a game that held no progress (the usual story: one start with a
// wrong password set the real save aside).
struct RestoredFile {
    std::string fileName;      // "314" or "123"
    std::string restoredFrom;  // the set-aside copy it came from
    std::string replacedTo;    // where the empty game's file went; empty when there was none
};

// A set-aside save that opens with this start's password while the game in
// the folder has progress.
struct SetAsideOffer {
    struct File {
        std::string fileName;  // "314" or "123"
        std::string path;      // the set-aside copy
    };
    std::vector<File> files;
    // What the copies hold, in the shape of ReadSaveContent: "preferences"
    // and "general" when "314" is among them, "persistent" when "123" is.
    nlohmann::json content;
};

struct OpenTimings {
    double keyDerivationMs = 0;  // PBKDF2, all derivations of this open
    int derivations = 0;         // 1 on a normal start, 0 with a prefetched key
    double keyWaitMs = 0;        // time spent waiting for a prefetched key
    double totalMs = 0;
};

// A prepared statement borrowed from the connection's cache; reset and
// unbound when it goes out of scope. Parameters are always bound, never
// spliced into the text.
class Statement {
public:
    Statement(sqlite3_stmt* stmt, sqlite3* db, Storage* owner = nullptr) : stmt_(stmt), db_(db), owner_(owner) {}
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    void Bind(int index, std::int64_t value);
    void Bind(int index, double value);
    void Bind(int index, std::string_view text);
    void BindNull(int index);
    // true: a row is ready; false: done. Errors are logged and end the walk.
    bool Step();
    // Runs to completion; false on error.
    bool Run();
    int ErrorCode() const { return lastRc_; }

    int ColumnType(int col) const;
    std::int64_t Int(int col) const;
    double Double(int col) const;
    std::string Text(int col) const;

private:
    sqlite3_stmt* stmt_;
    sqlite3* db_;
    Storage* owner_;  // told when a write fails, so the frame is not committed without it
    int lastRc_ = 0;
};

class Storage {
public:
    struct OpenResult {
        std::unique_ptr<Storage> storage;  // null when the game must not start
        std::string error;                 // why, in plain words (no secrets)
    };
    // Opens (creating when missing) both files in settings.dataDir, importing
    // an earlier build's preference file found there.
    static OpenResult Open(const StorageSettings& settings);

    ~Storage();  // commits the pending frame, then closes
    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;

    DocumentDb& General() { return *general_; }
    DocumentDb& Persistent() { return *persistent_; }
    PrefStore& Prefs() { return *prefs_; }

    // Commits the frame's writes, if any. False when the commit failed, or
    // when a read or write of the frame failed (a refused write is never
    // committed without the rest of its frame): the frame's writes are then
    // rolled back and the preference cache reloaded, so memory and disk agree
    // again.
    bool CommitFrame();
    bool FrameOpen() const { return frameOpen_; }
    // Rolls the frame's writes back on purpose (a whole-save replacement
    // that found a fault half-way): memory is reloaded and watchers told,
    // as after a refused commit, but it is no failure to save.
    void AbandonFrame();

    // Whether the files take writes. A failed commit starts a run of
    // failures; the next commit that writes something ends it. A file the
    // system only lets us read (a read-only folder or file) starts one at
    // open.
    bool SavingFails() const { return savingFails_; }
    // Runs of failures so far: a new number means the player has not been
    // told about this one yet.
    int FailureRuns() const { return failureRuns_; }
    // While saving fails: commits what the frame holds so far, then a small
    // write of its own, and says whether the files took both. Lets a caller
    // check before an action that must not happen unsaved.
    bool RetrySaving();
    // After every rolled-back frame, once the preference cache shows what the
    // files hold again: whoever keeps stored state in memory (characters,
    // lists) must reload it, or a later frame that commits would write the
    // rolled-back values. A watcher lives as long as `owner` does.
    void WatchRollbacks(std::weak_ptr<const void> owner, std::function<void()> reload);

    const std::vector<RecoveredFile>& Recovered() const { return recovered_; }
    const std::vector<RestoredFile>& Restored() const { return restored_; }
    const std::optional<SetAsideOffer>& Offered() const { return offered_; }
    // The player chose: the copies become "<file>.restored-<UTC time>" when
    // brought back (their content now in the files), "<file>.kept-<UTC
    // time>" when the current game stays. False when a rename failed.
    bool SettleOffer(bool broughtBack);
    const OpenTimings& Timings() const { return timings_; }
    const std::string& DataDir() const { return dataDir_; }
    std::string CipherVersion() const;
    // Waits until the checkpoint worker has nothing left to do; false when
    // it still had after `limit`. For a caller that needs the logs copied
    // (a test, a benchmark between its runs).
    bool WaitForCheckpoints(std::chrono::milliseconds limit);

    // For the stores on this connection.
    Statement Prepare(const std::string& sql);
    void BeginWrite();  // opens the frame transaction when none is open
    bool Exec(const char* sql);
    int Changes() const;  // rows changed by the last write statement
    // A store made the table of a collection in this frame.
    void CollectionMade(const std::string& schema, std::string_view name);

private:
    explicit Storage(sqlite3* db, std::string dataDir, int lockFd);
    void AfterRollback();
    // A write of this frame did not happen (I/O error, disk full): the frame
    // must not commit without it.
    void StatementFailed(int rc);
    void NoteFailure();
    void TellWatchers();
    // The frame numbers both files carry.
    std::int64_t StampOf(const char* schema);  // 0 when the file has none yet, -1 when it cannot be read
    bool EnsureStamp(const char* schema);
    // Notes the writes into the collection's table of "123" for the copy.
    bool TrackPersistentCollection(std::string_view name);
    // Puts the copy of the frame's "123" half into "314", numbered `frame`.
    bool WriteCopy(std::int64_t frame);
    // Writes the copy "314" holds (of frame `frame`) into "123", in the
    // open transaction.
    bool ApplyCopy(std::int64_t frame);
    // A frame whose "123" half only "314" holds is written into "123", in
    // a transaction of its own. True when there is none (any more).
    bool FinishPendingFrame();
    bool CommitWhilePending();
    void ReleaseGate();

    sqlite3* db_;
    std::string dataDir_;
    int lockFd_ = -1;  // game.lock, held for the life of the storage
    std::unordered_map<std::string, sqlite3_stmt*> cache_;
    bool frameOpen_ = false;
    bool frameFailed_ = false;
    bool savingFails_ = false;
    int failureRuns_ = 0;
    std::int64_t changesAtBegin_ = 0;  // rows written on the connection when the frame began
    std::int64_t stamp_ = 0;           // the number of the last frame that wrote both files
    bool copyPending_ = false;         // "314" holds a frame's "123" half that "123" lacks
    bool persistentWalLater_ = false;  // "123" was empty at open: its log starts after its first frame
    std::unique_ptr<Checkpointer> checkpointer_;
    std::unique_lock<std::mutex> gate_;  // held from a frame's first write to its commit
    struct Watcher {
        std::weak_ptr<const void> owner;
        std::function<void()> reload;
    };
    std::vector<Watcher> watchers_;
    std::unique_ptr<DocumentDb> general_;
    std::unique_ptr<DocumentDb> persistent_;
    std::unique_ptr<PrefStore> prefs_;
    std::vector<RecoveredFile> recovered_;
    std::vector<RestoredFile> restored_;
    std::optional<SetAsideOffer> offered_;
    OpenTimings timings_;

    friend struct StorageOpener;
    friend class Statement;
};

// The game's storage. The app opens it at start-up (OpenShared) and registers
// CommitFrame() as the last end-of-frame hook; tests install their own.
// Returns the reason when the files cannot be opened (empty on success).
std::string OpenShared(const StorageSettings& settings);
Storage* Shared();                              // null until opened
void SetShared(std::unique_ptr<Storage> storage);  // replaces (and closes) the current one
// End-of-frame hook: commits the shared storage's frame. False on a failed commit.
bool CommitFrame();

}  // namespace platform::storage
