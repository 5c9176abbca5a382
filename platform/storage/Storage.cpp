#include "platform/storage/Storage.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/core/Log.h"
#include "platform/clock/Clock.h"
#include "platform/storage/DocumentDb.h"
#include "platform/storage/KeyDerivation.h"
#include "platform/storage/PrefStore.h"
#include "platform/storage/SaveContentOf.h"

namespace platform::storage {

namespace fs = std::filesystem;

// ---- Statement -----------------------------------------------------------

Statement::~Statement() {
    if (stmt_) {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
}

void Statement::Bind(int index, std::int64_t value) {
    if (stmt_) sqlite3_bind_int64(stmt_, index, value);
}
void Statement::Bind(int index, double value) {
    if (stmt_) sqlite3_bind_double(stmt_, index, value);
}
void Statement::Bind(int index, std::string_view text) {
    if (stmt_) sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}
void Statement::BindNull(int index) {
    if (stmt_) sqlite3_bind_null(stmt_, index);
}

bool Statement::Step() {
    if (!stmt_) return false;
    lastRc_ = sqlite3_step(stmt_);
    if (lastRc_ == SQLITE_ROW) return true;
    // A taken id or unique field is an answer, not a fault.
    if (lastRc_ != SQLITE_DONE && (lastRc_ & 0xff) != SQLITE_CONSTRAINT) {
        engine::Log::Error("storage: ", sqlite3_errmsg(db_));
        // A read that fails on I/O makes the engine roll the frame back on
        // its own (BeginWrite and CommitFrame see that); a write may fail
        // alone, leaving the rest of the frame in place.
        if (owner_ && !sqlite3_stmt_readonly(stmt_)) owner_->StatementFailed(lastRc_);
    }
    return false;
}

bool Statement::Run() {
    if (!stmt_) return false;
    while (Step()) {
    }
    return lastRc_ == SQLITE_DONE;
}

int Statement::ColumnType(int col) const { return stmt_ ? sqlite3_column_type(stmt_, col) : SQLITE_NULL; }
std::int64_t Statement::Int(int col) const { return stmt_ ? sqlite3_column_int64(stmt_, col) : 0; }
double Statement::Double(int col) const { return stmt_ ? sqlite3_column_double(stmt_, col) : 0.0; }
std::string Statement::Text(int col) const {
    if (!stmt_) return {};
    const auto* p = sqlite3_column_text(stmt_, col);
    const int n = sqlite3_column_bytes(stmt_, col);
    return p ? std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(n)) : std::string();
}

// ---- opening ---------------------------------------------------------------

namespace {

struct FileSpec {
    const char* file;
    const char* schema;
};
// The files on the game's connection. An earlier build's preference file is
// checked with them at open and attached only to be imported.
constexpr FileSpec kFiles[] = {{kGeneralFile, "main"}, {kPersistentFile, "persist"}};
constexpr FileSpec kLegacyPrefs = {kLegacyPrefsFile, "legacy"};
constexpr FileSpec kCheckedFiles[] = {kFiles[0], kFiles[1], kLegacyPrefs};

double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Master keys derived during this open, by salt: one on a normal start.
class KeyRing {
public:
    KeyRing(std::string_view password, int iterations, OpenTimings& timings)
        : password_(password), iterations_(iterations), timings_(timings) {}

    void Seed(const Salt& salt, const MasterKey& key) { keys_.emplace_back(salt, key); }

    std::string SpecFor(const Salt& salt, std::string_view fileName) {
        const MasterKey* master = nullptr;
        for (auto& [s, k] : keys_) {
            if (s == salt) master = &k;
        }
        if (!master) {
            const auto start = std::chrono::steady_clock::now();
            keys_.emplace_back(salt, MasterKey::Derive(password_, salt, iterations_));
            timings_.keyDerivationMs += MsSince(start);
            ++timings_.derivations;
            master = &keys_.back().second;
        }
        FileKey key = master->ForFile(fileName);
        std::string keyPragma = RawKeySpec(key, salt);
        key.fill(0);
        return keyPragma;
    }

private:
    std::string_view password_;
    int iterations_;
    OpenTimings& timings_;
    std::vector<std::pair<Salt, MasterKey>> keys_;
};

constexpr int kBusyWaitMs = 500;

bool NonEmptyFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec) && fs::file_size(p, ec) > 0 && !ec;
}

bool EmptyFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec) && fs::file_size(p, ec) == 0 && !ec;
}

// The cipher writes whole pages; a file that is not a whole number of them
// was cut short (or grown) by something else.
constexpr std::uintmax_t kCipherPageSize = 4096;
bool WholePages(const fs::path& p) {
    std::error_code ec;
    const auto size = fs::file_size(p, ec);
    return !ec && size % kCipherPageSize == 0;
}

// Documents in every collection of a readable file; -1 when it cannot be
// counted.
long long CountDocuments(const fs::path& path, const std::string& keySpec) {
    sqlite3* db = nullptr;
    long long total = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK &&
        sqlite3_key_v2(db, "main", keySpec.data(), static_cast<int>(keySpec.size())) == SQLITE_OK) {
        std::vector<std::string> tables;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table' AND name GLOB 'doc_*'", -1, &st,
                               nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                const auto* txt = sqlite3_column_text(st, 0);
                if (txt) tables.emplace_back(reinterpret_cast<const char*>(txt));
            }
        }
        sqlite3_finalize(st);
        total = 0;
        for (const auto& t : tables) {
            // The name comes from the file itself: quoted as an identifier.
            std::string quoted = "\"";
            for (char c : t) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
            quoted += "\"";
            st = nullptr;
            if (sqlite3_prepare_v2(db, ("SELECT count(*) FROM " + quoted).c_str(), -1, &st, nullptr) == SQLITE_OK &&
                sqlite3_step(st) == SQLITE_ROW) {
                total += sqlite3_column_int64(st, 0);
            } else {
                total = -1;
            }
            sqlite3_finalize(st);
            if (total < 0) break;
        }
    }
    sqlite3_close_v2(db);
    return total;
}

// Empty when the file reads back whole with this key; else the reason.
// quick_check walks every page, so a wrong key, a foreign file or a cut-off
// tail shows up now rather than in the middle of a save. A hot journal left
// by a crash is rolled back here, as on any open, and a log is read in and,
// when this connection closes, copied back. `inUse` is set when the
// file could not be read because another connection holds it locked (a
// second copy of the game in the middle of a save): nothing wrong with it.
std::string VerifyFile(const fs::path& path, const std::string& keySpec, bool& inUse) {
    sqlite3* db = nullptr;
    std::string problem;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_key_v2(db, "main", keySpec.data(), static_cast<int>(keySpec.size()));
    if (rc == SQLITE_OK) {
        // Another process's commit holds its lock for milliseconds: wait it out.
        sqlite3_busy_timeout(db, kBusyWaitMs);
        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(st);
            if (rc == SQLITE_ROW) {
                const auto* txt = sqlite3_column_text(st, 0);
                const std::string verdict = txt ? reinterpret_cast<const char*>(txt) : "";
                if (verdict != "ok") problem = "integrity check: " + verdict;
                rc = SQLITE_OK;
            }
        }
        if (rc != SQLITE_OK && problem.empty()) problem = sqlite3_errmsg(db);
        inUse = (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
        sqlite3_finalize(st);
    } else {
        problem = db ? sqlite3_errmsg(db) : "cannot open";
    }
    sqlite3_close_v2(db);
    return problem;
}

