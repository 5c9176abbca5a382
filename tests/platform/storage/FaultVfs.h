#pragma once
// A file layer for the storage engine that passes everything to the
// system's own layer but can make reads, writes or syncs fail on request, as
// a full disk or a dying card would, make every sync take a set time, as a
// busy or slow disk does, and count the syncs. Registered as the default
// while it lives, so a Storage opened meanwhile goes through it.

#include <sqlite3.h>

#include <chrono>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace glimmer_test {

class FaultVfs {
public:
    enum class Op { Read, Write, Sync };

    struct Fault {
        Op op = Op::Write;
        // The file whose calls fail, by its name without the folder ("314",
        // "314-journal"); a trailing '*' matches any ending ("314-mj*", the
        // super-journal). Empty: every file.
        std::string file;
        int skip = 0;            // matching calls that still succeed first
        bool once = false;       // fail one call only, instead of every later one too
        int code = SQLITE_IOERR;
    };

    FaultVfs() {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.iVersion = 2;
        vfs_.zName = "glimmer-fault";
        vfs_.pAppData = this;
        vfs_.szOsFile = static_cast<int>(RealOffset() + static_cast<std::size_t>(real_->szOsFile));
        vfs_.xOpen = &Open;
        vfs_.xDelete = [](sqlite3_vfs* v, const char* n, int s) { return Self(v).real_->xDelete(Self(v).real_, n, s); };
        vfs_.xAccess = [](sqlite3_vfs* v, const char* n, int f, int* o) {
            return Self(v).real_->xAccess(Self(v).real_, n, f, o);
        };
        vfs_.xFullPathname = [](sqlite3_vfs* v, const char* n, int size, char* out) {
            return Self(v).real_->xFullPathname(Self(v).real_, n, size, out);
        };
        vfs_.xRandomness = [](sqlite3_vfs* v, int n, char* out) { return Self(v).real_->xRandomness(Self(v).real_, n, out); };
        vfs_.xSleep = [](sqlite3_vfs* v, int us) { return Self(v).real_->xSleep(Self(v).real_, us); };
        vfs_.xCurrentTime = [](sqlite3_vfs* v, double* t) { return Self(v).real_->xCurrentTime(Self(v).real_, t); };
        vfs_.xGetLastError = [](sqlite3_vfs* v, int n, char* s) { return Self(v).real_->xGetLastError(Self(v).real_, n, s); };
        vfs_.xCurrentTimeInt64 = [](sqlite3_vfs* v, sqlite3_int64* t) {
            return Self(v).real_->xCurrentTimeInt64(Self(v).real_, t);
        };
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FaultVfs() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
    }
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

    void Arm(Fault fault) {
        std::lock_guard lock(mutex_);
        fault_ = std::move(fault);
        armed_ = true;
        seen_ = 0;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        armed_ = false;
    }
    int Failures() const {
        std::lock_guard lock(mutex_);
        return failures_;
    }

    // Every sync from now on waits this long before it reaches the disk.
    void DelaySyncs(std::chrono::microseconds delay) {
        std::lock_guard lock(mutex_);
        syncDelay_ = delay;
    }

    // The syncs since the last ResetSyncs(): those made on the thread that
    // made this layer (the game's thread, where frames commit), by file name,
    // in order; and how many other threads made (a worker's checkpoints).
    std::vector<std::string> Synced() const {
        std::lock_guard lock(mutex_);
        return synced_;
    }
    int SyncsElsewhere() const {
        std::lock_guard lock(mutex_);
        return syncsElsewhere_;
    }
    void ResetSyncs() {
        std::lock_guard lock(mutex_);
        synced_.clear();
        syncsElsewhere_ = 0;
    }

private:
    struct File {
        sqlite3_file base;
        FaultVfs* owner;
        const char* name;  // the engine keeps it alive until the file is closed
        sqlite3_file* real;
    };

    static FaultVfs& Self(sqlite3_vfs* v) { return *static_cast<FaultVfs*>(v->pAppData); }
    static std::size_t RealOffset() { return (sizeof(File) + 15) & ~std::size_t{15}; }
    static File& Of(sqlite3_file* f) { return *reinterpret_cast<File*>(f); }
    static sqlite3_file* Real(sqlite3_file* f) { return Of(f).real; }

    static std::string_view BaseName(const char* name) {
        std::string_view n = name ? name : "";
        if (const auto slash = n.rfind('/'); slash != std::string_view::npos) n.remove_prefix(slash + 1);
        return n;
    }