std::string Stamp() {
    const std::time_t t = std::chrono::system_clock::to_time_t(clock::Now());
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

// A save file's journal, write-ahead log and the log's index belong to it:
// they move with it, or the log would be read into whatever file takes its
// name.
constexpr const char* kCompanions[] = {"-journal", "-wal", "-shm"};

bool IsCompanion(std::string_view name) {
    return std::any_of(std::begin(kCompanions), std::end(kCompanions), [&](const char* c) { return name.ends_with(c); });
}

void MoveCompanions(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    for (const char* c : kCompanions) {
        const fs::path companion = from.string() + c;
        if (fs::exists(companion, ec)) fs::rename(companion, to.string() + c, ec);
    }
}

// Renames a file (and its journal or log) out of the way, to "<name>.<why>-<UTC
// time>". Returns the new path, or nullopt when the rename failed.
// `namedAs` gives the name when it is not the file's own (a set-aside copy
// settled under its save's name).
std::optional<fs::path> MoveAside(const fs::path& path, const char* why, const fs::path& namedAs = {}) {
    const std::string base = (namedAs.empty() ? path : namedAs).string() + "." + why + "-" + Stamp();
    fs::path target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
    fs::rename(path, target, ec);
    if (ec) return std::nullopt;
    MoveCompanions(path, target);
    return target;
}

std::string CipherVersionOf(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    std::string version;
    if (sqlite3_prepare_v2(db, "PRAGMA cipher_version", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
        const auto* txt = sqlite3_column_text(st, 0);
        if (txt) version = reinterpret_cast<const char*>(txt);
    }
    sqlite3_finalize(st);
    return version;
}

// Each file's stamp table: the number of the last frame that wrote both
// files, as far as this file knows, and a counter that a write which must
// reach the log (to start it) moves on: a row written unchanged is not
// written at all.
constexpr const char* kStampTable = "frame_stamp";

}  // namespace

// ---- checkpoints -----------------------------------------------------------

// Copies the write-ahead logs back into their files on a thread of its own,
// with a connection of its own per file, so that the syncs of a checkpoint
// never fall on a frame. A log that is wholly copied is started over with a
// small write made here too: the first commit into a fresh log syncs its
// header as well, and that sync belongs here, not to the next frame.
class Checkpointer {
public:
    struct File {
        std::string path;
        std::string keySpec;  // wiped by the caller after Start
    };

    static std::unique_ptr<Checkpointer> Start(const std::vector<File>& files, int pages) {
        auto c = std::unique_ptr<Checkpointer>(new Checkpointer(pages));
        for (const auto& f : files) {
            sqlite3* db = nullptr;
            int rc = sqlite3_open_v2(f.path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
            if (rc == SQLITE_OK) rc = sqlite3_key_v2(db, "main", f.keySpec.data(), static_cast<int>(f.keySpec.size()));
            if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
            if (rc == SQLITE_OK) rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) {
                engine::Log::Warn("storage: no checkpoint connection (", db ? sqlite3_errmsg(db) : "out of memory", ")");
                sqlite3_close_v2(db);
                return nullptr;
            }
            sqlite3_wal_autocheckpoint(db, 0);
            c->files_.push_back(db);
        }
        c->wanted_.assign(c->files_.size(), false);
        c->thread_ = std::thread([raw = c.get()] { raw->Run(); });
        return c;
    }

    ~Checkpointer() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
        for (sqlite3* db : files_) sqlite3_close_v2(db);
    }

    // Frames and the worker's own write take turns through it.
    std::mutex& Gate() { return gate_; }

    // After every commit on the game's connection: file `index`'s log now
    // holds `frames` pages.
    void LogGrew(std::size_t index, int frames) {
        if (frames < threshold_ || index >= wanted_.size()) return;
        {
            std::lock_guard lock(mutex_);
            wanted_[index] = true;
        }
        wake_.notify_all();
    }

    bool WaitIdle(std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex_);
        return idle_.wait_for(lock, limit, [&] { return !busy_ && std::none_of(wanted_.begin(), wanted_.end(), [](bool w) { return w; }); });
    }

private:
    explicit Checkpointer(int pages) : threshold_(std::max(pages, 1)) {}

    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stop_ || std::any_of(wanted_.begin(), wanted_.end(), [](bool w) { return w; }); });
            if (stop_) return;
            std::vector<bool> todo(wanted_.size(), false);
            todo.swap(wanted_);
            busy_ = true;
            lock.unlock();
            for (std::size_t i = 0; i < todo.size(); ++i) {
                if (todo[i]) Checkpoint(files_[i]);
            }
            lock.lock();
            busy_ = false;
            idle_.notify_all();
        }
    }

    // True when the log is copied whole.
    static bool CopyLog(sqlite3* db) {
        // A read first: the connection finds the log of a file that was
        // still empty when it opened.
        sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        int frames = 0;
        int copied = 0;
        const int rc = sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, &frames, &copied);
        if (rc != SQLITE_OK) {
            engine::Log::Error("storage: checkpoint failed: ", sqlite3_errmsg(db));
            return false;
        }
        return frames > 0 && copied == frames;
    }

    void Checkpoint(sqlite3* db) {
        // The bulk of the copy while frames go on saving; what they commit
        // meanwhile is copied by the next rounds, which are short.
        bool whole = false;
        for (int round = 0; round < 3 && !whole; ++round) whole = CopyLog(db);
        // Then the turn: a frame that is saving finishes first, and no new
        // one starts until the log is started over (the frame would read
        // from before that write, and then could not write).
        std::unique_lock gate(gate_);
        // Frames committed since the copy above.
        if (!whole && !CopyLog(db)) return;
        const std::string restart = std::string("BEGIN IMMEDIATE; UPDATE ") + kStampTable + " SET turn=turn+1; COMMIT";
        if (sqlite3_exec(db, restart.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            engine::Log::Warn("storage: the log could not be started over: ", sqlite3_errmsg(db));
            if (sqlite3_get_autocommit(db) == 0) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }

    int threshold_;
    std::vector<sqlite3*> files_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::vector<bool> wanted_;
    bool busy_ = false;
    bool stop_ = false;
    std::mutex gate_;
};

// Opening, step by step. Each step either succeeds or sets the reason the
// game must not start and returns false; nothing after a failed step runs.
struct StorageOpener {
    explicit StorageOpener(const StorageSettings& wanted)
        : settings(wanted), keys(wanted.password, wanted.kdfIterations, timings) {}

    Storage::OpenResult Run() {
        const auto start = std::chrono::steady_clock::now();
        if (!CheckSettings() || !PrepareFolder() || !LockFolder() || !CheckCipherLinked()) return std::move(result);
        UsePrefetchedKey();
        if (!SetAsideUnreadableFiles() || !BringBackSetAside()) return std::move(result);
        ChooseInstallSalt();
        persistentExisted = NonEmptyFile(dir / kPersistentFile);
        if (!OpenConnection() || !ConfigureJournals() || !PrepareFrameStamps() || !PrepareStores() ||
            !ImportLegacyPrefs() || !CommitSchema() || !CloseLegacyPrefs())
            return std::move(result);
        KeepLegacyPrefsAside();
        NoteReadOnlyFiles();
        StartCheckpoints();
        storage->recovered_ = std::move(recovered);
        storage->restored_ = std::move(restored);
        storage->offered_ = std::move(offer);
        timings.totalMs = MsSince(start);
        storage->timings_ = timings;
        result.storage = std::move(storage);
        return std::move(result);
    }

private:
    bool Fail(std::string why) {
        result.error = std::move(why);
        return false;
    }
    // The engine's last error on the game's connection.
    std::string DbError() const { return storage ? sqlite3_errmsg(storage->db_) : "no connection"; }

    bool CheckSettings() {
        if (settings.password.empty()) return Fail("The save password setting is empty.");
        return true;
    }

    bool PrepareFolder() {
        std::error_code ec;
        dir = fs::absolute(settings.dataDir, ec);
        fs::create_directories(dir, ec);
        if (ec || !fs::is_directory(dir)) return Fail("The save folder " + dir.string() + " cannot be created.");
        return true;
    }

    // A plain SQLite library linked in by mistake would write the saves in
    // the clear; the cipher pragma only answers when the codec is there.
    // Before any file is looked at: a second copy must not set aside, or
    // even read, files the first one is writing.
    bool LockFolder() {
        const fs::path path = dir / kLockFile;
        lockFd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        // A folder we may only read can still be locked through a lock
        // file left there; without one there is nothing to guard, since
        // no copy can write there.
        if (lockFd < 0) lockFd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (lockFd < 0) {
            engine::Log::Warn("storage: no lock file in ", dir.string(), " (", std::strerror(errno), "); going on without");
            return true;
        }
        if (::flock(lockFd, LOCK_EX | LOCK_NB) == 0) return true;
        const int err = errno;
        ::close(lockFd);
        lockFd = -1;
        if (err == EWOULDBLOCK)
            return Fail("The save folder " + dir.string() + " is in use by another running copy of the game.");
        return Fail("The save folder " + dir.string() + " cannot be locked: " + std::strerror(err));
    }

    bool CheckCipherLinked() {
        sqlite3* probe = nullptr;
        sqlite3_open_v2(":memory:", &probe, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        const std::string version = probe ? CipherVersionOf(probe) : "";
        // A file we cannot decrypt is handled (and logged once) when the
        // files are checked; the cipher's own per-page error lines would
        // only repeat it.
        if (probe && !version.empty()) sqlite3_exec(probe, "PRAGMA cipher_log_level = NONE", nullptr, nullptr, nullptr);
        sqlite3_close_v2(probe);
        if (version.empty()) return Fail("The storage library has no encryption (cipher_version is empty); refusing to start.");
        return true;
    }

    void UsePrefetchedKey() {
        if (!settings.prefetchedKey) return;
        const auto waitStart = std::chrono::steady_clock::now();
        if (const MasterKey* key = settings.prefetchedKey->Wait(settings.password, settings.kdfIterations)) {
            keys.Seed(settings.prefetchedKey->SaltUsed(), *key);
            prefetchedSalt = settings.prefetchedKey->SaltUsed();
        }
        timings.keyWaitMs = MsSince(waitStart);
    }

    // Checks every existing file on its own, and moves aside what cannot be
    // read, before the game's connection touches anything.
    bool SetAsideUnreadableFiles() {
        bool anyNonEmpty = false;
        for (const auto& f : kCheckedFiles) {
            const fs::path path = dir / f.file;
            std::error_code ec;
            const auto status = fs::status(path, ec);
            if (fs::exists(status) && !fs::is_regular_file(status))
                return Fail("The save file " + path.string() + " is not a regular file; refusing to start.");
            anyNonEmpty = anyNonEmpty || NonEmptyFile(path);
        }
        for (const auto& f : kCheckedFiles) {
            const fs::path path = dir / f.file;
            // Every open writes the preference table into "314", so an
            // empty "314" beside saves that are not empty lost what it held;
            // alone (a first start cut short) it is just new. The other
            // files stay empty until something is stored in them.
            const bool empty = f.file == std::string_view(kGeneralFile) && EmptyFile(path);
            if (!NonEmptyFile(path) && !(empty && anyNonEmpty)) continue;
            const auto salt = ReadFileSalt(path.string());
            std::string problem = empty ? "empty file" : "file shorter than its header";
            bool damaged = true;
            bool inUse = false;
            if (salt) {
                std::string keyPragma = keys.SpecFor(*salt, f.file);
                problem = VerifyFile(path, keyPragma, inUse);
                WipeString(keyPragma);
                // The key fit and the pages are broken, or pages are missing:
                // damage. Otherwise the password does not fit (or it is no save).
                damaged = problem.starts_with("integrity check") || problem.find("malformed") != std::string::npos ||
                          !WholePages(path);
            }
            // Moving it aside would take a sound save away from the copy of
            // the game that is writing it.
            if (inUse) return Fail("The save file " + path.string() + " is in use by another running copy of the game.");
            if (problem.empty()) continue;
            const auto moved = MoveAside(path, "unreadable");
            if (!moved) return Fail("The save file " + path.string() + " cannot be read and cannot be moved aside.");
            engine::Log::Warn("storage: ", f.file, " could not be read (", problem, "); moved aside to ", moved->string());
            recovered.push_back({f.file, moved->string(), problem, damaged});
        }
        return true;
    }

    // The newest set-aside copy of `file` that opens with this start's
    // password, or nothing.
    std::optional<fs::path> ReadableSetAside(const char* file) {
        const std::string prefix = std::string(file) + ".unreadable-";
        std::vector<fs::path> copies;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir, ec)) {
            const std::string name = e.path().filename().string();
            if (name.starts_with(prefix) && !IsCompanion(name) && NonEmptyFile(e.path())) copies.push_back(e.path());
        }
        std::sort(copies.begin(), copies.end(), std::greater<>());
        for (const auto& copy : copies) {
            const auto salt = ReadFileSalt(copy.string());
            if (!salt) continue;
            std::string keyPragma = keys.SpecFor(*salt, file);
            bool inUse = false;
            const bool readable = VerifyFile(copy, keyPragma, inUse).empty();
            WipeString(keyPragma);
            if (readable) return copy;
        }
        return std::nullopt;
    }

    // Whether the game now in the folder holds any document (a character,
    // a history, an unlock...). Preferences alone (a language, a starter
    // choice) are not a game worth keeping over one set aside.
    bool CurrentGameHasProgress() {
        for (const auto& f : kFiles) {
            const fs::path path = dir / f.file;
            if (!NonEmptyFile(path)) continue;
            const auto salt = ReadFileSalt(path.string());
            if (!salt) return true;
            std::string keyPragma = keys.SpecFor(*salt, f.file);
            const long long docs = CountDocuments(path, keyPragma);
            WipeString(keyPragma);
            if (docs != 0) return true;
        }
        return false;
    }

    // A save set aside by an earlier start (most often one with a wrong
    // password) that this start's password opens comes back, as long as
    // the game that took its place holds no progress; that game's files are
    // set aside in turn, never deleted.
    bool BringBackSetAside() {
        std::vector<std::pair<const FileSpec*, fs::path>> found;
        for (const auto& f : kFiles) {
            if (auto copy = ReadableSetAside(f.file)) found.emplace_back(&f, *copy);
        }
        if (found.empty()) return true;
        if (CurrentGameHasProgress()) {
            engine::Log::Warn("storage: a set-aside save opens with this password, but the current game has progress; "
                              "the player is asked");
            OfferSetAside(found);
            return true;
        }
        for (const auto& [f, copy] : found) {
            const fs::path path = dir / f->file;
            std::string replacedTo;
            std::error_code ec;
            if (fs::exists(path, ec)) {
                const auto moved = MoveAside(path, "replaced");
                if (!moved) return Fail("The save file " + path.string() + " cannot be moved aside.");
                replacedTo = moved->string();
            }
            fs::rename(copy, path, ec);
            if (ec) return Fail("The set-aside save " + copy.string() + " cannot be brought back: " + ec.message());
            MoveCompanions(copy, path);
            engine::Log::Line("storage: brought back ", copy.string(), " as ", f->file);
            restored.push_back({f->file, copy.string(), replacedTo});
        }
        return true;
    }

    // Reads the set-aside copies (one connection, the second attached) so
    // the game can show what they hold next to the current game.
    void OfferSetAside(const std::vector<std::pair<const FileSpec*, fs::path>>& found) {
        sqlite3* db = nullptr;
        SetAsideOffer out;
        bool ok = sqlite3_open_v2(found.front().second.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) ==
                  SQLITE_OK;
        const char* generalSchema = nullptr;
        const char* persistSchema = nullptr;
        for (std::size_t i = 0; ok && i < found.size(); ++i) {
            const auto& [f, copy] = found[i];
            const auto salt = ReadFileSalt(copy.string());
            std::string keyPragma = salt ? keys.SpecFor(*salt, f->file) : std::string();
            const char* schema = i == 0 ? "main" : "offered";
            if (i == 0) {
                ok = salt && sqlite3_key_v2(db, "main", keyPragma.data(), static_cast<int>(keyPragma.size())) == SQLITE_OK;
            } else {
                sqlite3_stmt* st = nullptr;
                ok = salt && sqlite3_prepare_v2(db, "ATTACH DATABASE ?1 AS offered KEY ?2", -1, &st, nullptr) == SQLITE_OK;
                if (ok) {
                    sqlite3_bind_text(st, 1, copy.c_str(), -1, SQLITE_TRANSIENT);
                    sqlite3_bind_text(st, 2, keyPragma.data(), static_cast<int>(keyPragma.size()), SQLITE_TRANSIENT);
                    ok = sqlite3_step(st) == SQLITE_DONE;
                }
                sqlite3_finalize(st);
            }
            WipeString(keyPragma);
            (f->file == std::string_view(kGeneralFile) ? generalSchema : persistSchema) = schema;
            out.files.push_back({f->file, copy.string()});
        }
        if (ok) ok = ReadSaveContentOf(db, generalSchema, persistSchema, out.content);
        sqlite3_close_v2(db);
        if (!ok) {
            engine::Log::Warn("storage: the set-aside save could not be read for the offer; it stays set aside");
            return;
        }
        offer = std::move(out);
    }

    void ChooseInstallSalt() {
        for (const auto& f : kCheckedFiles) {
            if (installSalt) break;
            const fs::path path = dir / f.file;
            if (NonEmptyFile(path)) installSalt = ReadFileSalt(path.string());
        }
        if (!installSalt) installSalt = prefetchedSalt ? *prefetchedSalt : RandomSalt();
    }

    // The key for a file: under its own salt when it exists, else under the
    // install's salt (a new file joins the others).
    std::string KeySpecFor(const FileSpec& f) {
        const fs::path path = dir / f.file;
        const auto salt = NonEmptyFile(path) ? ReadFileSalt(path.string()) : std::nullopt;
        return keys.SpecFor(salt ? *salt : *installSalt, f.file);
    }

    // "314" as the connection's main schema, then the other files attached.
    bool OpenConnection() {
        sqlite3* db = nullptr;
        const fs::path mainPath = dir / kFiles[0].file;
        int rc = sqlite3_open_v2(mainPath.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        if (rc == SQLITE_OK) {
            std::string keyPragma = KeySpecFor(kFiles[0]);
            rc = sqlite3_key_v2(db, "main", keyPragma.data(), static_cast<int>(keyPragma.size()));
            WipeString(keyPragma);
        }
        if (rc != SQLITE_OK) {
            std::string why = std::string("The save file 314 cannot be opened: ") + (db ? sqlite3_errmsg(db) : "out of memory");
            sqlite3_close_v2(db);
            return Fail(std::move(why));
        }
        storage.reset(new Storage(db, dir.string(), lockFd));
        lockFd = -1;  // the storage holds it now
        for (std::size_t i = 1; i < std::size(kFiles); ++i) {
            if (!Attach(kFiles[i])) return Fail(std::string("The save file ") + kFiles[i].file + " cannot be opened: " + DbError());
        }
        return true;
    }

    // ATTACH with the file's key. The statement holds the key text in its
    // bindings until it is finalized, so it is dropped from the cache at
    // once, and our copy of the text is wiped.
    bool Attach(const FileSpec& f) {
        std::string keyPragma = KeySpecFor(f);
        bool ok = false;
        {
            Statement attach = storage->Prepare(std::string("ATTACH DATABASE ?1 AS ") + f.schema + " KEY ?2");
            attach.Bind(1, (dir / f.file).string());
            attach.Bind(2, keyPragma);
            ok = attach.Run();
        }
        WipeString(keyPragma);
        for (auto& [sql, st] : storage->cache_) sqlite3_finalize(st);
        storage->cache_.clear();
        return ok;
    }

    bool ConfigureJournals() {
        // The checkpoint worker's write holds a file for the time of two
        // syncs; a write outside the frames waits that out.
        sqlite3_busy_timeout(storage->db_, kBusyWaitMs);
        for (const auto& f : kFiles) {
            const std::string s = f.schema;
            if (!storage->Exec(("PRAGMA " + s + ".synchronous=FULL").c_str()) ||
                !storage->Exec(("SELECT count(*) FROM " + s + ".sqlite_master").c_str()))
                return Fail(std::string("The save file ") + f.file + " cannot be read: " + DbError());
            // A "123" that holds nothing yet stays so until a frame stores
            // something there (switching it now would write its first
            // page); it gets its log after that frame.
            if (f.file == std::string_view(kPersistentFile) && !persistentExisted) {
                storage->persistentWalLater_ = true;
                continue;
            }
            std::string mode;
            {
                Statement st = storage->Prepare("PRAGMA " + s + ".journal_mode=WAL");
                if (st.Step()) mode = st.Text(0);
            }
            for (auto& [sql, st] : storage->cache_) sqlite3_finalize(st);
            storage->cache_.clear();
            if (mode != "wal") {
                // A file the system lets us only read keeps its journal; no
                // frame will be saved into it anyway (NoteReadOnlyFiles).
                if (sqlite3_db_readonly(storage->db_, f.schema) == 1) continue;
                return Fail(std::string("The save file ") + f.file + " cannot keep a write-ahead log: " + DbError());
            }
        }
        return true;
    }

    // The frame stamps, the copy of the "123" half of the last frame that
    // wrote both files, and the triggers that note what a frame writes into
    // "123". A copy that "123" lacks (the last run ended between the two
    // commits of a frame) is written into "123" now. Every open writes both
    // stamps, so each log's header is written and synced here, at the
    // start, rather than by the first frame.
    // A write after a read in the same transaction gets no busy wait from
    // the engine when another connection is writing the log: the whole step
    // is tried again for as long as a commit may take.
    bool PrepareFrameStamps() {
        const auto start = std::chrono::steady_clock::now();
        for (;;) {
            busy = false;
            if (TryPrepareFrameStamps()) return true;
            if (!busy || MsSince(start) > kBusyWaitMs) return false;
            if (sqlite3_get_autocommit(storage->db_) == 0) sqlite3_exec(storage->db_, "ROLLBACK", nullptr, nullptr, nullptr);
            storage->frameOpen_ = false;
            storage->frameFailed_ = false;
            result.error.clear();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    bool TryPrepareFrameStamps() {
        MakeDocumentStores();
        if (!CompleteInterruptedFrame()) return false;
        storage->BeginWrite();
        for (const auto& f : kFiles) {
            // Nothing is saved into a file we may only read; a "123" that
            // holds nothing yet gets its stamp with its first collection.
            if (sqlite3_db_readonly(storage->db_, f.schema) == 1) continue;
            if (f.file == std::string_view(kPersistentFile) && !persistentExisted) continue;
            if (!storage->EnsureStamp(f.schema) ||
                !storage->Exec((std::string("UPDATE ") + f.schema + "." + kStampTable + " SET turn=turn+1").c_str())) {
                const int rc = sqlite3_errcode(storage->db_);
                // Held by a program that writes it without the folder's lock
                // (an older build): not ours to move aside or to write.
                busy = rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
                if (busy)
                    return Fail(std::string("The save file ") + (dir / f.file).string() +
                                " is in use by another running copy of the game.");
                return Fail(std::string("The save file ") + f.file + " cannot be written: " + DbError());
            }
        }
        if (!storage->Exec("CREATE TABLE IF NOT EXISTS main.frame_copy(seq INTEGER PRIMARY KEY, kind INTEGER NOT NULL, "
                           "coll TEXT NOT NULL, field TEXT, uniq INTEGER, id, doc TEXT)"))
            return Fail("The save files cannot be prepared: " + DbError());
        std::vector<std::string> collections;
        {
            Statement st = storage->Prepare("SELECT substr(name, 5) FROM persist.sqlite_master WHERE type='table' AND name GLOB 'doc_*'");
            while (st.Step()) collections.push_back(st.Text(0));
        }
        for (const auto& c : collections) {
            if (!storage->TrackPersistentCollection(c)) return Fail("The save file 123 cannot be prepared: " + DbError());
        }
        const std::int64_t general = storage->StampOf("main");
        const std::int64_t persistent = storage->StampOf("persist");
        if (general < 0 || persistent < 0) return Fail("The save files cannot be read: " + DbError());
        storage->stamp_ = std::max(general, persistent);
        return true;
    }

    // The last run ended between the two commits of a frame: "123" gets
    // its half from the copy in "314", in a commit of its own, before this
    // open writes anything (the copy is only good on top of the "123" it
    // was made for). Not a "123" that is not the one the copy was made for:
    // a fresh one in place of a set-aside file, or one brought back without
    // its "314".
    bool CompleteInterruptedFrame() {
        // What a frame writes into "123" is noted here, by the triggers of
        // this connection; nothing of it is stored.
        if (!storage->Exec("CREATE TEMP TABLE IF NOT EXISTS persist_touched(coll TEXT NOT NULL, id NOT NULL, "
                           "PRIMARY KEY(coll, id)) WITHOUT ROWID"))
            return Fail("The save files cannot be prepared: " + DbError());
        const std::int64_t general = storage->StampOf("main");
        const std::int64_t persistent = storage->StampOf("persist");
        if (general < 0 || persistent < 0) return Fail("The save files cannot be read: " + DbError());
        auto named = [](const auto& list, const char* file) {
            return std::any_of(list.begin(), list.end(), [&](const auto& r) { return r.fileName == file; });
        };
        const bool sameFiles = !named(recovered, kPersistentFile) &&
                               named(restored, kPersistentFile) == named(restored, kGeneralFile);
        if (!sameFiles || persistent != general - 1 || sqlite3_db_readonly(storage->db_, "persist") == 1) return true;
        storage->copyPending_ = true;
        if (storage->FinishPendingFrame()) return true;
        storage->copyPending_ = false;
        const int rc = sqlite3_errcode(storage->db_);
        busy = rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
        return Fail("The save file 123 cannot be completed: " + DbError());
    }

    // The stores on the connection. An earlier build's preference file
    // (readable: it was moved aside otherwise) is attached first when the
    // table is still to be made, to be imported by the transaction that
    // creates it: a crash either leaves both as they were or imports it
    // whole, and an existing table means the import is done.
    void MakeDocumentStores() {
        if (!storage->general_) storage->general_ = std::make_unique<DocumentDb>(*storage, "main");
        if (!storage->persistent_) storage->persistent_ = std::make_unique<DocumentDb>(*storage, "persist");
    }

    bool PrepareStores() {
        MakeDocumentStores();
        storage->prefs_ = std::make_unique<PrefStore>(*storage);
        legacyFound = NonEmptyFile(dir / kLegacyPrefs.file);
        if (legacyFound && !storage->prefs_->TableExists()) {
            importing = Attach(kLegacyPrefs);
            if (!importing) return Fail("The earlier preference file cannot be opened: " + DbError());
        }
        if (!storage->prefs_->Prepare()) return Fail("The preferences cannot be prepared: " + DbError());
        return true;
    }

    bool ImportLegacyPrefs() {
        if (!importing) return true;
        imported = storage->prefs_->Import(kLegacyPrefs.schema);
        if (imported < 0) return Fail("The earlier preference file cannot be imported: " + DbError());
        return true;
    }

    // Schema made by this open goes to disk now, not with the first frame.
    bool CommitSchema() {
        if (!storage->CommitFrame()) return Fail("The save files cannot be written: " + DbError());
        return true;
    }

    bool CloseLegacyPrefs() {
        if (importing && !storage->Exec((std::string("DETACH DATABASE ") + kLegacyPrefs.schema).c_str()))
            return Fail("The earlier preference file cannot be closed: " + DbError());
        return true;
    }

    void StartCheckpoints() {
        if (storage->SavingFails()) return;
        std::vector<Checkpointer::File> files;
        for (const auto& f : kFiles) files.push_back({(dir / f.file).string(), KeySpecFor(f)});
        storage->checkpointer_ = Checkpointer::Start(files, settings.checkpointPages);
        for (auto& f : files) WipeString(f.keySpec);
        if (!storage->checkpointer_) return;  // the engine's own checkpoints then run, on the frame's thread
        sqlite3_wal_hook(
            storage->db_,
            [](void* ctx, sqlite3*, const char* schema, int frames) {
                static_cast<Checkpointer*>(ctx)->LogGrew(std::string_view(schema) == "main" ? 0 : 1, frames);
                return SQLITE_OK;
            },
            storage->checkpointer_.get());
    }

    // Kept, in case a player wants an older build back.
    void KeepLegacyPrefsAside() {
        if (!legacyFound) return;
        const auto moved = MoveAside(dir / kLegacyPrefs.file, "imported");
        if (importing) {
            engine::Log::Line("storage: imported ", imported, " preferences from the earlier file ", kLegacyPrefs.file);
        } else {
            engine::Log::Line("storage: the earlier file ", kLegacyPrefs.file, " was imported before");
        }
        if (moved) {
            engine::Log::Line("storage: ", kLegacyPrefs.file, " renamed to ", moved->string());
        } else {
            // Harmless: the table exists now, so it is never imported again.
            engine::Log::Warn("storage: ", kLegacyPrefs.file, " could not be renamed");
        }
    }

    // The system hands out a read-only file when it will not let us write
    // it: every save would fail, so the failure starts now, not at the
    // player's first wish.
    void NoteReadOnlyFiles() {
        for (const auto& f : kFiles) {
            if (sqlite3_db_readonly(storage->db_, f.schema) == 1) {
                engine::Log::Warn("storage: ", f.file, " can only be read; nothing will be saved");
                storage->NoteFailure();
            }
        }
    }

    const StorageSettings& settings;
    OpenTimings timings;
    KeyRing keys;
    Storage::OpenResult result;
    fs::path dir;
    std::optional<Salt> prefetchedSalt;
    std::optional<Salt> installSalt;
    std::vector<RecoveredFile> recovered;
    std::vector<RestoredFile> restored;
    std::optional<SetAsideOffer> offer;
    std::unique_ptr<Storage> storage;
    bool legacyFound = false;
    bool importing = false;
    bool persistentExisted = false;
    bool busy = false;
    int imported = 0;
    int lockFd = -1;

public:
    ~StorageOpener() {
        if (lockFd >= 0) ::close(lockFd);
    }
};

Storage::OpenResult Storage::Open(const StorageSettings& settings) { return StorageOpener(settings).Run(); }

Storage::Storage(sqlite3* db, std::string dataDir, int lockFd)
    : db_(db), dataDir_(std::move(dataDir)), lockFd_(lockFd) {}

Storage::~Storage() {
    if (frameOpen_ || copyPending_) CommitFrame();
    ReleaseGate();
    // The worker's connections close first: the game's is then the last one
    // on each file, and closing it copies the log back and removes it.
    checkpointer_.reset();
    general_.reset();
    persistent_.reset();
    prefs_.reset();
    for (auto& [sql, st] : cache_) sqlite3_finalize(st);
    sqlite3_close_v2(db_);
    // Closing the descriptor releases the lock, once the files are closed.
    if (lockFd_ >= 0) ::close(lockFd_);
}

std::string Storage::CipherVersion() const { return CipherVersionOf(db_); }

bool Storage::WaitForCheckpoints(std::chrono::milliseconds limit) {
    return !checkpointer_ || checkpointer_->WaitIdle(limit);
}

Statement Storage::Prepare(const std::string& sql) {
    auto it = cache_.find(sql);
    if (it == cache_.end()) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &st,
                               nullptr) != SQLITE_OK) {
            engine::Log::Error("storage: cannot prepare a statement: ", sqlite3_errmsg(db_));
            sqlite3_finalize(st);
            return Statement(nullptr, db_);
        }
        it = cache_.emplace(sql, st).first;
    }
    return Statement(it->second, db_, this);
}