    // Counts a sync; returns how long it has to wait first.
    std::chrono::microseconds NoteSync(const char* name) {
        std::lock_guard lock(mutex_);
        if (std::this_thread::get_id() == owner_) {
            synced_.emplace_back(BaseName(name));
        } else {
            ++syncsElsewhere_;
        }
        return syncDelay_;
    }

    // Decides whether this call fails; counts the matching ones.
    bool Fails(Op op, const char* name) {
        std::lock_guard lock(mutex_);
        if (!armed_ || op != fault_.op) return false;
        if (!Matches(name)) return false;
        if (seen_++ < fault_.skip) return false;
        if (fault_.once) armed_ = false;
        ++failures_;
        return true;
    }

    bool Matches(const char* name) const {
        const std::string_view want = fault_.file;
        if (want.empty()) return true;
        const std::string_view n = BaseName(name);
        if (want.back() == '*') return n.substr(0, want.size() - 1) == want.substr(0, want.size() - 1);
        return n == want;
    }

    static int Open(sqlite3_vfs* v, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        FaultVfs& self = Self(v);
        File& f = Of(file);
        f.owner = &self;
        f.name = name;
        f.real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + RealOffset());
        std::memset(f.real, 0, static_cast<std::size_t>(self.real_->szOsFile));
        const int rc = self.real_->xOpen(self.real_, name, f.real, flags, outFlags);
        if (!f.real->pMethods) {
            f.base.pMethods = nullptr;
            return rc;
        }
        if (!self.methodsReady_) self.BuildMethods(f.real->pMethods);
        f.base.pMethods = &self.methods_;
        return rc;
    }

    void BuildMethods(const sqlite3_io_methods* real) {
        methods_ = *real;
        methods_.xClose = [](sqlite3_file* f) {
            sqlite3_file* r = Real(f);
            const int rc = r->pMethods->xClose(r);
            f->pMethods = nullptr;
            return rc;
        };
        methods_.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
            if (Of(f).owner->Fails(Op::Read, Of(f).name)) return Of(f).owner->FaultCode();
            return Real(f)->pMethods->xRead(Real(f), b, n, o);
        };
        methods_.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
            if (Of(f).owner->Fails(Op::Write, Of(f).name)) return Of(f).owner->FaultCode();
            return Real(f)->pMethods->xWrite(Real(f), b, n, o);
        };
        methods_.xTruncate = [](sqlite3_file* f, sqlite3_int64 s) { return Real(f)->pMethods->xTruncate(Real(f), s); };
        methods_.xSync = [](sqlite3_file* f, int flags) {
            FaultVfs& self = *Of(f).owner;
            if (const auto delay = self.NoteSync(Of(f).name); delay.count() > 0) std::this_thread::sleep_for(delay);
            if (self.Fails(Op::Sync, Of(f).name)) return self.FaultCode();
            return Real(f)->pMethods->xSync(Real(f), flags);
        };
        methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* s) { return Real(f)->pMethods->xFileSize(Real(f), s); };
        methods_.xLock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); };
        methods_.xUnlock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); };
        methods_.xCheckReservedLock = [](sqlite3_file* f, int* o) {
            return Real(f)->pMethods->xCheckReservedLock(Real(f), o);
        };
        methods_.xFileControl = [](sqlite3_file* f, int op, void* a) { return Real(f)->pMethods->xFileControl(Real(f), op, a); };
        methods_.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
        methods_.xDeviceCharacteristics = [](sqlite3_file* f) {
            return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
        };
        // The write-ahead log's shared index and memory mapping pass
        // straight through: no fault is made there.
        methods_.iVersion = real->iVersion;
        if (real->iVersion >= 2) {
            methods_.xShmMap = [](sqlite3_file* f, int region, int size, int extend, void volatile** p) {
                return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, p);
            };
            methods_.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
                return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
            };
            methods_.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
            methods_.xShmUnmap = [](sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); };
        }
        if (real->iVersion >= 3) {
            methods_.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
                return Real(f)->pMethods->xFetch(Real(f), o, n, p);
            };
            methods_.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) {
                return Real(f)->pMethods->xUnfetch(Real(f), o, p);
            };
        }
        methodsReady_ = true;
    }

    int FaultCode() const {
        std::lock_guard lock(mutex_);
        return fault_.code;
    }

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    sqlite3_io_methods methods_{};
    bool methodsReady_ = false;
    Fault fault_;
    bool armed_ = false;
    int seen_ = 0;
    int failures_ = 0;
    mutable std::mutex mutex_;
    std::thread::id owner_ = std::this_thread::get_id();
    std::chrono::microseconds syncDelay_{0};
    std::vector<std::string> synced_;
    int syncsElsewhere_ = 0;
};

}  // namespace glimmer_test