bool Storage::Exec(const char* sql) {
    char* err = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        engine::Log::Error("storage: ", err ? err : sqlite3_errstr(rc));
        sqlite3_free(err);
        if ((rc & 0xff) != SQLITE_CONSTRAINT) StatementFailed(rc);
        return false;
    }
    return true;
}

void Storage::StatementFailed(int) {
    if (frameOpen_) frameFailed_ = true;
}

int Storage::Changes() const { return sqlite3_changes(db_); }

void Storage::AfterRollback() {
    if (prefs_) prefs_->Reload();
    if (general_) general_->ForgetTables();
    if (persistent_) persistent_->ForgetTables();
}

// ---- the frames that write both files ------------------------------------------

std::int64_t Storage::StampOf(const char* schema) {
    {
        Statement has = Prepare(std::string("SELECT 1 FROM ") + schema + ".sqlite_master WHERE type='table' AND name=?1");
        has.Bind(1, std::string_view(kStampTable));
        if (!has.Step()) return has.ErrorCode() == SQLITE_DONE ? 0 : -1;
    }
    Statement st = Prepare(std::string("SELECT frame FROM ") + schema + "." + kStampTable + " WHERE k=1");
    if (!st.Step()) return st.ErrorCode() == SQLITE_DONE ? 0 : -1;
    return st.Int(0);
}

bool Storage::EnsureStamp(const char* schema) {
    const std::string t = std::string(schema) + "." + kStampTable;
    return Exec(("CREATE TABLE IF NOT EXISTS " + t + "(k INTEGER PRIMARY KEY CHECK(k=1), frame INTEGER NOT NULL, turn INTEGER NOT NULL DEFAULT 0)").c_str()) &&
           Exec(("INSERT OR IGNORE INTO " + t + "(k, frame) VALUES(1, 0)").c_str());
}

void Storage::CollectionMade(const std::string& schema, std::string_view name) {
    if (persistent_ && schema == persistent_->Schema()) TrackPersistentCollection(name) && EnsureStamp("persist");
}

bool Storage::TrackPersistentCollection(std::string_view name) {
    // The name goes into the triggers' text: only names that need no quoting.
    if (!ValidCollectionName(name)) return false;
    const std::string n(name);
    const std::string table = "persist.\"doc_" + n + "\"";
    // Not INSERT OR IGNORE: the conflict clause of the statement that fires
    // a trigger (an upsert's) overrides the one in its body.
    auto note = [&](const char* row) {
        return std::string("INSERT INTO persist_touched(coll, id) SELECT '") + n + "', " + row +
               " WHERE NOT EXISTS (SELECT 1 FROM persist_touched WHERE coll='" + n + "' AND id=" + row + "); ";
    };
    const std::string triggers[] = {
        "CREATE TEMP TRIGGER IF NOT EXISTS \"touch_ins_" + n + "\" AFTER INSERT ON " + table + " BEGIN " + note("NEW.id") + "END",
        "CREATE TEMP TRIGGER IF NOT EXISTS \"touch_upd_" + n + "\" AFTER UPDATE ON " + table + " BEGIN " + note("OLD.id") +
            note("NEW.id") + "END",
        "CREATE TEMP TRIGGER IF NOT EXISTS \"touch_del_" + n + "\" AFTER DELETE ON " + table + " BEGIN " + note("OLD.id") + "END",
    };
    for (const auto& t : triggers) {
        if (!Exec(t.c_str())) return false;
    }
    return true;
}

bool Storage::WriteCopy(std::int64_t frame) {
    // Every collection and index "123" has, so that a file that lacks the
    // frame gets the tables and indexes it made too; then the documents it
    // wrote, as they are now (no document: deleted).
    if (!Exec("DELETE FROM main.frame_copy") ||
        !Exec("INSERT INTO main.frame_copy(kind, coll) SELECT 0, substr(name, 5) FROM persist.sqlite_master "
              "WHERE type='table' AND name GLOB 'doc_*'") ||
        !Exec("INSERT INTO main.frame_copy(kind, coll, field, uniq) "
              "SELECT 1, substr(tbl_name, 5), substr(name, length(tbl_name) + 1), name GLOB 'ux_*' FROM persist.sqlite_master "
              "WHERE type='index' AND tbl_name GLOB 'doc_*' AND (name GLOB 'ux_*' OR name GLOB 'ix_*')"))
        return false;
    std::vector<std::string> touched;
    {
        Statement st = Prepare("SELECT DISTINCT coll FROM temp.persist_touched");
        while (st.Step()) touched.push_back(st.Text(0));
    }
    for (const auto& c : touched) {
        if (!ValidCollectionName(c)) return false;
        Statement st = Prepare("INSERT INTO main.frame_copy(kind, coll, id, doc) SELECT 2, t.coll, t.id, d.doc "
                               "FROM temp.persist_touched t LEFT JOIN persist.\"doc_" + c + "\" d ON d.id = t.id WHERE t.coll = ?1");
        st.Bind(1, c);
        if (!st.Run()) return false;
    }
    for (const char* schema : {"main", "persist"}) {
        if (!EnsureStamp(schema)) return false;
        Statement st = Prepare(std::string("UPDATE ") + schema + "." + kStampTable + " SET frame=?1 WHERE k=1");
        st.Bind(1, frame);
        if (!st.Run()) return false;
    }
    return true;
}

namespace {
void BindStored(Statement& st, int index, Statement& from, int col) {
    switch (from.ColumnType(col)) {
        case SQLITE_INTEGER: st.Bind(index, from.Int(col)); break;
        case SQLITE_FLOAT: st.Bind(index, from.Double(col)); break;
        case SQLITE_NULL: st.BindNull(index); break;
        default: st.Bind(index, from.Text(col)); break;
    }
}
}  // namespace

bool Storage::ApplyCopy(std::int64_t frame) {
    struct Entry {
        int kind;
        std::string coll;
        std::string field;
        bool unique;
    };
    std::vector<Entry> schema;
    {
        Statement st = Prepare("SELECT kind, coll, field, uniq FROM main.frame_copy WHERE kind < 2 ORDER BY seq");
        while (st.Step()) schema.push_back({static_cast<int>(st.Int(0)), st.Text(1), st.Text(2), st.Int(3) != 0});
        if (st.ErrorCode() != SQLITE_DONE) return false;
    }
    for (const auto& e : schema) {
        if (!ValidCollectionName(e.coll)) continue;
        auto c = persistent_->GetCollection(e.coll);
        if (!c.Valid()) return false;
        if (e.kind == 1 && !c.EnsureIndex(e.field, e.unique))
            engine::Log::Warn("storage: an index of the completed frame could not be made again");
    }
    {
        Statement docs = Prepare("SELECT coll, id, doc FROM main.frame_copy WHERE kind = 2 ORDER BY seq");
        while (docs.Step()) {
            const std::string c = docs.Text(0);
            if (!ValidCollectionName(c)) continue;
            const std::string table = "persist.\"doc_" + c + "\"";
            const bool gone = docs.ColumnType(2) == SQLITE_NULL;
            Statement w = Prepare(gone ? "DELETE FROM " + table + " WHERE id=?1"
                                       : "INSERT INTO " + table + "(id, doc) VALUES(?1, ?2) ON CONFLICT(id) DO UPDATE SET doc=excluded.doc");
            BindStored(w, 1, docs, 1);
            if (!gone) w.Bind(2, docs.Text(2));
            if (!w.Run()) return false;
        }
        if (docs.ErrorCode() != SQLITE_DONE) return false;
    }
    if (!EnsureStamp("persist")) return false;
    Statement st = Prepare(std::string("UPDATE persist.") + kStampTable + " SET frame=?1 WHERE k=1");
    st.Bind(1, frame);
    return st.Run();
}

bool Storage::FinishPendingFrame() {
    if (!copyPending_) return true;
    const std::int64_t general = StampOf("main");
    const std::int64_t persistent = StampOf("persist");
    if (general < 0 || persistent < 0) return false;
    if (persistent != general - 1) {
        copyPending_ = false;
        return true;
    }
    // Tables the rolled-back half made are gone again.
    persistent_->ForgetTables();
    BeginWrite();
    const bool done = frameOpen_ && ApplyCopy(general) && !frameFailed_ && Exec("DELETE FROM temp.persist_touched") && Exec("COMMIT");
    frameOpen_ = false;
    frameFailed_ = false;
    if (!done) {
        if (sqlite3_get_autocommit(db_) == 0) Exec("ROLLBACK");
        persistent_->ForgetTables();
        return false;
    }
    copyPending_ = false;
    engine::Log::Line("storage: the 123 half of frame ", general, " is saved now");
    return true;
}

void Storage::ReleaseGate() {
    if (gate_.owns_lock()) gate_.unlock();
}

// Nothing new is saved while a frame's "123" half waits to be written: the
// frame that asks is rolled back, and the waiting half is tried again.
bool Storage::CommitWhilePending() {
    const bool hadFrame = frameOpen_ || frameFailed_;
    frameOpen_ = false;
    frameFailed_ = false;
    if (hadFrame && sqlite3_get_autocommit(db_) == 0) Exec("ROLLBACK");
    const bool finished = FinishPendingFrame();
    ReleaseGate();
    if (hadFrame) {
        engine::Log::Warn("storage: a frame waited for an unfinished one and was rolled back");
        AfterRollback();
        NoteFailure();
        TellWatchers();
        return false;
    }
    if (!finished) return false;
    AfterRollback();  // the cache and whoever keeps documents read "123" again
    TellWatchers();
    if (savingFails_) {
        savingFails_ = false;
        engine::Log::Line("storage: saving works again");
    }
    return true;
}

// A deferred BEGIN: only the files a frame really writes join its commit, so
// a frame that touches one file syncs one log.
void Storage::BeginWrite() {
    if (frameOpen_ && sqlite3_get_autocommit(db_)) {
        // The engine rolled the frame back on its own (disk full, I/O error):
        // what the preference cache holds from it never reached the files.
        // The rest of the frame goes into a transaction that CommitFrame
        // rolls back, since it must not reach the files without its start.
        frameOpen_ = false;
        frameFailed_ = true;
        AfterRollback();
    }
    if (frameOpen_) return;
    // Not while the checkpoint worker starts a log over: the frame's reads
    // would see the files from before that write, and could not write then.
    if (checkpointer_ && !gate_.owns_lock()) gate_ = std::unique_lock(checkpointer_->Gate());
    changesAtBegin_ = sqlite3_total_changes64(db_);
    frameOpen_ = Exec("BEGIN");
    if (!frameOpen_) ReleaseGate();
}

bool Storage::CommitFrame() {
    if (copyPending_) return CommitWhilePending();
    if (!frameOpen_ && !frameFailed_) return true;
    const bool writeFailed = frameFailed_;
    frameOpen_ = false;
    frameFailed_ = false;
    const bool wrote = sqlite3_total_changes64(db_) != changesAtBegin_;
    std::int64_t bothFiles = 0;  // the frame's number when it writes both files
    bool committed = false;
    bool wrotePersistent = false;
    if (!writeFailed && sqlite3_get_autocommit(db_) == 0) {
        // "314" commits first: with the copy of the "123" half when there is one.
        bool ready = true;
        wrotePersistent = sqlite3_txn_state(db_, "persist") == SQLITE_TXN_WRITE;
        if (sqlite3_txn_state(db_, "main") == SQLITE_TXN_WRITE && wrotePersistent) {
            bothFiles = stamp_ + 1;
            ready = WriteCopy(bothFiles);
        }
        committed = ready && Exec("DELETE FROM temp.persist_touched") && Exec("COMMIT");
        if (committed && persistentWalLater_ && wrotePersistent) {
            // "123" holds something now: from here on it keeps a log too.
            // Once per install: the fresh log's header is written and synced
            // now, with this frame, not by the next one.
            bool wal = false;
            {
                Statement st = Prepare("PRAGMA persist.journal_mode=WAL");
                wal = st.Step() && st.Text(0) == "wal";
            }
            if (wal) {
                persistentWalLater_ = false;
                Exec((std::string("UPDATE persist.") + kStampTable + " SET turn=turn+1").c_str());
            }
        }
    }
    if (!committed && sqlite3_get_autocommit(db_) == 0) Exec("ROLLBACK");
    if (!committed && bothFiles != 0 && StampOf("main") == bothFiles) {
        // "314" took its half and the copy, "123" did not: the frame is
        // saved once the copy is in "123" too.
        copyPending_ = true;
        engine::Log::Warn("storage: 123 refused its half of frame ", bothFiles, "; completing it from the copy in 314");
        committed = FinishPendingFrame();
        if (!committed) {
            stamp_ = bothFiles;
            ReleaseGate();
            AfterRollback();
            NoteFailure();
            TellWatchers();
            return false;
        }
    }
    if (committed) {
        if (bothFiles != 0) stamp_ = bothFiles;
        ReleaseGate();
        if (prefs_) prefs_->FrameCommitted();
        if (wrote && savingFails_) {
            savingFails_ = false;
            engine::Log::Line("storage: saving works again");
        }
        return true;
    }
    ReleaseGate();
    engine::Log::Error(writeFailed ? "storage: a save of this frame failed; the frame's saves were rolled back"
                                  : "storage: the frame's saves could not be committed and were rolled back");
    AfterRollback();
    NoteFailure();
    TellWatchers();
    return false;
}

bool Storage::SettleOffer(bool broughtBack) {
    if (!offered_) return true;
    bool ok = true;
    for (const auto& f : offered_->files) {
        const auto moved = MoveAside(f.path, broughtBack ? "restored" : "kept", fs::path(dataDir_) / f.fileName);
        if (moved) {
            engine::Log::Line("storage: the set-aside ", f.fileName, " ", broughtBack ? "was brought back" : "stays set aside",
                              "; its copy is now ", moved->string());
        } else {
            engine::Log::Warn("storage: the set-aside copy ", f.path, " could not be renamed");
            ok = false;
        }
    }
    offered_.reset();
    return ok;
}

void Storage::AbandonFrame() {
    if (!frameOpen_ && !frameFailed_) return;
    frameOpen_ = false;
    frameFailed_ = false;
    if (sqlite3_get_autocommit(db_) == 0) Exec("ROLLBACK");
    AfterRollback();
    TellWatchers();
}

void Storage::NoteFailure() {
    if (savingFails_) return;
    savingFails_ = true;
    ++failureRuns_;
}

void Storage::TellWatchers() {
    // A watcher may add another (a scene it reloads starts a new screen):
    // walk a copy, and drop the ones whose owners are gone.
    std::erase_if(watchers_, [](const Watcher& w) { return w.owner.expired(); });
    const auto watchers = watchers_;
    for (const auto& w : watchers) {
        if (auto alive = w.owner.lock()) w.reload();
    }
}

void Storage::WatchRollbacks(std::weak_ptr<const void> owner, std::function<void()> reload) {
    std::erase_if(watchers_, [](const Watcher& w) { return w.owner.expired(); });
    watchers_.push_back({std::move(owner), std::move(reload)});
}

bool Storage::RetrySaving() {
    if (!savingFails_) return true;
    if (!CommitFrame()) return false;
    // About what one wish adds to the files, so that a disk with room for
    // this has room for the wish; rewritten in place on the next retry.
    BeginWrite();
    Exec("CREATE TABLE IF NOT EXISTS main.save_check(id INTEGER PRIMARY KEY, fill BLOB)");
    Exec("INSERT OR REPLACE INTO main.save_check(id, fill) VALUES(1, zeroblob(16384))");
    return CommitFrame() && !savingFails_;
}

// ---- the shared instance ------------------------------------------------------

namespace {
std::unique_ptr<Storage>& SharedSlot() {
    static std::unique_ptr<Storage> slot;
    return slot;
}
}  // namespace

std::string OpenShared(const StorageSettings& settings) {
    auto result = Storage::Open(settings);
    if (!result.storage) return result.error;
    SharedSlot() = std::move(result.storage);
    return {};
}

Storage* Shared() { return SharedSlot().get(); }

void SetShared(std::unique_ptr<Storage> storage) { SharedSlot() = std::move(storage); }

bool CommitFrame() {
    Storage* s = Shared();
    return s ? s->CommitFrame() : true;
}

}  // namespace platform::storage
